#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace quorvane::test {

// Ends the test program, naming what it waited for, when the scope is not left within the
// bound: a hang then shows which case caused it instead of a bare time-out.
class Watchdog {
 public:
  Watchdog(std::string what, std::chrono::seconds bound)
      : what_(std::move(what)), bound_(bound), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (!ended_.wait_for(lock, bound_, [this] { return done_; })) {
      std::fprintf(stderr, "no end after %lld s: %s\n", static_cast<long long>(bound_.count()), what_.c_str());
      std::abort();
    }
  }

  std::string what_;
  std::chrono::seconds bound_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace quorvane::test
