#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// Where a batch stands: the file reached and, once there is a rate to go by, the time left.
struct BatchProgress {
  std::size_t fileNumber = 0;
  std::size_t fileCount = 0;
  std::optional<std::int64_t> timeLeft;  // 100-ns units
  double shareDone = 0;                  // of the batch's audio, 0..1

  // "File 23 of 40, about 0:35 left", or "File 1 of 40" before the first estimate.
  std::string Text() const;
};

// The time left of a whole batch: the audio seconds still to convert at the rate measured so
// far (audio seconds done per second of wall time). Files of unknown length count as the mean
// of the known ones. Safe to call from every job.
class BatchEstimate {
 public:
  using Clock = std::chrono::steady_clock;

  // The audio seconds of each source's range; 0 when unknown.
  explicit BatchEstimate(std::vector<double> sourceSeconds);

  void Started(std::size_t index, Clock::time_point now = Clock::now());
  // The running file's share done, 0..100.
  void Progressed(std::size_t index, double percent);
  void Finished(std::size_t index);
  // A source that will not be converted (skipped, left out) leaves the total.
  void Dropped(std::size_t index);

  BatchProgress Now(Clock::time_point now = Clock::now()) const;

 private:
  enum class State { Waiting, Running, Done, Dropped };
  double SecondsOf(std::size_t index) const;

  mutable std::mutex mutex_;
  std::vector<double> seconds_;
  std::vector<double> shareDone_;
  std::vector<State> states_;
  double meanKnownSeconds_ = 1;
  std::size_t passed_ = 0;
  std::optional<Clock::time_point> firstStart_;
};

}  // namespace quorvane
