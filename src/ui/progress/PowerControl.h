#pragma once
#include <QString>
#include <memory>

namespace quorvane {

// Keeps the machine awake while it lives.
class SleepInhibition {
 public:
  virtual ~SleepInhibition() = default;
};

// The machine's power: kept awake during a batch, switched off after one when asked. Tests put
// a recorder in its place, so no test ever powers a machine off.
class PowerControl {
 public:
  virtual ~PowerControl() = default;
  // Null when the system does not grant it; the batch runs all the same.
  virtual std::unique_ptr<SleepInhibition> InhibitSleep(const QString& why) = 0;
  // False, with the system's reason in `failure`, when the request was refused.
  virtual bool PowerOff(QString& failure) = 0;
};

}  // namespace quorvane
