/*
 * Lets the user pick the part of a file to convert, with one player previewing the start mark and
 * another the stop mark. Showing the dialog queues OnInitDialog, which opens the players, works
 * out the time unit and fills the slider. After that, slider moves and typed times both end in
 * OnRangeChanged, which copies the slider's range into the marks, refreshes the fields and, once a
 * move is final, seeks the players. Player work runs through Guarded, which turns exceptions into
 * messages or, while opening, into closing the dialog.
 */
#include "ui/dialogs/CTimeEditDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <optional>
#include <QMessageBox>
#include <QMouseEvent>

#include "ui/common/PathText.h"
#include "ui/common/ProductInfo.h"
#include "engine/CTVException.h"
#include "ui/common/TimeText.h"
#include "settings/EncoderSettings.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui_CTimeEditDlg.h"

namespace quorvane {
namespace {

// Marks are ten-thousandths of the file's duration, not times. In a 60 s file (600,000,000 ticks)
// unitLength_ is 60,000 ticks, so mark 2500 lies at 150,000,000 ticks, which is 15 s.
constexpr double kScaleEnd = 10000.0;
constexpr int kFollowIntervalMs = 100;
constexpr double kTicksPerMillisecond = 10000.0;  // media times count 100 ns
const char kCannotPreview[] =
    QT_TRANSLATE_NOOP("quorvane::CTimeEditDlg", "This file can't be previewed, so its range can't be chosen here.");
const char kEmptyRangeHint[] =
    QT_TRANSLATE_NOOP("quorvane::CTimeEditDlg", "The chosen range is empty: move the thumbs apart");

// Rounds halves up, but only for values from zero on, since the cast cuts toward zero.
std::int64_t RoundToInt64(double value) { return static_cast<std::int64_t>(value + 0.5); }

// Shows the wait cursor while it lives.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

QRect ScreenRect(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }

}  // namespace

CTimeEditDlg::CTimeEditDlg(EncoderSettings& settings, QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::CTimeEditDlg>()), settings_(settings) {
  ui_->setupUi(this);
  UseDialogFrame(*this);
  // Kept because ShowData puts the empty-range hint in the same label and must be able to restore
  // this text.
  clickHint_ = ui_->labelClickHint->text();
  // A frame that a picture covers is hidden, but keeps its place (and its rectangle, which
  // clicks are tested against).
  for (QWidget* frame : {static_cast<QWidget*>(ui_->frameStart_1048), static_cast<QWidget*>(ui_->frameStop_1049)}) {
    QSizePolicy keepPlace = frame->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    frame->setSizePolicy(keepPlace);
  }
  timer_.setInterval(kFollowIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &CTimeEditDlg::OnTimer);
  connect(ui_->sliderRange_1046, &CRangeSlider::rangeChanged, this, &CTimeEditDlg::OnRangeChanged);
  // Uses clicked, which setChecked does not emit, so ShowData can set the box without running
  // OnMute.
  connect(ui_->checkMute_1056, &QCheckBox::clicked, this, &CTimeEditDlg::OnMute);
  connect(ui_->editStartTime_1028, &QLineEdit::editingFinished, this, [this] { OnTimeTyped(RangePart::Left); });
  connect(ui_->editStopTime_1030, &QLineEdit::editingFinished, this, [this] { OnTimeTyped(RangePart::Right); });
  ui_->sliderRange_1046->setAccessibleName(tr("Range"));
  ui_->sliderRange_1046->setAccessibleDescription(tr("The part of the file to convert"));
  ui_->frameStart_1048->setAccessibleName(tr("Start picture"));
  ui_->frameStop_1049->setAccessibleName(tr("Stop picture"));
  // The selected length follows from the two marks; it is shown, not typed.
  ui_->editSelectedTime_1032->setFrame(false);
  ui_->editSelectedTime_1032->setFocusPolicy(Qt::NoFocus);
}

CTimeEditDlg::~CTimeEditDlg() = default;

void CTimeEditDlg::SetFilePath(const QString& path) { filePath_ = path; }

// Takes marks in ten-thousandths of the duration, with -1 for an end not chosen yet. Call it
// before the dialog is shown, because OnInitDialog copies the marks to the slider once.
void CTimeEditDlg::SetTrimRange(std::int64_t start, std::int64_t stop) {
  rangeStart_ = start;
  rangeStop_ = stop;
  selectedLength_ = stop - start;
}

void CTimeEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown more than once, but the file is to be loaded only the first time.
  if (opening_) return;
  opening_ = true;
  // Loading takes a while: the dialog is drawn first, so it is seen while the file loads.
  QMetaObject::invokeMethod(this, &CTimeEditDlg::OnInitDialog, Qt::QueuedConnection);
}

void CTimeEditDlg::OnInitDialog() {
  // The call was queued, so the dialog may have been closed in the meantime.
  if (closed_) return;
  const WaitCursor wait;
  if (!Guarded(Guard::Opening, [this] { OpenPlayers(); })) return;
  // An end not chosen yet becomes the matching end of the file, so -1 never reaches the slider.
  if (rangeStart_ == -1) rangeStart_ = 0;
  if (rangeStop_ == -1) rangeStop_ = static_cast<std::int64_t>(kScaleEnd);
  // A file whose duration is unknown cannot be cut: it closes the dialog as an unplayable one does.
  if (!Guarded(Guard::Opening, [this] { unitLength_ = static_cast<double>(startPlayer_.GetDuration()) * 0.0001; })) {
    return;
  }
  selectedLength_ = rangeStop_ - rangeStart_;
  CRangeSlider& slider = *ui_->sliderRange_1046;
  slider.SetScale(0.0, kScaleEnd);
  slider.SetSelection(static_cast<double>(rangeStart_), static_cast<double>(rangeStop_));
  slider.setFocus();
  timer_.start();
  // The order matters: ShowData puts the stored setting into the check box, and OnRangeChanged
  // below reads mute_ back from that box.
  mute_ = settings_.General.TimeEditMute;
  ShowData();
  startPlayer_.Mute(mute_ != 0);
  stopPlayer_.Mute(mute_ != 0);
  // SetSelection sends no notice for a range inside the scale, so this call makes both players
  // seek to their marks.
  OnRangeChanged(RangePart::Both, true);
}

void CTimeEditDlg::OpenPlayers() {
  const std::string path = PathBytes(filePath_);
  startPlayer_.Open(path);
  stopPlayer_.Open(path);
  mute_ = 0;
  startPlayer_.AttachWindow(this);
  stopPlayer_.AttachWindow(this);
  const std::pair<QWidget*, MediaPlayer*> views[] = {{ui_->frameStart_1048, &startPlayer_},
                                                     {ui_->frameStop_1049, &stopPlayer_}};
  for (const auto& [frame, player] : views) {
    // A file with sound only has no picture to cover the frame, so its frame stays visible.
    if (!player->IsAudioOnly()) frame->hide();
  }
  for (const auto& [frame, player] : views) {
    // The rectangle is in the dialog's coordinates, as the players are attached to the dialog. The
    // right and bottom edges are computed, since QRect::right() is one less than left plus width.
    const QRect place(frame->mapTo(this, QPoint(0, 0)), frame->size());
    player->SetVideoRect(place.left(), place.top(), place.left() + place.width(), place.top() + place.height());
  }
  for (const auto& [frame, player] : views) {
    player->Pause();
    player->ShowVideo(true);
  }
}

void CTimeEditDlg::OnRangeChanged(int part, bool final) {
  // Read from the box first; otherwise ShowData below would write an older mute_ back over the
  // user's choice.
  mute_ = MuteChecked() ? 1 : 0;
  const CRangeSlider& slider = *ui_->sliderRange_1046;
  // Marks are whole numbers while the slider holds fractions, so a typed time can shift slightly.
  // In a 60 s file 0:15.001 is 2500.17 on the slider, becomes mark 2500 and is shown as 0:15.000.
  rangeStart_ = RoundToInt64(slider.left());
  rangeStop_ = RoundToInt64(slider.right());
  selectedLength_ = rangeStop_ - rangeStart_;
  ShowData();
  // The pictures move when a drag ends, not at every step of it.
  if (!final) return;
  Guarded(Guard::Action, [&] {
    if (part == RangePart::Left || part == RangePart::Both) {
      startPlayer_.SetPosition(static_cast<std::int64_t>(static_cast<double>(rangeStart_) * unitLength_));
    }
    if (part == RangePart::Right || part == RangePart::Both) {
      stopPlayer_.SetPosition(static_cast<std::int64_t>(static_cast<double>(rangeStop_) * unitLength_));
    }
  });
}

void CTimeEditDlg::OnTimeTyped(int part) {
  QLineEdit& field = part == RangePart::Left ? *ui_->editStartTime_1028 : *ui_->editStopTime_1030;
  // editingFinished also comes when the field merely loses focus. Only text the user changed
  // counts, and ShowData's setText clears the modified flag again.
  if (!field.isModified()) return;
  field.setModified(false);
  const std::optional<std::int64_t> milliseconds = ParseMilliseconds(field.text());
  if (!milliseconds || unitLength_ <= 0.0) {
    ShowData();  // no time: the field shows its mark again
    return;
  }
  // Converts milliseconds to ticks and then to the slider's scale; a time beyond the end of the
  // file becomes 10000.
  const double value = std::clamp(static_cast<double>(*milliseconds) * kTicksPerMillisecond / unitLength_, 0.0, kScaleEnd);
  CRangeSlider& slider = *ui_->sliderRange_1046;
  // A mark typed past the other one takes it along.
  const bool passesOther = part == RangePart::Left ? value > slider.right() : value < slider.left();
  if (part == RangePart::Left) {
    // SetSelection does not swap its values, so the other end is moved here. With the stop at
    // 4000, a start typed as 6000 sets both to 6000, an empty range that disables OK.
    slider.SetSelection(value, std::max(value, slider.right()));
  } else {
    slider.SetSelection(std::min(value, slider.left()), value);
  }
  OnRangeChanged(passesOther ? RangePart::Both : part, true);
}

// The previews play without moving the marks; the start picture waits at the stop mark.
void CTimeEditDlg::OnTimer() {
  Guarded(Guard::Tick, [this] {
    if (unitLength_ <= 0.0 || !startPlayer_.IsRunning()) return;
    // Both sides of the comparison are in 100 ns ticks. The mark is read at each tick, so moving
    // it during playback takes effect at once.
    const double stopTime = static_cast<double>(rangeStop_) * unitLength_;
    if (static_cast<double>(startPlayer_.GetCurrentPosition()) >= stopTime) startPlayer_.Pause();
  });
}

void CTimeEditDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The pictures let clicks through, so a click on a picture lands here, inside its frame.
    const QPoint point = event->globalPosition().toPoint();
    Guarded(Guard::Action, [&] {
      TogglePlayerAt(*ui_->frameStart_1048, startPlayer_, point);
      TogglePlayerAt(*ui_->frameStop_1049, stopPlayer_, point);
    });
  }
  QDialog::mousePressEvent(event);
}

void CTimeEditDlg::TogglePlayerAt(const QWidget& frame, MediaPlayer& player, QPoint globalPoint) {
  if (!ScreenRect(frame).contains(globalPoint)) return;
  if (player.IsRunning()) {
    player.Pause();
  } else {
    player.Run();
  }
}

void CTimeEditDlg::OnMute() {
  mute_ = MuteChecked() ? 1 : 0;
  settings_.General.TimeEditMute = mute_;
  Guarded(Guard::Action, [this] {
    startPlayer_.Mute(mute_ != 0);
    stopPlayer_.Mute(mute_ != 0);
  });
}

void CTimeEditDlg::accept() {
  // Repeats the check behind the disabled OK button, so that accept reached in another way cannot
  // take an empty range either.
  if (RangeIsEmpty()) return;
  mute_ = MuteChecked() ? 1 : 0;
  QDialog::accept();
}

void CTimeEditDlg::done(int result) {
  // Stops the players and stores the mute setting once, even if done is called again. The flag
  // also makes an OnInitDialog still in the queue return early.
  if (!closed_) {
    closed_ = true;
    mute_ = MuteChecked() ? 1 : 0;
    settings_.General.TimeEditMute = mute_;
    timer_.stop();
    Guarded(Guard::Action, [this] {
      startPlayer_.Stop();
      stopPlayer_.Stop();
    });
  }
  QDialog::done(result);
}

// Runs `work` and returns true only if it threw nothing. A failed Tick stays silent, since the
// timer would otherwise bring up a message every 100 ms. A failed Action shows a message only for
// exceptions other than CTVException. A failed Opening always shows one and then closes the
// dialog.
bool CTimeEditDlg::Guarded(Guard guard, const std::function<void()>& work) {
  bool unknown = false;
  bool failed = false;
  std::string reason;
  try {
    work();
  } catch (const CTVException& error) {
    failed = true;
    reason = error.message;
  } catch (...) {
    failed = true;
    unknown = true;
  }
  if (!failed) return true;
  if (guard == Guard::Tick) return false;
  if (unknown) QMessageBox::warning(this, QString::fromLatin1(kProductName), tr("Unknown Error"));
  if (guard != Guard::Opening) return false;
  // A file that can't be played closes the dialog, saying why.
  if (!unknown) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kProductName), tr(kCannotPreview),
                    QMessageBox::Ok, this);
    box.setInformativeText(QString::fromStdString(reason));
    box.exec();
  }
  // Queued, so that the caller, which may still be inside OnInitDialog, returns before the dialog
  // closes.
  QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
  return false;
}

bool CTimeEditDlg::MuteChecked() const { return ui_->checkMute_1056->isChecked(); }

void CTimeEditDlg::ShowData() {
  ui_->checkMute_1056->setChecked(mute_ != 0);
  ui_->editStartTime_1028->setText(TimeText(rangeStart_));
  ui_->editStopTime_1030->setText(TimeText(rangeStop_));
  ui_->editSelectedTime_1032->setText(TimeText(selectedLength_));
  // An empty range converts to no file: OK waits until the thumbs are apart, and the hint says why.
  const bool empty = RangeIsEmpty();
  ui_->buttonOk_1->setEnabled(!empty);
  ui_->labelClickHint->setText(empty ? tr(kEmptyRangeHint) : clickHint_);
}

bool CTimeEditDlg::RangeIsEmpty() const {
  // Reads -1 as the matching end of the file, as OnInitDialog does: start -1 with stop 3000 is a
  // range, but start 10000 with stop -1 is empty.
  const std::int64_t start = rangeStart_ == -1 ? 0 : rangeStart_;
  const std::int64_t stop = rangeStop_ == -1 ? static_cast<std::int64_t>(kScaleEnd) : rangeStop_;
  return stop <= start;
}

QString CTimeEditDlg::TimeText(std::int64_t tenThousandths) const {
  if (tenThousandths < 0) return QStringLiteral("-1");
  // Multiplying by unitLength_ gives ticks and the division gives milliseconds: in a 60 s file
  // 2500 becomes 15000 ms, shown as "0:15.000".
  return MillisecondText(RoundToInt64(static_cast<double>(tenThousandths) * unitLength_ / kTicksPerMillisecond));
}

}  // namespace quorvane
