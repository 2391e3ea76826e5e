#pragma once
#include "media/MediaType.h"
#include "writers/ParallelEncodedWriter.h"

namespace quorvane {

// Writes the Opus file EncodedAudioWriter writes, in parallel segments of whole 20 ms frames.
// Each segment's encoder starts `kPrerollFrames` frames early on the samples before it, so
// that its band energies, pitch filter and bitrate control have settled, and those packets
// are dropped; every kept packet has the time stamp (and so the granule position) the stream's
// one encoder gives it, and the pre-skip is the encoder's, so the length and the trim at each
// end are as from one encoder.
class ParallelOpusWriter : public ParallelEncodedWriter {
 public:
  // Measured with the seam tests: without pre-roll every joint is worse than the serial
  // encoding; 4 frames leave transients over 1 dB below it, 8 suffice at 44.1 and 48 kHz, and
  // sources of 8 and 16 kHz, whose narrow band the encoder has to detect, need 32 (640 ms,
  // about 8 % more encoding than one encoder does).
  static constexpr std::size_t kPrerollFrames = 32;

  // `prerollFrames`: other than kPrerollFrames only to measure what the pre-roll does.
  ParallelOpusWriter(EncodedFormat format, unsigned instances, std::size_t prerollFrames = kPrerollFrames);
  ~ParallelOpusWriter() override;

  // Whether this writer makes `format` from `type`: Opus, with a single encoder set-up, of one
  // or two channels. The surround encoder's analysis takes seconds to settle after a joint,
  // longer than a pre-roll can pay for, so more channels keep the serial writer.
  static bool Suits(const EncodedFormat& format, const MediaType& type);
};

}  // namespace quorvane
