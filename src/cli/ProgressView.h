#pragma once
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::cli {

// What the batch shows while it runs. On a terminal: a bar per running file and the overall
// progress with the batch's line and the elapsed time, redrawn in place; otherwise only one line per
// finished file, on `lines`. Safe to call from every job.
class ProgressView {
 public:
  ProgressView(std::size_t totalFiles, unsigned slots, bool terminal, std::FILE* lines);

  // The title is shown with its control characters escaped; finished lines come escaped.
  void Started(unsigned slot, const std::string& title);
  void Progress(unsigned slot, double percent);
  // The whole batch's share done and its line: "File 23 of 40, about 0:35 left".
  void Batch(double shareDone, const std::string& text);
  // `record`, when given, goes to standard output as it is (the line for scripts).
  void Finished(unsigned slot, const std::string& line, const std::string& record = {});

 private:
  struct Slot {
    std::string title;
    double percent = 0;
    bool busy = false;
  };
  void Erase();
  void Draw();
  void DrawIfDue();

  std::mutex mutex_;
  const std::size_t totalFiles_;
  const bool terminal_;
  std::FILE* const lines_;
  std::vector<Slot> slots_;
  std::size_t finishedFiles_ = 0;
  std::string batchText_;
  double batchShare_ = 0;
  int drawnLines_ = 0;
  const std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace quorvane::cli
