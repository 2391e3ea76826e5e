/*
 * Runs one conversion batch behind a window. The first show builds the job from the request and
 * starts a worker thread; the worker's reports come back through CallOnThreadOf, which runs them
 * on the window's thread while the worker waits. In the other direction goes stopRequested_, which
 * the worker's side polls and which closing the dialog early also sets. The end comes in two
 * steps: BatchFinished raises the window, then a queued OnBatchFinished unlocks closing and
 * handles the sound, the automatic close and the shutdown.
 */
#include "ui/progress/ProgressDialog.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScrollBar>
#include <QThread>
#include <QUrl>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "ui/common/PathText.h"
#include "ui/common/ProductInfo.h"
#include "ui/common/SettingsKeys.h"
#include "ui/common/SettingsStore.h"
#include "engine/Converter.h"
#include "engine/TimeSpanText.h"
#include "settings/DecimalText.h"
#include "ui/dialogs/UrlOpener.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/progress/CompletionSound.h"
#include "ui/progress/ConversionWorker.h"
#include "ui/progress/ExistingFilePrompt.h"
#include "ui/progress/FinishNotice.h"
#include "ui/progress/GuiThreadCall.h"
#include "ui/progress/LogPhrases.h"
#include "ui/progress/PowerControl.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui_ProgressDialog.h"

namespace quorvane {
namespace {

// The part of the image a track row converts: the whole track, or the part of it the row keeps.
void TrackTimes(const SheetTrack& track, const RequestedSource& row, BatchSource& source) {
  // A share counts ten-thousandths of the track's length, measured from the track's start. For a
  // track of 200 seconds, length is 2,000,000,000 units, and a share of 2500 lies 500,000,000
  // units, or 50 seconds, past startTime. A negative share keeps the track's own bound.
  constexpr double kRangeScale = 10000;
  constexpr double kUnitsPerSecond = 1e7;
  const double length = track.seconds * kUnitsPerSecond;
  const auto within = [&](std::int64_t share) {
    return track.startTime + static_cast<std::int64_t>(std::llround(length * static_cast<double>(share) / kRangeScale));
  };
  const std::int64_t begin = ParseInt64(row.rangeBegin);
  const std::int64_t end = ParseInt64(row.rangeEnd);
  source.startTime = begin < 0 ? track.startTime : within(begin);
  source.endTime = end < 0 ? track.endTime : within(end);
}

const char* const kShowDetails = QT_TRANSLATE_NOOP("quorvane::ProgressDialog", "Advanced >>");
const char* const kHideDetails = QT_TRANSLATE_NOOP("quorvane::ProgressDialog", "<< Advanced");
const char* const kStop = QT_TRANSLATE_NOOP("quorvane::ProgressDialog", "Stop");
const char* const kExit = QT_TRANSLATE_NOOP("quorvane::ProgressDialog", "Exit");
constexpr double kDetailShare = 0.67;  // of the full window, cut off while the details are hidden
constexpr int kIconSize = 32;

// The cut is rounded down: a full height of 610 loses 408 of 408.7 and leaves 202.
int CompactHeightOf(int fullHeight) {
  return fullHeight - static_cast<int>(static_cast<double>(fullHeight) * kDetailShare);
}

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ProgressDialog::ProgressDialog(BatchRequest request, BatchServices services, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ProgressDialog>()), request_(std::move(request)),
      services_(services) {
  ui_->setupUi(this);
  UseDialogFrame(*this);
  ui_->labelIcon_128->setPixmap(QIcon(kAppIconResource).pixmap(kIconSize));
  ui_->progressFile_1030->setAccessibleName(tr("File progress"));
  ui_->labelPercent_1079->setBuddy(ui_->progressFile_1030);
  ui_->labelFile_1060->setMinimumHeight(2 * ui_->labelFile_1060->fontMetrics().lineSpacing());

  // The compact window must still hold everything above the details, whatever the font.
  ui_->lineSeparator->hide();
  // Hidden widgets take no part in the layout's minimum, so the measures below are those of the
  // compact window.
  ui_->groupDetail->hide();
  const int statusHeight = layout()->totalMinimumSize().height();
  width_ = std::max(width(), layout()->totalMinimumSize().width());
  // Only about a third of each added pixel reaches the compact height, hence the loop: to get 203
  // from a full height of 610 it goes on to 613.
  fullHeight_ = height();
  while (CompactHeightOf(fullHeight_) < statusHeight) ++fullHeight_;
  compactHeight_ = CompactHeightOf(fullHeight_);

  ui_->checkAutoClose_1007->setChecked(GetProfileInt(SettingsKey::AutoClose, 0) != 0);
  const bool details = GetProfileInt(SettingsKey::Progress, 0) != 0;
  ui_->buttonAdvanced_1036->setText(tr(details ? kHideDetails : kShowDetails));
  ShowDetails(details);
  ui_->labelBatch_1080->setText(tr("Converting..."));

  connect(ui_->buttonAdvanced_1036, &QPushButton::clicked, this, &ProgressDialog::OnAdvanced);
  connect(ui_->buttonStopOrExit_1037, &QPushButton::clicked, this, &ProgressDialog::OnStopOrExit);
  connect(ui_->buttonViewResult_1038, &QPushButton::clicked, this, &ProgressDialog::OnViewResult);
}

ProgressDialog::~ProgressDialog() {
  if (!thread_) return;
  // Normally the batch has ended by now. If not, stop it, and serve the calls the worker may be
  // waiting on until its thread is gone.
  stopRequested_ = true;
  while (!thread_->wait(10)) QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ProgressDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!opened_) {
    opened_ = true;
    OnInitDialog();
  }
}

// BuildJob reads what BuildPairs and ReadRanges fill in, and the worker reads ranges_ without a
// lock, so all of it must be complete before the thread starts.
void ProgressDialog::OnInitDialog() {
  BuildPairs();
  ReadRanges();
  sleepInhibition_ = services_.power->InhibitSleep(tr("Converting audio files"));
  worker_ = std::make_unique<ConversionWorker>(BuildJob(), *this, *this);
  thread_.reset(QThread::create([worker = worker_.get()] { worker->Run(); }));
  thread_->start();
}

// Fills pairs_ and pairSources_ in step, one entry in each per output, so that an index means the
// same row in both.
void ProgressDialog::BuildPairs() {
  const std::string format = request_.formatName.toStdString();
  for (const RequestedSource& source : request_.sources) {
    const std::string path = PathBytes(source.path);
    if (source.track) {
      // A track is named "NN Title" in the destination, or beside its sheet.
      std::string folder = request_.writeBesideSource ? std::filesystem::path(path).parent_path().string()
                                                      : PathBytes(request_.destinationChoice);
      if (folder.empty() || folder.back() != '/') folder += '/';
      pairs_.push_back({source.track->imagePath, folder + TrackFileStem(*source.track) + "." + format});
      // These pointers lead into request_.sources, which must not change until BuildJob has used
      // them.
      pairSources_.push_back(&source);
      continue;
    }
    for (auto& pair : quorvane::BuildPairs({path}, request_.writeBesideSource, PathBytes(request_.destinationChoice),
                                           format)) {
      pairs_.push_back(std::move(pair));
      pairSources_.push_back(&source);
    }
  }
}

BatchJob ProgressDialog::BuildJob() const {
  BatchJob job;
  job.settings = request_.encoderSettings;
  if (!request_.writeBesideSource) job.destinationFolder = PathBytes(request_.destinationChoice);
  for (std::size_t index = 0; index < pairs_.size(); ++index) {
    const SourceDestination& pair = pairs_[index];
    BatchSource source;
    source.path = pair.source;
    if (const auto& track = pairSources_[index]->track) {
      TrackTimes(*track, *pairSources_[index], source);
      // Takes off the format that BuildPairs added. The last dot is the one before it, so "/out/02
      // Mr. Blue.mp3" gives "/out/02 Mr. Blue".
      source.outputStem = pair.destination.substr(0, pair.destination.rfind('.'));
      source.tags = track->metadata;
    } else {
      const auto range = ranges_.find(pair.source);
      const RangeTexts texts = range == ranges_.end() ? RangeTexts{} : range->second;
      source.rangeBegin = texts.begin;
      source.rangeEnd = texts.end;
    }
    job.sources.push_back(std::move(source));
  }
  return job;
}

void ProgressDialog::ResetProgress() {
  CallOnThreadOf(this, [this] {
    ui_->progressFile_1030->setRange(0, 100);
    ui_->progressFile_1030->setValue(0);
  });
}

// Zero, a negative percent and NaN all fail the test for a positive one and are not shown, since
// the estimate below divides by it. The result tells the converter whether to go on.
bool ProgressDialog::ReportProgress(double percent, const Converter& converter) {
  if (percent > 100) {
    percent = 100;
  } else if (!(percent > 0)) {
    return !stopRequested_;
  }
  const std::int64_t elapsed = converter.ElapsedMilliseconds();
  // Assumes the rest runs at the speed so far: 30,000 ms at 25 percent gives 30,000 * 75 / 25 =
  // 90,000 ms.
  const auto estimated = static_cast<std::int64_t>(static_cast<double>(elapsed) * (100 - percent) / percent);
  CallOnThreadOf(this, [&] { ShowProgress(percent, elapsed, std::max<std::int64_t>(estimated, 0)); });
  return !stopRequested_;
}

void ProgressDialog::ShowProgress(double percent, std::int64_t elapsedMs, std::int64_t estimatedMs) {
  // A tick is 100 nanoseconds, so 1500 ms is passed on as 15,000,000.
  constexpr std::int64_t kTicksPerMs = 10000;
  // Below this, the time so far says nothing yet of the time left.
  constexpr std::int64_t kFirstEstimateMs = 1000;
  SetPercent(static_cast<int>(std::lround(percent)));
  // A span of days has its unit in words.
  const auto span = [](std::int64_t ms) { return FromUtf8(TranslatedPhrase(FormatTimeSpan(ms * kTicksPerMs))); };
  const QString elapsed = span(elapsedMs);
  ui_->labelTimes_1082->setText(
      elapsedMs < kFirstEstimateMs && percent < 100
          ? tr("Elapsed: %1").arg(elapsed)
          : tr("Elapsed: %1, Estimated: %2").arg(elapsed, span(estimatedMs)));
}

// The bar and the figure beside it always show the same whole percent.
void ProgressDialog::SetPercent(int percent) {
  ui_->progressFile_1030->setValue(percent);
  ui_->labelPercent_1079->setText(QStringLiteral("%1%").arg(percent));
}

void ProgressDialog::ShowFilePercent(int percent) {
  // Capturing by reference works because the worker waits here until the lambda has run.
  CallOnThreadOf(this, [&] { SetPercent(percent); });
}

void ProgressDialog::ShowBatchLine(const std::string& text) {
  CallOnThreadOf(this, [&] { ui_->labelBatch_1080->setText(FromUtf8(text)); });
}

void ProgressDialog::ShowCurrentFile(const std::string& text) {
  CallOnThreadOf(this, [&] { ui_->labelFile_1060->setText(FromUtf8(text)); });
}

void ProgressDialog::ShowBatchProgress(const std::string& text) {
  CallOnThreadOf(this, [&] { ui_->labelBatchProgress->setText(FromUtf8(text)); });
}

void ProgressDialog::AppendLog(const std::string& line) {
  CallOnThreadOf(this, [&] { AppendLogText(FromUtf8(line)); });
}

// logText_ holds the whole log, and the box is a copy that OnAdvanced refills from it. No line
// break is added, so each line must bring its own.
void ProgressDialog::AppendLogText(const QString& line) {
  logText_ += line;
  QPlainTextEdit& box = *ui_->textDetail_1043;
  // The user may have clicked elsewhere in the text; the new line goes to the end wherever the
  // cursor was.
  QTextCursor end = box.textCursor();
  end.movePosition(QTextCursor::End);
  box.setTextCursor(end);
  box.ensureCursorVisible();
  box.insertPlainText(line);
}

ExistingFileAnswer ProgressDialog::AskAboutExistingFile(const std::string& message) {
  return CallOnThreadOf(this, [&] {
    // Stop was pressed meanwhile: the batch ends before this file, as after Cancel.
    if (stopRequested_) return ExistingFileAnswer{};
    ExistingFilePrompt prompt(FromUtf8(message), services_.promptTick, this);
    // openPrompt_ is set, read and cleared on the window's thread, so it needs no lock. It must be
    // cleared before the local prompt is gone.
    openPrompt_ = &prompt;
    const ExistingFileAnswer answer = prompt.Ask();
    openPrompt_ = nullptr;
    return answer;
  });
}

// Runs on the worker's own thread, without a detour: ranges_ does not change once the worker has
// started.
RangeTexts ProgressDialog::RangeOf(const std::string& source) {
  const auto found = ranges_.find(source);
  return found == ranges_.end() ? RangeTexts{} : found->second;
}

void ProgressDialog::ReadRanges() {
  if (!request_.mediaList) return;
  const MediaListCtrl& list = *request_.mediaList;
  // The first row from the top with the exact path counts, as a search from the top finds it.
  for (int row = 0; row < list.RowCount(); ++row) {
    // emplace leaves an existing key alone, so with one path in rows 2 and 5 the range of row 2
    // stays.
    ranges_.emplace(PathBytes(list.CellText(row, MediaColumn::Path)),
                    RangeTexts{list.CellText(row, MediaColumn::BeginTime).toStdString(),
                               list.CellText(row, MediaColumn::EndTime).toStdString()});
  }
}

void ProgressDialog::BatchFinished() {
  CallOnThreadOf(this, [this] {
    // Asked before the dialog comes forward: was the user looking at it?
    const bool seen = isActiveWindow();
    raise();
    activateWindow();
    if (!seen) NotifyFinish();
  });
  // Queued, so the worker can return and end its thread while OnBatchFinished closes the dialog or
  // keeps a message box open.
  QMetaObject::invokeMethod(this, [this] { OnBatchFinished(true); }, Qt::QueuedConnection);
}

void ProgressDialog::OnBatchFinished(bool fromWorker) {
  // Set first: until then OnStopOrExit takes a close for a request to stop, and done refuses it.
  batchFinished_ = true;
  sleepInhibition_.reset();
  services_.sound->Play();
  if (ui_->checkAutoClose_1007->isChecked() && fromWorker) {
    OnStopOrExit();
  } else {
    ui_->buttonStopOrExit_1037->setText(tr(kExit));
  }
  // Read at the end, so a choice made while the batch was running counts, even when the dialog has
  // just closed itself.
  shutDownWhenDone_ = ui_->checkShutDown_1008->isChecked();
  if (shutDownWhenDone_) ShutDownComputer();
}

void ProgressDialog::ShutDownComputer() {
  QString failure;
  if (services_.power->PowerOff(failure)) return;
  QMessageBox box(QMessageBox::NoIcon, kProductName, tr("InitiateSystemShutdown failed."),
                  QMessageBox::Ok, this);
  box.setInformativeText(failure);
  box.exec();
}

// Escape and the window's close button arrive here and do the same as the Stop or Exit button.
void ProgressDialog::reject() { OnStopOrExit(); }

void ProgressDialog::done(int result) {
  // The worker uses this dialog until the batch has finished.
  if (thread_ && !batchFinished_) {
    OnStopOrExit();
    return;
  }
  WriteProfileInt(SettingsKey::Progress, DetailsShown() ? 1 : 0);
  WriteProfileInt(SettingsKey::AutoClose, ui_->checkAutoClose_1007->isChecked() ? 1 : 0);
  QDialog::done(result);
}

// During a batch this only raises the flag, which the converter sees through ReportProgress and
// the batch through StopRequested; the window stays open. Once batchFinished_ is set, the same
// call closes the dialog.
void ProgressDialog::OnStopOrExit() {
  if (!batchFinished_) {
    stopRequested_ = true;
    // Stop answers an open question as Cancel does: the batch ends before that file.
    if (openPrompt_) openPrompt_->reject();
    return;
  }
  request_.sources.clear();
  done(QDialog::Rejected);
}

void ProgressDialog::OnAdvanced() {
  QPlainTextEdit& box = *ui_->textDetail_1043;
  if (!DetailsShown()) {
    ui_->buttonAdvanced_1036->setText(tr(kHideDetails));
    box.setPlainText(logText_);
    ShowDetails(true);
    // The scroll bar limits what it is given to its range, so the -1 that means nothing saved ends
    // at the top.
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->value() + savedScroll_);
    savedScroll_ = -1;
  } else {
    savedScroll_ = box.verticalScrollBar()->value();
    ui_->buttonAdvanced_1036->setText(tr(kShowDetails));
    ShowDetails(false);
  }
}

// The caption is the record of the state, so code that shows or hides the details must change it
// too.
bool ProgressDialog::DetailsShown() const { return ui_->buttonAdvanced_1036->text() == tr(kHideDetails); }

void ProgressDialog::ShowDetails(bool shown) {
  ui_->lineSeparator->setVisible(shown);
  ui_->groupDetail->setVisible(shown);
  setFixedSize(width_, shown ? fullHeight_ : compactHeight_);
  // Lay the box out now, so that its scroll range is known at once.
  layout()->activate();
}

void ProgressDialog::NotifyFinish() {
  if (!services_.notice) return;
  // Taken now, because OnStopOrExit empties the sources that ResultFolder may need.
  const QString folder = ResultFolder();
  UrlOpener* opener = services_.opener;
  // The notice may be answered after this dialog has gone: it keeps what it needs.
  // So its warning belongs to no window.
  services_.notice->Show(ui_->labelBatch_1080->text(), [folder, opener] {
    if (!folder.isEmpty() && opener) OpenOrWarn(*opener, LocalFileUrl(folder), nullptr);
  });
}

void ProgressDialog::OnViewResult() {
  const QString folder = ResultFolder();
  // A local folder, never read as an address.
  if (!folder.isEmpty()) OpenOrWarn(*services_.opener, LocalFileUrl(folder), this);
}

QString ProgressDialog::ResultFolder() const {
  QString folder;
  if (request_.destinationChoice != SettingsKey::OriginalDirectory) {
    folder = request_.destinationChoice;
  } else if (!request_.sources.empty()) {
    const std::filesystem::path first(PathBytes(request_.sources.front().path));
    std::error_code error;
    // Only the first source is tried. With an error code, exists does not throw, so a vanished or
    // unreachable file leaves the folder empty, and the callers then open nothing.
    if (std::filesystem::exists(first, error)) folder = PathText(first.parent_path().string());
  }
  return folder;
}

}  // namespace quorvane
