#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "engine/ProgressReceiver.h"

namespace quorvane {

// One file's progress made of runs side by side, each over its own piece of the source: each
// run reports to its own part, and the file's receiver sees the mean of the parts, one call at
// a time. Once the receiver asks to stop, every part is told so.
class JointProgress {
 public:
  JointProgress(ProgressReceiver* receiver, int parts);
  ~JointProgress();
  JointProgress(const JointProgress&) = delete;
  JointProgress& operator=(const JointProgress&) = delete;

  // Where part `index` reports; null when there is no receiver.
  ProgressReceiver* Part(int index);
  // Fewer parts than made run after all: the mean is taken over the first `parts`.
  void UseParts(int parts);

 private:
  class PartReceiver;
  void Reset();
  bool Report(int index, double percent, const Converter& converter);

  ProgressReceiver* receiver_;
  std::mutex mutex_;
  std::vector<double> percents_;
  std::vector<std::unique_ptr<PartReceiver>> parts_;
  bool reset_ = false;
  bool stopped_ = false;
};

}  // namespace quorvane
