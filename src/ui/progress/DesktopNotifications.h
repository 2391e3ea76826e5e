#pragma once
#include <QObject>
#include <functional>
#include <map>

#include "ui/progress/FinishNotice.h"

namespace quorvane {

// Finish notices through the freedesktop notification service on the session bus. The calls
// are asynchronous: a missing or slow service never holds the window up.
class DesktopNotifications final : public QObject, public FinishNotice {
  Q_OBJECT

 public:
  DesktopNotifications();
  void Show(const QString& text, std::function<void()> openDestination) override;

 private Q_SLOTS:
  void OnActionInvoked(uint id, const QString& action);
  void OnClosed(uint id, uint reason);

 private:
  // The destination openers of the notices still shown, by notification id.
  std::map<uint, std::function<void()>> openers_;
};

}  // namespace quorvane
