#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane {

// Which record the format block holds.
enum class FormatType { None, WaveFormatEx, VideoInfo };

// The type of a connection: a format-type tag and the format block's bytes, which for audio
// are laid out exactly as WAVEFORMATEX or WAVEFORMATEXTENSIBLE (little-endian).
struct MediaType {
  FormatType formatType = FormatType::None;
  std::vector<std::uint8_t> format;
};

constexpr std::uint16_t WAVE_FORMAT_PCM = 0x0001;
constexpr std::uint16_t WAVE_FORMAT_IEEE_FLOAT = 0x0003;
constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// The fixed 18 bytes that start every audio format block.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t cbSize = 0;
};

// Reads the WAVEFORMATEX head of an audio type; empty for other types or short blocks.
std::optional<WaveFormat> ReadWaveFormat(const MediaType& type);

// The PCM sample layouts a sink can receive.
enum class PcmEncoding { UnsignedInt, SignedInt, Float };

// How the samples of a PCM type are coded: by its tag, or by the sub-format of an extensible
// block; 8-bit integer PCM is unsigned. Empty for other types.
std::optional<PcmEncoding> ReadPcmEncoding(const MediaType& type);

// Builds the format block Windows would use for interleaved PCM: WAVEFORMATEX for up to two
// channels of 8 or 16 bits, WAVEFORMATEXTENSIBLE (40 bytes) for more channels or more bits.
MediaType MakePcmMediaType(PcmEncoding encoding, int bitsPerSample, int channels, int sampleRate,
                           std::uint32_t channelMask);

}  // namespace quorvane
