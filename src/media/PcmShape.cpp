/*
 * Translates a media type's PCM format block into FFmpeg's sample format, rate and channel layout.
 * ReadPcmShape checks the block step by step and gives nothing as soon as a value is missing or
 * unsupported. The copy operations and the destructor are written out because an AVChannelLayout
 * can own heap memory, which a memberwise copy would share and free twice.
 */
#include "media/PcmShape.h"

#include <bitset>

namespace quorvane {
namespace {

constexpr std::size_t kExtensibleBytes = 40;
constexpr std::size_t kChannelMaskOffset = 20;

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::optional<AVSampleFormat> SampleFormatOf(bool isFloat, int bits) {
  if (isFloat) {
    if (bits == 32) return AV_SAMPLE_FMT_FLT;
    if (bits == 64) return AV_SAMPLE_FMT_DBL;
    return std::nullopt;
  }
  switch (bits) {
    case 8:
      return AV_SAMPLE_FMT_U8;
    case 16:
      return AV_SAMPLE_FMT_S16;
    case 24:
    // 24-bit samples share the 32-bit format; packed24 is what tells the two apart later.
    case 32:
      return AV_SAMPLE_FMT_S32;
    default:
      return std::nullopt;
  }
}

}  // namespace

PcmShape::PcmShape(const PcmShape& other)
    : sampleFormat(other.sampleFormat),
      packed24(other.packed24),
      bitsPerSample(other.bitsPerSample),
      isFloat(other.isFloat),
      sampleRate(other.sampleRate),
      bytesPerFrame(other.bytesPerFrame) {
  av_channel_layout_copy(&layout, &other.layout);
}

PcmShape& PcmShape::operator=(const PcmShape& other) {
  // Without this check a self-assignment would reset the very layout it is about to copy.
  if (this == &other) return *this;
  sampleFormat = other.sampleFormat;
  packed24 = other.packed24;
  bitsPerSample = other.bitsPerSample;
  isFloat = other.isFloat;
  sampleRate = other.sampleRate;
  bytesPerFrame = other.bytesPerFrame;
  av_channel_layout_uninit(&layout);
  av_channel_layout_copy(&layout, &other.layout);
  return *this;
}

PcmShape::~PcmShape() { av_channel_layout_uninit(&layout); }

std::optional<PcmShape> ReadPcmShape(const MediaType& type) {
  const auto wave = ReadWaveFormat(type);
  const auto encoding = ReadPcmEncoding(type);
  if (!wave || !encoding || wave->channels == 0 || wave->samplesPerSec == 0) return std::nullopt;
  // Stays 0 for a plain format block, which leads to the default layout for the channel count.
  std::uint32_t mask = 0;
  if (wave->formatTag == WAVE_FORMAT_EXTENSIBLE) {
    // The size must be checked before the mask is read from inside the block.
    if (type.format.size() < kExtensibleBytes) return std::nullopt;
    mask = ReadU32(type.format.data() + kChannelMaskOffset);
  }

  PcmShape shape;
  shape.isFloat = *encoding == PcmEncoding::Float;
  shape.bitsPerSample = wave->bitsPerSample;
  const auto sampleFormat = SampleFormatOf(shape.isFloat, shape.bitsPerSample);
  if (!sampleFormat) return std::nullopt;
  shape.sampleFormat = *sampleFormat;
  shape.packed24 = !shape.isFloat && shape.bitsPerSample == 24;
  shape.sampleRate = static_cast<int>(wave->samplesPerSec);
  shape.bytesPerFrame = wave->channels * shape.bitsPerSample / 8;
  // Only tightly packed frames pass: 24-bit stereo gives 2 * 24 / 8 = 6 bytes, so a block
  // alignment of 8, with each sample padded to 32 bits, is refused.
  if (wave->blockAlign != shape.bytesPerFrame) return std::nullopt;
  // A mask that names as many speakers as there are channels places them; any other is ignored.
  if (mask != 0 && std::bitset<32>(mask).count() == wave->channels)
    av_channel_layout_from_mask(&shape.layout, mask);
  else
    av_channel_layout_default(&shape.layout, wave->channels);
  return shape;
}

}  // namespace quorvane
