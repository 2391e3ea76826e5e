#pragma once
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <memory>

#include "ui/progress/BatchView.h"

namespace Ui {
class ExistingFilePrompt;
}

namespace quorvane {

// Asks what to do with a destination that already exists: Auto Rename (the default, and the
// answer once the countdown runs out), Overwrite, or Cancel, which ends the batch. "Save this
// settings for the task" keeps the choice for the rest of the batch.
class ExistingFilePrompt : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kCountdownSeconds = 15;

  // `tick` is one step of the countdown: a second, shorter in tests.
  explicit ExistingFilePrompt(const QString& message, std::chrono::milliseconds tick = std::chrono::seconds(1),
                              QWidget* parent = nullptr);
  ~ExistingFilePrompt() override;

  // Shows the prompt, waits for an answer and returns it.
  ExistingFileAnswer Ask();

  int secondsLeft() const { return secondsLeft_; }

 private:
  void OnAutoRename();
  void OnOverwrite();
  void OnTimer();
  void Answer(bool autoRename, bool remember);

  std::unique_ptr<Ui::ExistingFilePrompt> ui_;
  QTimer countdown_;
  int secondsLeft_ = kCountdownSeconds;
  bool autoRename_ = false;
  bool remember_ = false;
};

}  // namespace quorvane
