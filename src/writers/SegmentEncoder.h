#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/FFmpegHandles.h"
#include "media/PcmShape.h"
#include "writers/EncodedFormat.h"
#include "writers/WriterCodes.h"

namespace quorvane {

// A stretch of a stream's samples, as the encoder takes them (interleaved), for an encoder of
// its own: the first `prerollFrames` sample frames only settle the encoder and what it makes
// of them is dropped; the rest are kept, and the last segment holds all that is left.
struct EncoderSegment {
  std::size_t index = 0;
  std::vector<std::uint8_t> samples;
  std::size_t sampleFrames = 0;
  std::size_t prerollFrames = 0;
  std::int64_t firstSample = 0;  // the stream's sample frame that starts `samples`
  bool last = false;
  // An encoder opened at the stream's settings, for a reusable format: the instance that takes
  // the segment keeps it instead of setting up one of its own.
  CodecContextPtr encoder;
};

// A segment's packets as the encoder made them, in order, each with the time stamp the
// stream's one encoder gives it.
struct EncodedPackets {
  WriterStatus result = WriterStatus::Ok;
  std::string problem;  // in words, for a failure the encoder explained
  std::vector<PacketPtr> packets;
  // Of the last segment: the packet without data the encoder ends the stream with, for the
  // side data the stream's writer completes for the whole stream; none when it has none.
  PacketPtr streamEnd;
};

// Encodes segments of one stream, each with an encoder set up as the serial writer sets up its
// one: a fresh one, or, for a format whose frames carry nothing over to the next (no delay, no
// state), one an instance keeps from segment to segment, which spares setting up each time.
// Samples are given their time in the whole stream, so each packet carries the time stamp the
// stream's one encoder would give it. Packets before the kept samples (less the encoder's
// delay) are dropped, and but for the last segment so are those past them, which the next
// segment's encoder makes whole. The encoder reads the samples in the segment's own buffer.
class SegmentEncoder {
 public:
  // `encoderFlags`: the flags the stream's own encoder was opened with.
  SegmentEncoder(EncodedFormat format, const PcmShape& input, int encoderFlags, bool reusable);
  // `kept`: the encoder the calling instance keeps, for a reusable format; set up when empty.
  EncodedPackets Encode(const EncoderSegment& segment, CodecContextPtr& kept) const;

 private:
  EncodedFormat format_;
  PcmShape input_;
  int encoderFlags_;
  bool reusable_;
};

}  // namespace quorvane
