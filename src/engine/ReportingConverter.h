#pragma once
#include <cstdint>
#include <utility>

#include "engine/Converter.h"
#include "engine/ProgressReceiver.h"

namespace quorvane {

// The percentage of a run at a position: -1 when the end is unknown or the position lies
// before the begin. An open end (-1) takes the duration.
double ProgressPercent(std::int64_t position, std::int64_t begin, std::int64_t end, std::int64_t duration);

// A converter whose start and progress hooks report to a receiver. Without a receiver it
// reports nothing and never stops early.
template <typename Base>
class ReportingConverter : public Base {
 public:
  template <typename... BaseArguments>
  explicit ReportingConverter(ProgressReceiver* receiver, BaseArguments&&... arguments)
      : Base(std::forward<BaseArguments>(arguments)...), receiver_(receiver) {}

  void OnRunStarting() override {
    if (receiver_) receiver_->ResetProgress();
  }

  bool OnProgress(std::int64_t position, std::int64_t begin, std::int64_t end) override {
    if (!receiver_) return true;
    const double percent = ProgressPercent(position, begin, end, end == -1 ? this->Duration() : end);
    const bool goOn = receiver_->ReportProgress(percent, *this);
    stopped_ = stopped_ || !goOn;
    return goOn;
  }

  // True once the receiver asked the run to stop.
  bool Stopped() const { return stopped_; }

 private:
  ProgressReceiver* receiver_;
  bool stopped_ = false;
};

}  // namespace quorvane
