#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/MediaSeeking.h"
#include "engine/MediaSinks.h"
#include "engine/converters/AsfMuxer.h"
#include "engine/converters/AsfWriteState.h"
#include "engine/converters/WmProfile.h"

namespace quorvane {

// One input of the writer: a stream of its profile and the kind of media it takes.
struct AsfInputPin {
  std::uint16_t streamNumber;
  WmStreamType majorType;
};

// Writes an ASF file with a Windows Media profile. Configuring a profile gives the writer one
// input per profile stream; connecting the first input creates the file and writes its
// header, and the file is finished (encoders drained, trailer written, file closed) when the
// last connected input is released. Its seeking stands in for the graph's: duration and
// range pass through to the graph it joined, and its position is the time of what has
// reached its inputs, never ahead of the graph's own.
class AsfWriter : public MediaSeeking {
 public:
  AsfWriter();

  void JoinGraph(std::weak_ptr<MediaSeeking> graph);
  HRESULT SetFileName(const std::string& path);
  // The output to write into, owned and published by the caller; without one the writer
  // makes the named file itself.
  void UseOutputFile(std::shared_ptr<OutputFile> file) { outputFile_ = std::move(file); }
  HRESULT ConfigureFilterUsingProfile(const WmProfile& profile);
  // A copy of the configured profile, which the caller may change and configure again.
  HRESULT GetCurrentProfile(std::shared_ptr<WmProfile>& profile) const;

  // The inputs in the profile's stream order.
  std::vector<AsfInputPin> InputPins() const;
  HRESULT ConnectAudioInput(std::uint16_t streamNumber, std::shared_ptr<AudioSink>& input);
  HRESULT ConnectVideoInput(std::uint16_t streamNumber, std::shared_ptr<VideoSink>& input);

  // The first failure of the file: its creation, a write, the trailer or the close.
  HRESULT WriteResult() const { return state_->failure.First(); }
  // Its cause in words, when known.
  std::string WriteProblem() const { return state_->failure.Problem(); }

  bool CanGetDuration() const override;
  HRESULT GetDuration(std::int64_t& duration) const override;
  HRESULT GetCurrentPosition(std::int64_t& position) const override;
  HRESULT SetPositions(std::int64_t start, std::int64_t stop) override;

 private:
  // The configured stream of that number and kind, not yet connected.
  HRESULT FreeInput(std::uint16_t streamNumber, WmStreamType type, WmStreamConfig& config) const;
  // The open file, created at the first connection.
  HRESULT File(std::shared_ptr<AsfMuxer>& muxer);

  std::string fileName_;
  std::shared_ptr<OutputFile> outputFile_;
  std::optional<WmProfile> profile_;
  std::weak_ptr<MediaSeeking> graph_;
  std::weak_ptr<AsfMuxer> muxer_;
  bool fileStarted_ = false;
  std::int64_t runStart_ = 0;
  std::vector<std::uint16_t> connected_;
  std::shared_ptr<AsfWriteState> state_;
};

}  // namespace quorvane
