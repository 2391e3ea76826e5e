#pragma once
#include <sched.h>

namespace quorvane::test {

// Lets the calling thread, and the threads it starts while this lives, run on at most `count`
// of the cores it may use now, as `taskset` would; restores them when it goes. Available()
// tells how many it got.
class ScopedCores {
 public:
  explicit ScopedCores(int count) {
    CPU_ZERO(&saved_);
    if (sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&fewer) < count; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) CPU_SET(cpu, &fewer);
    }
    if (sched_setaffinity(0, sizeof fewer, &fewer) == 0) {
      restore_ = true;
      available_ = CPU_COUNT(&fewer);
    }
  }
  ~ScopedCores() {
    if (restore_) sched_setaffinity(0, sizeof saved_, &saved_);
  }
  ScopedCores(const ScopedCores&) = delete;
  ScopedCores& operator=(const ScopedCores&) = delete;
  int Available() const { return available_; }

 private:
  cpu_set_t saved_;
  bool restore_ = false;
  int available_ = 0;
};

}  // namespace quorvane::test
