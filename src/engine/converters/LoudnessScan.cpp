/*
 * Builds a graph that ends in one loudness meter per audio stream. RenderSource must come first,
 * and CountOnly before BuildGraph, which fixes the counted range in each meter as it creates it.
 * Meters are shared between their sinks and meters_, so the results remain readable once the sinks
 * are released.
 */
#include "engine/converters/LoudnessScan.h"

#include "engine/GraphHelpers.h"
#include "media/PcmShape.h"

namespace quorvane {

void LoudnessScan::RenderSource(const std::string& path, const std::string& readPath) {
  RenderSourceOrRaise(*graph, path, readPath);
}

std::int64_t LoudnessScan::SourceDuration() const {
  std::int64_t duration = -1;
  if (!graph || !graph->CanGetDuration() || Failed(graph->GetDuration(duration))) return -1;
  return duration;
}

void LoudnessScan::CountOnly(std::int64_t from, std::int64_t until) {
  countFrom_ = from;
  countUntil_ = until;
}

void LoudnessScan::BuildGraph() {
  std::vector<RendererId> videoRenderers;
  std::vector<RendererId> audioRenderers;
  CTV_CHECK_RESULT(FindRenderers(*graph, videoRenderers, audioRenderers));
  if (audioRenderers.empty()) CTV_RAISE_KIND(ExceptionKind::NothingToConvert);
  for (RendererId video : videoRenderers) CTV_CHECK_RESULT(graph->DropBranch(video));
  for (RendererId audio : audioRenderers) CheckAudioOrRaise(*graph, audio, request_);
  for (RendererId audio : audioRenderers) {
    MediaType connectionType;
    CTV_CHECK_RESULT(graph->AudioConnectionType(audio, request_, connectionType));
    const auto shape = ReadPcmShape(connectionType);
    if (!shape) CTV_RAISE_KIND(ExceptionKind::AudioUnsupported, "the loudness meter can't read this audio");
    auto meter = std::make_shared<LoudnessMeter>(*shape, peak_);
    // Whole seconds and the rest are scaled apart to keep the products small: 15000000 at 44100 Hz
    // gives 44100 + 22050 = frame 66150.
    const auto frameAt = [rate = shape->sampleRate](std::int64_t time) {
      return static_cast<std::uint64_t>(time / 10'000'000 * rate + time % 10'000'000 * rate / 10'000'000);
    };
    meter->CountOnly(frameAt(countFrom_), countUntil_ == -1 ? UINT64_MAX : frameAt(countUntil_));
    auto sink = std::make_shared<MeterSink>(meter, request_);
    // With several audio streams, the last one's sink is kept for the position.
    currentSink_ = sink;
    meters_.push_back(std::move(meter));
    CTV_CHECK_RESULT(graph->ReplaceRenderer(audio, std::move(sink)));
  }
}

std::int64_t LoudnessScan::CurrentPosition() {
  if (const auto sink = currentSink_.lock()) {
    const auto position = static_cast<std::int64_t>(sink->LastSampleTime() * 10'000'000.0);
    // A position of -1 counts as none, and the base class answers instead.
    if (position != -1) return position;
  }
  return Converter::CurrentPosition();
}

}  // namespace quorvane
