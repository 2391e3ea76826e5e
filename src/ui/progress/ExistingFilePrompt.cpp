#include "ui/progress/ExistingFilePrompt.h"

#include <QEventLoop>
#include <QStyle>

#include "ui/dialogs/DialogFrame.h"
#include "ui_ExistingFilePrompt.h"

namespace quorvane {

ExistingFilePrompt::ExistingFilePrompt(const QString& message, std::chrono::milliseconds tick, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ExistingFilePrompt>()) {
  ui_->setupUi(this);
  UseDialogFrame(*this);
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  ui_->labelIcon_1065->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
  ui_->labelMessage_1064->setText(message);
  ui_->checkRemember_1007->setChecked(false);
  ui_->labelSecondsLeft_1093->setText(QString::number(secondsLeft_));

  connect(ui_->buttonAutoRename_1068, &QPushButton::clicked, this, &ExistingFilePrompt::OnAutoRename);
  connect(ui_->buttonOverwrite_1067, &QPushButton::clicked, this, &ExistingFilePrompt::OnOverwrite);
  connect(ui_->buttonCancel_2, &QPushButton::clicked, this, &QDialog::reject);
  connect(&countdown_, &QTimer::timeout, this, &ExistingFilePrompt::OnTimer);
  countdown_.setInterval(tick);
}

ExistingFilePrompt::~ExistingFilePrompt() = default;

ExistingFileAnswer ExistingFilePrompt::Ask() {
  // Not modal: the progress dialog behind it stays usable (its details, its options, Stop).
  QEventLoop answered;
  connect(this, &QDialog::finished, &answered, &QEventLoop::quit);
  countdown_.start();
  show();
  // Shown while the progress dialog is still being mapped, the window manager may stack that
  // one above: the question comes forward and takes the keys, so Enter can't press Stop.
  raise();
  activateWindow();
  answered.exec();
  countdown_.stop();
  const int result = this->result();
  ExistingFileAnswer answer;
  if (result != QDialog::Accepted) return answer;
  answer.choice = autoRename_ ? ExistingFileAnswer::Choice::AutoRename : ExistingFileAnswer::Choice::Overwrite;
  answer.remember = remember_;
  return answer;
}

void ExistingFilePrompt::OnAutoRename() { Answer(true, ui_->checkRemember_1007->isChecked()); }

void ExistingFilePrompt::OnOverwrite() { Answer(false, ui_->checkRemember_1007->isChecked()); }

void ExistingFilePrompt::OnTimer() {
  --secondsLeft_;
  if (secondsLeft_ > 0) {
    ui_->labelSecondsLeft_1093->setText(QString::number(secondsLeft_));
    return;
  }
  // Nobody answered: rename, and ask again next time whatever the box says.
  ui_->checkRemember_1007->setChecked(false);
  Answer(true, false);
}

void ExistingFilePrompt::Answer(bool autoRename, bool remember) {
  autoRename_ = autoRename;
  remember_ = remember;
  accept();
}

}  // namespace quorvane
