#pragma once
#include <QDialog>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "batch/BatchJob.h"
#include "batch/BatchNaming.h"
#include "engine/ProgressReceiver.h"
#include "ui/progress/BatchRequest.h"
#include "ui/progress/BatchView.h"

class QThread;

namespace Ui {
class ProgressDialog;
}

namespace quorvane {

class ExistingFilePrompt;
class ConversionWorker;
class SleepInhibition;

// The "Converting... " window of a batch. Opening it pairs the sources with their destinations
// and starts the conversion worker on its own thread; the dialog shows the running file, its
// percentage and times, and a detail log, and offers Stop, View Result and the end-of-batch
// choices. It ends only once the batch has finished: until then every way of closing it asks
// the batch to stop.
//
// The worker reaches the dialog through BatchView and ProgressReceiver; each of those calls
// is served on the window's thread while the worker waits. The window's thread never waits
// for the worker while a batch runs.
class ProgressDialog final : public QDialog, public BatchView, public ProgressReceiver {
  Q_OBJECT

 public:
  ProgressDialog(BatchRequest request, BatchServices services, QWidget* parent = nullptr);
  ~ProgressDialog() override;

  const std::vector<SourceDestination>& pairs() const { return pairs_; }
  const QString& logText() const { return logText_; }
  bool batchFinished() const { return batchFinished_; }
  int fullHeight() const { return fullHeight_; }
  int compactHeight() const { return compactHeight_; }

  // ProgressReceiver, called by the running file's converter.
  void ResetProgress() override;
  bool ReportProgress(double percent, const Converter& converter) override;

  // BatchView, called by the worker.
  void ShowBatchLine(const std::string& text) override;
  void ShowCurrentFile(const std::string& text) override;
  void ShowBatchProgress(const std::string& text) override;
  void ShowFilePercent(int percent) override;
  void AppendLog(const std::string& line) override;
  ExistingFileAnswer AskAboutExistingFile(const std::string& message) override;
  RangeTexts RangeOf(const std::string& source) override;
  bool StopRequested() const override { return stopRequested_; }
  void BatchFinished() override;

 public Q_SLOTS:
  void reject() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnInitDialog();
  void BuildPairs();
  // The batch of the listed pairs, each with its range from the list.
  BatchJob BuildJob() const;
  // The time ranges of the list's rows by path, read before the worker starts: the batch
  // converts what the list said when Start was pressed, even if the list is filled again.
  void ReadRanges();
  void AppendLogText(const QString& line);
  void ShowDetails(bool shown);
  void ShowProgress(double percent, std::int64_t elapsedMs, std::int64_t estimatedMs);
  void SetPercent(int percent);
  void OnAdvanced();
  void OnStopOrExit();
  void OnViewResult();
  // The folder View Result opens: the destination, or the first source's folder.
  QString ResultFolder() const;
  void NotifyFinish();
  void OnBatchFinished(bool fromWorker);
  void ShutDownComputer();
  bool DetailsShown() const;

  std::unique_ptr<Ui::ProgressDialog> ui_;
  BatchRequest request_;
  BatchServices services_;
  std::vector<SourceDestination> pairs_;
  std::vector<const RequestedSource*> pairSources_;  // the row each pair comes from
  std::map<std::string, RangeTexts> ranges_;
  std::atomic<bool> stopRequested_{false};
  QString logText_;
  int savedScroll_ = -1;
  int width_ = 0;
  int fullHeight_ = 0;
  int compactHeight_ = 0;
  bool shutDownWhenDone_ = false;
  bool opened_ = false;
  bool batchFinished_ = false;
  std::unique_ptr<SleepInhibition> sleepInhibition_;
  std::unique_ptr<ConversionWorker> worker_;
  std::unique_ptr<QThread> thread_;
  // The existing-file question while it waits for an answer.
  ExistingFilePrompt* openPrompt_ = nullptr;
};

}  // namespace quorvane
