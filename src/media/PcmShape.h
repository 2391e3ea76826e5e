#pragma once
#include <optional>

#include "media/FFmpegHandles.h"
#include "media/MediaType.h"

namespace quorvane {

// Interleaved PCM as a media type describes it, in FFmpeg's terms. Packed 24-bit samples have
// no FFmpeg sample format: they travel as 32-bit samples with the 24 bits at the top.
struct PcmShape {
  AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
  bool packed24 = false;
  int bitsPerSample = 0;
  bool isFloat = false;
  int sampleRate = 0;
  int bytesPerFrame = 0;
  // The speaker positions the format block names, or the usual ones for the channel count.
  AVChannelLayout layout{};

  PcmShape() = default;
  PcmShape(const PcmShape& other);
  PcmShape& operator=(const PcmShape& other);
  ~PcmShape();
  int Channels() const { return layout.nb_channels; }
};

// The shape of a PCM type (8-bit unsigned, 16/24/32-bit signed, 32/64-bit float; plain or
// extensible); empty for anything else.
std::optional<PcmShape> ReadPcmShape(const MediaType& type);

}  // namespace quorvane
