#pragma once
#include <cstdint>
#include <memory>

#include "engine/MediaSinks.h"
#include "engine/converters/AsfMuxer.h"

namespace quorvane {

// The ASF writer's audio input: takes 16-bit PCM at the profile stream's rate and channel
// count, cuts it into the encoder's frames as planar float and hands them to the file.
// Timestamps count samples from the first buffer, placed relative to the run's start.
class AsfAudioInput : public AudioSink {
 public:
  AsfAudioInput(std::shared_ptr<AsfMuxer> muxer, std::uint16_t streamNumber, std::int64_t runStart,
                std::shared_ptr<AsfWriteState> state);
  // Hands the last, partial frame to the encoder; the file closes when its last input goes.
  ~AsfAudioInput() override;

  AudioRequest RequestedFormat() const override;
  HRESULT BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) override;

 private:
  HRESULT StartFrame();
  HRESULT SendFrame();

  std::shared_ptr<AsfMuxer> muxer_;
  std::uint16_t streamNumber_;
  std::int64_t runStart_;  // 100-ns media time that becomes time 0 of the file
  std::shared_ptr<AsfWriteState> state_;
  int sampleRate_;
  int channels_;
  int frameSize_;
  FramePtr frame_;
  int filled_ = 0;
  std::int64_t nextPts_ = -1;  // in samples; -1 until the first buffer
};

}  // namespace quorvane
