#pragma once
#include "ui/progress/PowerControl.h"

namespace quorvane {

// The power requests of systemd-logind on the system bus: a "sleep" block inhibitor, held as
// the file descriptor logind hands out, and PowerOff, which may ask for authorisation.
class LogindPowerControl final : public PowerControl {
 public:
  std::unique_ptr<SleepInhibition> InhibitSleep(const QString& why) override;
  bool PowerOff(QString& failure) override;
};

// The one the program uses.
PowerControl& DesktopPowerControl();

}  // namespace quorvane
