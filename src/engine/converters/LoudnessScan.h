#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Converter.h"
#include "engine/LoudnessMeter.h"
#include "engine/converters/MeterSink.h"

namespace quorvane {

// Decodes a source's range and only measures it: every audio stream, delivered as `request`
// asks (the same samples an encoding run with that request would receive), goes to a meter.
// Nothing is written.
class LoudnessScan : public Converter {
 public:
  LoudnessScan(const AudioRequest& request, LoudnessMeter::Peak peak) : request_(request), peak_(peak) {}

  // Raises as RenderSourceOrRaise does.
  // readPath: where the bytes are read, as MediaGraph::RenderFile takes it.
  void RenderSource(const std::string& path, const std::string& readPath = {});
  // The source's length in 100-ns units once rendered; -1 when unknown.
  std::int64_t SourceDuration() const;
  // Counts only what lies from `from` on and before `until` (100-ns units from where the run
  // begins; -1 for no end): what comes before `from` settles the meters' filters.
  void CountOnly(std::int64_t from, std::int64_t until);
  void BuildGraph() override;
  std::int64_t CurrentPosition() override;

  // One meter per audio stream, in stream order.
  const std::vector<std::shared_ptr<LoudnessMeter>>& Meters() const { return meters_; }

 private:
  AudioRequest request_;
  LoudnessMeter::Peak peak_;
  std::int64_t countFrom_ = 0;
  std::int64_t countUntil_ = -1;
  std::vector<std::shared_ptr<LoudnessMeter>> meters_;
  std::weak_ptr<MeterSink> currentSink_;
};

}  // namespace quorvane
