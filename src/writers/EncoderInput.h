#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/FFmpegHandles.h"
#include "media/PcmShape.h"
#include "writers/WriterCodes.h"

namespace quorvane {

// Turns the source's interleaved PCM into the samples an opened encoder takes (its sample
// format, rate and channel layout) and queues them until the encoder's frames are full.
class EncoderInput {
 public:
  // Sets up the conversion from `input` to what `encoder` takes, with room for `frameSize`
  // samples at a time.
  WriterStatus Open(const PcmShape& input, AVCodecContext& encoder, int frameSize);
  // Converts whole frames of source PCM (none: the converter's tail) into the queue.
  WriterStatus Convert(const std::uint8_t* bytes, int frames);
  // Converts as Convert does, but leaves the samples in Converted() instead of queueing them,
  // for a caller that keeps them itself. Interleaved samples only.
  WriterStatus ConvertUnqueued(const std::uint8_t* bytes, int frames);
  // The samples the last ConvertUnqueued made, until the next call.
  const std::uint8_t* Converted() const { return converted_.data(); }
  std::size_t ConvertedFrames() const { return convertedFrames_; }
  // Why the last failure happened, in words; empty when there are none to give.
  const std::string& Problem() const { return problem_; }
  AVAudioFifo* Queue() const { return queue_.get(); }
  void Release();

 private:
  WriterStatus Failure(WriterStatus result, const std::string& what, int error);

  PcmShape input_;
  AVSampleFormat sampleFormat_ = AV_SAMPLE_FMT_NONE;
  int channels_ = 0;
  ResamplerPtr converter_;
  AudioFifoPtr queue_;
  std::vector<std::int32_t> widened_;  // 24-bit samples moved to the top of 32 bits
  std::vector<std::uint8_t> converted_;
  std::vector<std::uint8_t*> convertedPlanes_;
  std::size_t convertedFrames_ = 0;
  std::string problem_;
};

}  // namespace quorvane
