#include "batch/BatchRunner.h"

#include "engine/ConversionRunner.h"
#include "engine/GraphHelpers.h"
#include "engine/MediaGraph.h"
#include "output/OutputNames.h"
#include "media/FormatLookup.h"

namespace quorvane {

std::vector<std::string> PlannedSource::Names() const {
  std::vector<std::string> names;
  if (outputs) {
    for (const auto& output : outputs->Planned()) names.push_back(output.path);
  }
  return names;
}

int CountOutputs(const std::string& sourcePath, int outputFormat) {
  if (outputFormat == FormatCode::Wma) return 1;
  MediaGraph graph;
  if (Failed(graph.RenderFile(sourcePath))) return 1;
  std::vector<RendererId> video;
  std::vector<RendererId> audio;
  if (Failed(FindRenderers(graph, video, audio)) || audio.empty()) return 1;
  return static_cast<int>(audio.size());
}

BatchRunner::BatchRunner(BatchJob job, ExistingFileRule rule, OutputPlan::StaleTemporaries stale)
    : job_(std::move(job)), plan_(std::make_shared<OutputPlan>(std::move(rule), stale)) {}

std::optional<PlannedSource> BatchRunner::Plan(std::size_t index, std::optional<int> outputCount) {
  const std::string& source = job_.sources.at(index).path;
  const std::string first = FirstOutputPath(job_, job_.sources.at(index));
  std::vector<PlannedOutput> planned;
  const int count = outputCount ? *outputCount : CountOutputs(source, job_.settings.General.OutputFormat);
  for (int stream = 1; stream <= count; ++stream) {
    const auto claimed = plan_->Claim(stream == 1 ? first : StreamOutputName(planned.front().path, stream));
    if (!claimed) return std::nullopt;
    if (stream == 1 && claimed->path.empty()) return PlannedSource{};
    planned.push_back(*claimed);
  }
  const std::weak_ptr<OutputPlan> plan = plan_;
  return PlannedSource{std::make_shared<SourceOutputs>(
      std::move(planned), [plan](const std::string& path) -> std::optional<PlannedOutput> {
        if (const auto owner = plan.lock()) return owner->Claim(path);
        return std::nullopt;
      })};
}

FileResult BatchRunner::Convert(std::size_t index, const PlannedSource& planned, ProgressReceiver* receiver,
                                const MetadataLog& log) const {
  FileResult result;
  if (planned.Skipped()) {
    result.outcome = FileResult::Outcome::Skipped;
    return result;
  }
  const BatchSource& source = job_.sources.at(index);
  ConversionRunner runner(job_.settings, receiver);
  if (log) runner.SetMetadataLog(log);
  runner.SetEncoderInstances(encoderInstances_);
  runner.SetTimes(source.startTime, source.endTime);
  const bool converted = runner.ConvertInto(source.path, planned.outputs, source.rangeBegin, source.rangeEnd);
  result.outcome = converted ? FileResult::Outcome::Completed : FileResult::Outcome::Failed;
  result.written = runner.WrittenOutputs();
  result.failure = runner.LastFailure();
  result.notes = runner.Notes();
  return result;
}

}  // namespace quorvane
