#pragma once
#include <optional>

#include "writers/FlacStreamInfo.h"
#include "writers/ParallelEncodedWriter.h"

namespace quorvane {

// Writes the FLAC file EncodedAudioWriter writes, in parallel segments of whole blocks. FLAC
// frames depend on their own block only, so no segment needs a pre-roll and each instance keeps
// its encoder from one segment to the next (setting one up costs megabytes): each frame is
// numbered for its place in the stream, and the STREAMINFO (smallest and largest frames,
// length, checksum of every sample) is made for the whole stream at Close.
class ParallelFlacWriter : public ParallelEncodedWriter {
 public:
  ParallelFlacWriter(EncodedFormat format, unsigned instances);
  ~ParallelFlacWriter() override;

  // Whether this writer makes `format`: FLAC, with a single encoder set-up.
  static bool Suits(const EncodedFormat& format);

  WriterStatus Open(const MediaType& type) override;

 protected:
  EncodedPackets EncodeSegment(const SegmentEncoder& encoder, const EncoderSegment& segment,
                               CodecContextPtr& kept) const override;
  void SawSamples(const std::uint8_t* samples, std::size_t count) override;
  void SawPacket(std::size_t bytes) override;
  WriterStatus FinishStream() override;

 private:
  std::int64_t blockSize_ = 0;
  std::optional<FlacStreamInfo> streamInfo_;
};

}  // namespace quorvane
