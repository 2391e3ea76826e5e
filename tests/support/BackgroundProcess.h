#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TestMedia.h"

namespace quorvane::test {

// A program started directly (no shell) that runs while the test acts on it: signals it and
// waits for it with a time bound. Killed and reaped if still running when the object goes.
class BackgroundProcess {
 public:
  // Runs in `workingFolder` when one is given, else in the test's own, with the test's
  // environment plus `environment` ("NAME=value" entries, which replace the test's own).
  explicit BackgroundProcess(const std::vector<std::string>& arguments, const std::string& workingFolder = {},
                             const std::vector<std::string>& environment = {});
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  void Signal(int signal) const;
  // The result once the program ended, empty when it is still running after `timeout`.
  std::optional<ProcessResult> Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string output_;
  std::string errors_;
  std::thread outReader_;
  std::thread errReader_;
};

}  // namespace quorvane::test
