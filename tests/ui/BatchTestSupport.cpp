#include "BatchTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "ui/ControlIds.h"
#include "ui/main/MainDialog.h"
#include "ui/progress/ExistingFilePrompt.h"
#include "ui/progress/ProgressControlIds.h"
#include "ui/progress/ProgressDialog.h"

namespace quorvane::test {
namespace fs = std::filesystem;
namespace {

// Adds one to the counter while it lives, so a count back at zero shows that what was taken has
// been released. It keeps a reference, so the RecordingPower must outlive it.
class CountedInhibition final : public SleepInhibition {
 public:
  explicit CountedInhibition(int& held) : held_(held) { ++held_; }
  ~CountedInhibition() override { --held_; }

 private:
  int& held_;
};

}  // namespace

std::unique_ptr<SleepInhibition> RecordingPower::InhibitSleep(const QString&) {
  ++inhibitionsTaken;
  return std::make_unique<CountedInhibition>(inhibitionsHeld);
}

// The reason is written on success too, where it is empty; a non-empty refusal is what makes the
// request fail.
bool RecordingPower::PowerOff(QString& failure) {
  ++powerOffRequests;
  failure = refusal;
  return refusal.isEmpty();
}

// Hands out the addresses of the members, so the BatchDoubles has to stay in place while a dialog
// uses them. Assigning a new value to it resets the counters without changing the addresses.
BatchServices BatchDoubles::services() { return BatchServices{&opener, &power, &sound, &notice, promptTick}; }

PromptAnswerer::PromptAnswerer(std::vector<Action> actions) : actions_(std::move(actions)) {
  poll_.setInterval(5);
  QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
  poll_.start();
}

void PromptAnswerer::Poll() {
  auto* prompt = ShownDialog<ExistingFilePrompt>();
  // The test against answering_ matters for LetPromptTimeOut, which leaves its prompt open: later
  // ticks would otherwise spend the next action on the same prompt.
  if (!prompt || prompt == answering_ || next_ >= actions_.size()) return;
  // A prompt is answered once; the next one to open may reuse its address.
  answering_ = prompt;
  // With poll_ as the context the connection ends with the answerer, so a prompt that outlives it
  // does not write into a dead object.
  QObject::connect(prompt, &QObject::destroyed, &poll_, [this] { answering_ = nullptr; });
  messages.push_back(FindControl<QLabel>(prompt, ControlId::PromptMessage)->text());
  // The index moves on before the action runs, because an action may run the event loop and so
  // bring Poll in again. The message is read beforehand, while the prompt is sure to be there.
  actions_[next_++](*prompt);
}

PromptAnswerer::Action ClickPrompt(int buttonId, bool remember) {
  return [buttonId, remember](ExistingFilePrompt& prompt) {
    FindControl<QCheckBox>(&prompt, ControlId::RememberChoice)->setChecked(remember);
    FindControl<QAbstractButton>(&prompt, buttonId)->click();
  };
}

PromptAnswerer::Action LetPromptTimeOut(bool tickRemember) {
  return [tickRemember](ExistingFilePrompt& prompt) {
    FindControl<QCheckBox>(&prompt, ControlId::RememberChoice)->setChecked(tickRemember);
  };
}

std::vector<SourceDestination> StartAndWatch(MainDialog& window, const std::function<void()>& whileOpen) {
  std::vector<SourceDestination> pairs;
  bool ended = false;
  WithModal<ProgressDialog>(
      [&](ProgressDialog& dialog) {
        whileOpen();
        ended = QTest::qWaitFor([&] { return dialog.batchFinished(); }, 60000);
        // The pairs are copied before the click that leaves the dialog. A time-out is reported
        // after the dialog has been left, so it does not keep the window open.
        pairs = dialog.pairs();
        FindControl<QAbstractButton>(&dialog, ControlId::StopOrExit)->click();
      },
      [&] { FindControl<QAbstractButton>(&window, ControlId::Start)->click(); });
  EXPECT_TRUE(ended);
  return pairs;
}

bool RunToEnd(ProgressDialog& dialog, int timeoutMs) {
  dialog.show();
  return QTest::qWaitFor([&] { return dialog.batchFinished(); }, timeoutMs);
}

BatchRequest MakeRequest(const std::vector<std::string>& sources, const std::string& destination, int outputFormat) {
  BatchRequest request;
  for (const auto& source : sources) request.sources.push_back({QString::fromStdString(source), nullptr, "-1", "-1"});
  request.writeBesideSource = destination.empty();
  request.destinationChoice = destination.empty() ? QStringLiteral("Original directory") : QString::fromStdString(destination);
  request.encoderSettings.General.OutputFormat = outputFormat;
  // The names stand at their format codes: 0 is wav, 1 is wma and 2 is mp3. A code outside that
  // range makes at() throw.
  request.formatName = QString::fromStdString(std::vector<std::string>{"wav", "wma", "mp3"}.at(outputFormat));
  return request;
}

std::string OutputPath(const std::string& folder, const std::string& source, const std::string& extension) {
  // stem() drops the last extension alone: "clip.take1.wav" with "mp3" becomes "clip.take1.mp3".
  return (fs::path(folder) / fs::path(source).stem()).string() + "." + extension;
}

std::string CopyFixture(const std::string& fixture, const std::string& folder, const std::string& name) {
  fs::create_directories(folder);
  const fs::path target = fs::path(folder) / name;
  // Overwriting lets a test that loops over cases copy the same fixture again under the same name.
  fs::copy_file(MediaPath(fixture), target, fs::copy_options::overwrite_existing);
  return target.string();
}

}  // namespace quorvane::test
