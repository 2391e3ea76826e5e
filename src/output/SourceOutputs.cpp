/*
 * Opens the files for one source's audio streams under their settled names. Open asks PlanStream
 * for the name, which claims further ones when the plan is too short, and keeps each file it
 * creates.
 */
#include "output/SourceOutputs.h"

#include <cerrno>

#include "output/OutputNames.h"

namespace quorvane {

SourceOutputs::SourceOutputs(std::vector<PlannedOutput> planned, ClaimName claimName)
    : planned_(std::move(planned)), claimName_(std::move(claimName)) {}

std::optional<PlannedOutput> SourceOutputs::PlanStream(int streamNumber) {
  const auto index = static_cast<std::size_t>(streamNumber - 1);
  if (index < planned_.size()) return planned_[index];
  // Further names are built from the first stream's, so without one the extra streams are left out
  // too.
  if (planned_.empty() || planned_.front().path.empty()) return PlannedOutput{};
  while (planned_.size() <= index) {
    // With one name planned, asking for stream 3 claims "name(2).ext" and then "name(3).ext",
    // keeping index and stream number in step.
    const auto claimed = claimName_(StreamOutputName(planned_.front().path, static_cast<int>(planned_.size()) + 1));
    if (!claimed) return std::nullopt;
    planned_.push_back(*claimed);
  }
  return planned_[index];
}

std::shared_ptr<OutputFile> SourceOutputs::Open(int streamNumber, OutputStatus& status) {
  status = {};
  const auto planned = PlanStream(streamNumber);
  if (!planned) {
    status = OutputStatus{ECANCELED, "the batch was cancelled"};
    return nullptr;
  }
  if (planned->path.empty()) return nullptr;
  auto file = OutputFile::Create(
      planned->path, planned->replaces ? OutputFile::Existing::Replace : OutputFile::Existing::Keep, status);
  if (file) opened_.push_back(file);
  return file;
}

}  // namespace quorvane
