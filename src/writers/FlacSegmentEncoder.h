#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/PcmShape.h"
#include "writers/EncodedFormat.h"
#include "writers/WriterCodes.h"

namespace quorvane {

// A stretch of whole FLAC blocks (the last segment: what is left) in the samples the encoder
// takes, interleaved.
struct FlacSegment {
  std::size_t index = 0;
  std::vector<std::uint8_t> samples;
  std::size_t sampleFrames = 0;
  std::uint64_t firstFrameNumber = 0;
};

struct EncodedFlacSegment {
  WriterStatus result = WriterStatus::Ok;
  std::string problem;  // in words, for a failure the encoder explained
  std::vector<std::uint8_t> frames;  // numbered for their place in the stream, back to back
  std::vector<std::size_t> frameBytes;
  std::vector<std::int64_t> frameSamples;
};

// Encodes segments of one stream, each with its own FLAC encoder set up as the serial writer
// sets up its one. FLAC frames depend on their own block only, so the frames equal the serial
// encoder's but for their numbers, which are set for the segment's place.
class FlacSegmentEncoder {
 public:
  // `encoderFlags`: the flags the stream's own encoder was opened with.
  FlacSegmentEncoder(EncodedFormat format, const PcmShape& input, int encoderFlags);
  EncodedFlacSegment Encode(const FlacSegment& segment) const;

 private:
  EncodedFormat format_;
  PcmShape input_;
  int encoderFlags_;
};

}  // namespace quorvane
