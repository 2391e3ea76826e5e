/*
 * Estimates a batch's remaining time from the audio converted so far and the wall time since the
 * first start. Jobs report a source's start, progress and end, or that it was dropped, and Now
 * sums the sources afresh under the same mutex. One rate covers the whole batch, so parallel jobs
 * raise it rather than needing rates of their own.
 */
#include "batch/BatchEstimate.h"

#include <algorithm>

#include "engine/ClockTime.h"

namespace quorvane {
namespace {

// A rate measured over less than this, or over almost no audio, says too little.
constexpr std::chrono::seconds kFirstEstimateAfter{2};
constexpr double kUnitsPerSecond = 10'000'000.0;

}  // namespace

std::string BatchProgress::Text() const {
  std::string text = "File " + std::to_string(fileNumber) + " of " + std::to_string(fileCount);
  if (timeLeft) text += ", about " + FormatPlayTime(*timeLeft) + " left";
  return text;
}

BatchEstimate::BatchEstimate(std::vector<double> sourceSeconds)
    : seconds_(std::move(sourceSeconds)), shareDone_(seconds_.size(), 0), states_(seconds_.size(), State::Waiting) {
  double known = 0;
  std::size_t count = 0;
  for (const double seconds : seconds_) {
    if (seconds <= 0) continue;
    known += seconds;
    ++count;
  }
  // Lengths 100, 0 and 200 give a mean of 150, which SecondsOf then uses for the unknown one; with
  // none known, each file counts as 1.
  if (count > 0) meanKnownSeconds_ = known / static_cast<double>(count);
}

double BatchEstimate::SecondsOf(std::size_t index) const {
  return seconds_[index] > 0 ? seconds_[index] : meanKnownSeconds_;
}

void BatchEstimate::Started(std::size_t index, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (!firstStart_) firstStart_ = now;
  states_.at(index) = State::Running;
  ++passed_;
}

void BatchEstimate::Progressed(std::size_t index, double percent) {
  std::lock_guard lock(mutex_);
  shareDone_.at(index) = std::clamp(percent / 100.0, 0.0, 1.0);
}

void BatchEstimate::Finished(std::size_t index) {
  std::lock_guard lock(mutex_);
  states_.at(index) = State::Done;
  shareDone_.at(index) = 1;
}

void BatchEstimate::Dropped(std::size_t index) {
  std::lock_guard lock(mutex_);
  // A source that had started is already in passed_ and must not be counted twice.
  if (states_.at(index) == State::Waiting) ++passed_;
  states_.at(index) = State::Dropped;
}

BatchProgress BatchEstimate::Now(Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  BatchProgress progress;
  progress.fileCount = seconds_.size();
  progress.fileNumber = std::min(passed_, seconds_.size());
  double done = 0;
  double left = 0;
  for (std::size_t index = 0; index < seconds_.size(); ++index) {
    if (states_[index] == State::Dropped) continue;
    done += SecondsOf(index) * shareDone_[index];
    left += SecondsOf(index) * (1 - shareDone_[index]);
  }
  if (done + left > 0) progress.shareDone = done / (done + left);
  if (!firstStart_ || now - *firstStart_ < kFirstEstimateAfter || done <= 0) return progress;
  const double wall = std::chrono::duration<double>(now - *firstStart_).count();
  // With 60 s of audio done in 20 s and 90 s left, the rate is 3 and the time left 30 s, or
  // 300,000,000 units.
  progress.timeLeft = static_cast<std::int64_t>(left / (done / wall) * kUnitsPerSecond);
  return progress;
}

}  // namespace quorvane
