/*
 * Sets up one ASF file and answers the graph's seeking questions for it. A file name and a profile
 * come first; the first connected input then opens the file, and later inputs join it. The inputs
 * own the muxer while the writer keeps only a weak pointer, so releasing the last input finishes
 * the file. Progress and failures come back through the shared state, which the writer can still
 * read after that.
 */
#include "engine/converters/AsfWriter.h"

#include <algorithm>

#include "engine/converters/AsfAudioInput.h"
#include "engine/converters/AsfVideoInput.h"
#include "engine/converters/WmConstants.h"

namespace quorvane {
namespace {
constexpr HRESULT VFW_E_ALREADY_CONNECTED = static_cast<HRESULT>(0x80040204u);
}

AsfWriter::AsfWriter() : state_(std::make_shared<AsfWriteState>()) {}

void AsfWriter::JoinGraph(std::weak_ptr<MediaSeeking> graph) { graph_ = std::move(graph); }

HRESULT AsfWriter::SetFileName(const std::string& path) {
  if (path.empty()) return E_INVALIDARG;
  if (fileStarted_) return VFW_E_WRONG_STATE;
  fileName_ = path;
  return S_OK;
}

HRESULT AsfWriter::ConfigureFilterUsingProfile(const WmProfile& profile) {
  if (fileStarted_) return VFW_E_WRONG_STATE;
  if (profile.GetStreamCount() == 0) return E_INVALIDARG;
  profile_ = profile;
  return S_OK;
}

HRESULT AsfWriter::GetCurrentProfile(std::shared_ptr<WmProfile>& profile) const {
  profile.reset();
  if (!profile_) return E_FAIL;
  profile = std::make_shared<WmProfile>(*profile_);
  return S_OK;
}

std::vector<AsfInputPin> AsfWriter::InputPins() const {
  std::vector<AsfInputPin> pins;
  if (!profile_) return pins;
  for (const auto& stream : profile_->Streams()) pins.push_back({stream.streamNumber, stream.type});
  return pins;
}

HRESULT AsfWriter::FreeInput(std::uint16_t streamNumber, WmStreamType type, WmStreamConfig& config) const {
  if (!profile_ || Failed(profile_->GetStreamByNumber(streamNumber, config)) || config.type != type)
    return E_INVALIDARG;
  // Numbers are not removed from connected_, so a stream stays taken even after its input is
  // released.
  if (std::find(connected_.begin(), connected_.end(), streamNumber) != connected_.end())
    return VFW_E_ALREADY_CONNECTED;
  return S_OK;
}

HRESULT AsfWriter::File(std::shared_ptr<AsfMuxer>& muxer) {
  muxer = muxer_.lock();
  // Holds while at least one input lives. Releasing the first input before connecting the second
  // therefore leaves the second with VFW_E_WRONG_STATE.
  if (muxer) return S_OK;
  // Once written and closed, a file is not opened again.
  if (fileStarted_ || fileName_.empty()) return VFW_E_WRONG_STATE;
  // The graph reports the start of its run until it runs; that time becomes the file's 0.
  std::int64_t start = 0;
  // Without a graph, or when it can't tell its position, media time 0 becomes file time 0.
  if (const auto graph = graph_.lock(); !graph || Failed(graph->GetCurrentPosition(start))) start = 0;
  // Set before Open, so a failed opening is not tried again either; outputFile_ has been moved
  // away by then.
  fileStarted_ = true;
  const HRESULT opened = AsfMuxer::Open(fileName_, std::move(outputFile_), *profile_, state_, muxer);
  state_->failure.Record(opened);
  if (Failed(opened)) return opened;
  runStart_ = start;
  muxer_ = muxer;
  return S_OK;
}

HRESULT AsfWriter::ConnectAudioInput(std::uint16_t streamNumber, std::shared_ptr<AudioSink>& input) {
  WmStreamConfig config;
  std::shared_ptr<AsfMuxer> muxer;
  // FreeInput has to come before File, which dereferences profile_ without a check and would
  // create a file even for a bad stream number.
  if (const HRESULT free = FreeInput(streamNumber, WmStreamType::Audio, config); Failed(free)) return free;
  if (const HRESULT file = File(muxer); Failed(file)) return file;
  input = std::make_shared<AsfAudioInput>(std::move(muxer), streamNumber, runStart_, state_);
  connected_.push_back(streamNumber);
  return S_OK;
}

HRESULT AsfWriter::ConnectVideoInput(std::uint16_t streamNumber, std::shared_ptr<VideoSink>& input) {
  WmStreamConfig config;
  std::shared_ptr<AsfMuxer> muxer;
  if (const HRESULT free = FreeInput(streamNumber, WmStreamType::Video, config); Failed(free)) return free;
  if (const HRESULT file = File(muxer); Failed(file)) return file;
  input = std::make_shared<AsfVideoInput>(std::move(muxer), streamNumber, runStart_,
                                          config.video.maxKeyFrameSpacing, state_);
  connected_.push_back(streamNumber);
  return S_OK;
}

bool AsfWriter::CanGetDuration() const {
  const auto graph = graph_.lock();
  return graph && graph->CanGetDuration();
}

HRESULT AsfWriter::GetDuration(std::int64_t& duration) const {
  const auto graph = graph_.lock();
  return graph ? graph->GetDuration(duration) : E_FAIL;
}

HRESULT AsfWriter::SetPositions(std::int64_t start, std::int64_t stop) {
  const auto graph = graph_.lock();
  return graph ? graph->SetPositions(start, stop) : E_FAIL;
}

HRESULT AsfWriter::GetCurrentPosition(std::int64_t& position) const {
  // The furthest time an input has reached, or -1 before the first data.
  const std::int64_t written = state_->writtenUntil.load();
  std::int64_t graphPosition = 0;
  const auto graph = graph_.lock();
  const bool graphKnows = graph && !Failed(graph->GetCurrentPosition(graphPosition));
  // A graph reports its stop only once every branch got there, so the run is not cut short
  // by one input that finished first.
  if (written < 0) {
    if (!graphKnows) return E_FAIL;
    position = graphPosition;
  } else {
    // With 50000000 written and the graph at 48000000, the answer is 48000000; without a graph
    // position it is 50000000.
    position = graphKnows ? std::min(written, graphPosition) : written;
  }
  return S_OK;
}

}  // namespace quorvane
