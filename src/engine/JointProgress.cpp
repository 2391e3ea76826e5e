/*
 * Merges the progress of parallel runs: each part forwards its reports with its index, and the
 * receiver is called with the mutex held. The receiver must therefore not call back into a part,
 * which would deadlock.
 */
#include "engine/JointProgress.h"

#include <algorithm>
#include <numeric>

namespace quorvane {

class JointProgress::PartReceiver final : public ProgressReceiver {
 public:
  PartReceiver(JointProgress& joint, int index) : joint_(joint), index_(index) {}
  void ResetProgress() override { joint_.Reset(); }
  bool ReportProgress(double percent, const Converter& converter) override {
    return joint_.Report(index_, percent, converter);
  }

 private:
  JointProgress& joint_;
  int index_;
};

JointProgress::JointProgress(ProgressReceiver* receiver, int parts)
    : receiver_(receiver), percents_(static_cast<std::size_t>(std::max(parts, 1)), 0.0) {
  for (int index = 0; index < static_cast<int>(percents_.size()); ++index) {
    parts_.push_back(std::make_unique<PartReceiver>(*this, index));
  }
}

JointProgress::~JointProgress() = default;

ProgressReceiver* JointProgress::Part(int index) {
  return receiver_ ? parts_.at(static_cast<std::size_t>(index)).get() : nullptr;
}

void JointProgress::UseParts(int parts) {
  const std::lock_guard lock(mutex_);
  // Only the percentages shrink, so pointers from Part stay valid. Parts at 30, 60 and 90 out of 8
  // made average 60, not 22.5.
  percents_.resize(static_cast<std::size_t>(std::clamp(parts, 1, static_cast<int>(parts_.size()))));
}

void JointProgress::Reset() {
  const std::lock_guard lock(mutex_);
  // Only the first reset passes, so a part starting late doesn't wipe the others' progress.
  if (reset_) return;
  reset_ = true;
  receiver_->ResetProgress();
}

bool JointProgress::Report(int index, double percent, const Converter& converter) {
  const std::lock_guard lock(mutex_);
  // A negative percent leaves the part's last value alone and is passed on as -1.
  if (percent >= 0) percents_[static_cast<std::size_t>(index)] = std::min(percent, 100.0);
  const double mean = std::accumulate(percents_.begin(), percents_.end(), 0.0) / static_cast<double>(percents_.size());
  stopped_ = stopped_ || !receiver_->ReportProgress(percent >= 0 ? mean : -1, converter);
  return !stopped_;
}

}  // namespace quorvane
