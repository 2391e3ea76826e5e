/*
 * Converts between PCM parameters and the little-endian bytes of a wave format block.
 * MakePcmMediaType appends the fields in a fixed order and ReadWaveFormat picks them out again at
 * the matching offsets, so the two must change together. ReadPcmEncoding starts from that parsed
 * head and turns to the sub-format only when the tag is the extensible one.
 */
#include "media/MediaType.h"

#include <algorithm>
#include <array>

namespace quorvane {
namespace {

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Only the low 16 bits of v are kept.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFFu);
  PutU16(out, v >> 16);
}

// KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT differ only in their first byte.
std::array<std::uint8_t, 16> SubFormatGuid(std::uint16_t tag) {
  return {static_cast<std::uint8_t>(tag), 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
          0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
}

}  // namespace

std::optional<WaveFormat> ReadWaveFormat(const MediaType& type) {
  if (type.formatType != FormatType::WaveFormatEx || type.format.size() < 16) return std::nullopt;
  const std::uint8_t* p = type.format.data();
  WaveFormat wf;
  wf.formatTag = ReadU16(p);
  wf.channels = ReadU16(p + 2);
  wf.samplesPerSec = ReadU32(p + 4);
  wf.avgBytesPerSec = ReadU32(p + 8);
  wf.blockAlign = ReadU16(p + 12);
  wf.bitsPerSample = ReadU16(p + 14);
  // The 16 bytes required above end with bitsPerSample, so a block without cbSize is accepted and
  // reads as 0.
  wf.cbSize = type.format.size() >= 18 ? ReadU16(p + 16) : 0;
  return wf;
}

std::optional<PcmEncoding> ReadPcmEncoding(const MediaType& type) {
  const auto wave = ReadWaveFormat(type);
  if (!wave) return std::nullopt;
  std::uint16_t tag = wave->formatTag;
  if (tag == WAVE_FORMAT_EXTENSIBLE) {
    constexpr std::size_t kSubFormatAt = 24;
    const auto guid = SubFormatGuid(type.format.size() >= kSubFormatAt + 16 ? type.format[kSubFormatAt] : 0);
    if (wave->cbSize < 22 || !std::equal(guid.begin(), guid.end(), type.format.begin() + kSubFormatAt)) return std::nullopt;
    // The GUID was built around this same byte, so the comparison settles the other 15, and the
    // byte goes on as the plain tag: 3 gives Float below.
    tag = guid[0];
  }
  if (tag == WAVE_FORMAT_IEEE_FLOAT) return PcmEncoding::Float;
  if (tag != WAVE_FORMAT_PCM) return std::nullopt;
  return wave->bitsPerSample == 8 ? PcmEncoding::UnsignedInt : PcmEncoding::SignedInt;
}

MediaType MakePcmMediaType(PcmEncoding encoding, int bitsPerSample, int channels, int sampleRate,
                           std::uint32_t channelMask) {
  const auto bits = static_cast<std::uint32_t>(bitsPerSample);
  // Bytes for one sample of every channel: 6 channels of 24 bits give 6 * 24 / 8 = 18.
  const auto blockAlign = static_cast<std::uint32_t>(channels) * bits / 8;
  // Stereo at 16 bits stays plain, and its channelMask is dropped; stereo at 24 bits is
  // extensible.
  const bool extensible = channels > 2 || bitsPerSample > 16;
  const std::uint16_t plainTag = encoding == PcmEncoding::Float ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;

  MediaType type;
  type.formatType = FormatType::WaveFormatEx;
  auto& out = type.format;
  PutU16(out, extensible ? WAVE_FORMAT_EXTENSIBLE : plainTag);
  PutU16(out, static_cast<std::uint32_t>(channels));
  PutU32(out, static_cast<std::uint32_t>(sampleRate));
  PutU32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, bits);
  // Counts the bytes that follow this field: 2 for valid bits, 4 for the mask and 16 for the GUID
  // make 22.
  PutU16(out, extensible ? 22 : 0);
  if (extensible) {
    PutU16(out, bits);  // valid bits per sample
    PutU32(out, channelMask);
    // The head's tag says only "extensible", so integer or float is recorded here.
    const auto guid = SubFormatGuid(plainTag);
    out.insert(out.end(), guid.begin(), guid.end());
  }
  return type;
}

}  // namespace quorvane
