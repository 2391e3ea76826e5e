#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/MediaType.h"
#include "writers/LameEncoderSetup.h"
#include "writers/Mp3EncoderSettings.h"
#include "writers/WriterCodes.h"

namespace quorvane {

// One stretch of a stream's PCM for a fresh encoder: its first `prerollFrames` frames of
// input only settle the encoder and their MP3 frames are dropped; the frames after them are
// kept, `keptFrames` of them, or all up to the end of the stream for the last segment.
struct Mp3Segment {
  std::size_t index = 0;
  std::vector<std::uint8_t> pcm;  // interleaved samples of the stream's type, whole sample frames
  std::size_t prerollFrames = 0;
  std::size_t keptFrames = 0;
  bool last = false;
};

struct EncodedSegment {
  WriterStatus result = WriterStatus::Ok;
  std::vector<std::uint8_t> frames;  // the kept MP3 frames, back to back
  // Of the first segment, for variable bitrate: the encoder's placeholder frame, which
  // starts the file, and its Info frame for the segment, a template for the whole stream's.
  std::vector<std::uint8_t> placeholder;
  std::vector<std::uint8_t> infoTemplate;
};

// Encodes segments of one stream, each with its own LAME instance configured as the serial
// writer configures its one. Because a frame's input starts at a multiple of the frame size,
// an encoder started that many samples into the stream produces the same frame grid.
class Mp3SegmentEncoder {
 public:
  Mp3SegmentEncoder(const Mp3EncoderSettings& settings, const WaveFormat& input, LameSamples samples,
                    std::int32_t outputRate);
  EncodedSegment Encode(const Mp3Segment& segment) const;

 private:
  Mp3EncoderSettings settings_;
  WaveFormat input_;
  LameSamples samples_;
  std::int32_t outputRate_;
};

}  // namespace quorvane
