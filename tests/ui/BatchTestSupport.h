#pragma once
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "batch/BatchNaming.h"
#include "ui/progress/BatchRequest.h"
#include "ui/progress/CompletionSound.h"
#include "ui/progress/FinishNotice.h"
#include "ui/progress/PowerControl.h"

namespace quorvane {
class ExistingFilePrompt;
class ProgressDialog;
}  // namespace quorvane

namespace quorvane::test {

// Records the power requests instead of making them.
class RecordingPower final : public PowerControl {
 public:
  std::unique_ptr<SleepInhibition> InhibitSleep(const QString& why) override;
  bool PowerOff(QString& failure) override;

  int inhibitionsTaken = 0;
  int inhibitionsHeld = 0;  // taken and not yet released
  int powerOffRequests = 0;
  QString refusal;  // when set, PowerOff fails with it
};

class RecordingSound final : public CompletionSound {
 public:
  void Play() override { ++plays; }
  int plays = 0;
};

// Keeps the notices instead of showing them; `openDestination` is the last one's action.
class RecordingNotice final : public FinishNotice {
 public:
  void Show(const QString& text, std::function<void()> open) override {
    texts << text;
    openDestination = std::move(open);
  }
  QStringList texts;
  std::function<void()> openDestination;
};

// The doubles and a recording opener, with a short countdown step for the existing-file prompt.
struct BatchDoubles {
  BatchServices services();
  RecordingOpener opener;
  RecordingPower power;
  RecordingSound sound;
  RecordingNotice notice;
  std::chrono::milliseconds promptTick = std::chrono::seconds(1);
};

// Answers every existing-file prompt that opens with the next of the given actions, and
// remembers each prompt's message.
class PromptAnswerer {
 public:
  using Action = std::function<void(ExistingFilePrompt&)>;
  explicit PromptAnswerer(std::vector<Action> actions);
  std::vector<QString> messages;

 private:
  void Poll();
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  ExistingFilePrompt* answering_ = nullptr;
  QTimer poll_;
};

// Prompt actions: click a button by id, with the remember box ticked first when asked.
PromptAnswerer::Action ClickPrompt(int buttonId, bool remember = false);
// Leaves the prompt alone (ticking the box when asked) until its countdown ends it.
PromptAnswerer::Action LetPromptTimeOut(bool tickRemember = false);

// Presses the window's Start and, in the progress dialog it opens, runs `whileOpen`, waits for
// the batch's end and notes what was handed over, then leaves with Exit.
std::vector<SourceDestination> StartAndWatch(MainDialog& window, const std::function<void()>& whileOpen = [] {});

// Shows the dialog, which starts the batch, and waits until the batch has finished.
// False when it did not finish in time.
bool RunToEnd(ProgressDialog& dialog, int timeoutMs = 60000);

// A request for the given sources written to `destination` (or beside them when empty).
BatchRequest MakeRequest(const std::vector<std::string>& sources, const std::string& destination, int outputFormat);

// Where BuildPairs puts an output: the folder, the source's name without its extension, ".", ext.
std::string OutputPath(const std::string& folder, const std::string& source, const std::string& extension);

// Copies a generated fixture into a folder under a name of its own.
std::string CopyFixture(const std::string& fixture, const std::string& folder, const std::string& name);

}  // namespace quorvane::test
