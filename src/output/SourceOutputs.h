#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "output/OutputFile.h"
#include "output/OutputPlan.h"

namespace quorvane {

// The outputs of one source's conversion: a settled name for each audio stream it writes
// (the first stream's name, then "name(n).ext"), and the files opened for them. A stream the
// plan did not foresee (the source changed since) is settled when it is asked for.
class SourceOutputs {
 public:
  using ClaimName = std::function<std::optional<PlannedOutput>(const std::string& path)>;

  SourceOutputs(std::vector<PlannedOutput> planned, ClaimName claimName);

  // The opened file of a stream (numbered from 1). Null with an Ok status when the plan
  // leaves that stream out; null with the reason when the file can't be made.
  std::shared_ptr<OutputFile> Open(int streamNumber, OutputStatus& status);
  // Every file opened so far, in stream order.
  const std::vector<std::shared_ptr<OutputFile>>& Opened() const { return opened_; }
  const std::vector<PlannedOutput>& Planned() const { return planned_; }

 private:
  std::optional<PlannedOutput> PlanStream(int streamNumber);

  std::vector<PlannedOutput> planned_;
  ClaimName claimName_;
  std::vector<std::shared_ptr<OutputFile>> opened_;
};

}  // namespace quorvane
