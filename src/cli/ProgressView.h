#pragma once
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::cli {

// What the batch shows while it runs. On a terminal: a bar per running file and the overall
// progress with elapsed and estimated time, redrawn in place; otherwise only one line per
// finished file. Safe to call from every job.
class ProgressView {
 public:
  ProgressView(std::size_t totalFiles, unsigned slots, bool terminal);

  // The title is shown with its control characters escaped; finished lines come escaped.
  void Started(unsigned slot, const std::string& title);
  void Progress(unsigned slot, double percent);
  void Finished(unsigned slot, const std::string& line);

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
  std::vector<Slot> slots_;
  std::size_t finishedFiles_ = 0;
  int drawnLines_ = 0;
  const std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace quorvane::cli
