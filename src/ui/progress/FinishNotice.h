#pragma once
#include <QString>
#include <functional>

namespace quorvane {

// Tells the user, through the desktop's notifications, that a batch has ended while they were
// in another window. Tests put a recorder in its place.
class FinishNotice {
 public:
  virtual ~FinishNotice() = default;
  // Shows `text`, with an action that runs `openDestination` when the user picks it. Nothing
  // happens where the desktop shows no notifications.
  virtual void Show(const QString& text, std::function<void()> openDestination) = 0;
};

}  // namespace quorvane
