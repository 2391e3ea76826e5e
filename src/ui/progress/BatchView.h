#pragma once
#include <string>

namespace quorvane {

// What the user answered when a destination already existed.
struct ExistingFileAnswer {
  enum class Choice { Cancel, AutoRename, Overwrite };
  Choice choice = Choice::Cancel;
  bool remember = false;  // apply the same choice to the rest of the batch without asking
};

// A source's time range as the media list holds it: ten-thousandths of the duration as
// decimal text, "-1" for an open end.
struct RangeTexts {
  std::string begin = "-1";
  std::string end = "-1";
};

// The window a conversion worker reports to. The worker calls from its own thread; a call that
// touches the window returns only once the window's thread has served it.
class BatchView {
 public:
  virtual ~BatchView() = default;
  virtual void ShowBatchLine(const std::string& text) = 0;
  virtual void ShowCurrentFile(const std::string& text) = 0;
  // The whole batch's progress: "File 23 of 40, about 0:35 left".
  virtual void ShowBatchProgress(const std::string& text) = 0;
  // Sets the current file's progress where the converter's own reports do not: 0 before a
  // file starts, 100 once it is complete.
  virtual void ShowFilePercent(int percent) = 0;
  virtual void AppendLog(const std::string& line) = 0;
  virtual ExistingFileAnswer AskAboutExistingFile(const std::string& message) = 0;
  // The range of the list row whose path equals `source` exactly; open ends when none does.
  virtual RangeTexts RangeOf(const std::string& source) = 0;
  virtual bool StopRequested() const = 0;
  // The last call of a batch; posted, so the worker never waits for it.
  virtual void BatchFinished() = 0;
};

}  // namespace quorvane
