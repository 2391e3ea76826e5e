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

  // This run is part `part` (from 0) of `parts` runs over the same source that make up one
  // file's progress: only the first starts it afresh, and each covers its share.
  void ReportAsPart(int part, int parts) {
    part_ = part;
    parts_ = parts > 0 ? parts : 1;
  }

  void OnRunStarting() override {
    if (receiver_ && part_ == 0) receiver_->ResetProgress();
  }

  bool OnProgress(std::int64_t position, std::int64_t begin, std::int64_t end) override {
    if (!receiver_) return true;
    double percent = ProgressPercent(position, begin, end, end == -1 ? this->Duration() : end);
    if (percent >= 0) percent = (part_ * 100.0 + percent) / parts_;
    const bool goOn = receiver_->ReportProgress(percent, *this);
    stopped_ = stopped_ || !goOn;
    return goOn;
  }

  // True once the receiver asked the run to stop.
  bool Stopped() const { return stopped_; }

 private:
  ProgressReceiver* receiver_;
  bool stopped_ = false;
  int part_ = 0;
  int parts_ = 1;
};

}  // namespace quorvane
