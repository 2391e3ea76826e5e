#pragma once
#include <cstdint>
#include <memory>

#include "engine/MediaSinks.h"
#include "engine/converters/AsfMuxer.h"

namespace quorvane {

// The ASF writer's video input: takes pictures already scaled to the profile stream's size
// and encodes them at its frame rate. A picture that falls on a frame slot already taken is
// dropped, so a faster source is thinned to the profile's rate; a key frame is forced when
// the profile's longest key frame spacing has passed.
class AsfVideoInput : public VideoSink {
 public:
  AsfVideoInput(std::shared_ptr<AsfMuxer> muxer, std::uint16_t streamNumber, std::int64_t runStart,
                std::int64_t maxKeyFrameSpacing, std::shared_ptr<AsfWriteState> state);

  VideoRequest RequestedFormat() const override;
  HRESULT FrameCB(double sampleTimeSeconds, const AVFrame& frame) override;

 private:
  std::shared_ptr<AsfMuxer> muxer_;
  std::uint16_t streamNumber_;
  std::int64_t runStart_;  // 100-ns media time that becomes time 0 of the file
  std::shared_ptr<AsfWriteState> state_;
  VideoRequest request_;
  AVRational timeBase_;
  std::int64_t framesBetweenKeys_ = 0;  // 0: the encoder decides
  FramePtr frame_;
  std::int64_t lastPts_ = -1;
  std::int64_t lastKeyPts_ = -1;
};

}  // namespace quorvane
