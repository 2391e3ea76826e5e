#pragma once
#include <cstdint>
#include <type_traits>

namespace quorvane {

// The MP3 encoder options, handed to LameMp3Writer as one block (ParamMp3Settings).
struct Mp3EncoderSettings {
  // Output rate in Hz; -1 or 0 takes the input's rate, raised to a rate of the MpegRow row.
  std::int32_t TargetRate = 0;
  // For a stereo source: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono (downmixed).
  // A mono source stays mono whatever the mode.
  std::int8_t ChannelMode = 0;
  // Encoder quality, 0 (best) to 9 (fastest).
  std::int16_t Quality = 0;
  // 0 variable bitrate, 1 constant bitrate.
  std::int32_t Method = 0;
  // Sample-rate row: 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5.
  std::int32_t MpegRow = 0;
  // kbit/s: the constant bitrate, or the lowest bitrate for variable bitrate.
  std::int32_t Bitrate = 0;
  // kbit/s: the highest bitrate for variable bitrate.
  std::int32_t MaxBitrate = 0;

  // The remaining MP3 options follow, so that a block holding only the fields above leaves
  // them at these defaults.
  std::int32_t VbrQuality = 5;  // variable-bitrate quality, 0 (best) to 9
  bool ForcedMidSide = false;   // joint stereo always codes mid/side
  bool Copyright = false;       // frame header bits
  bool Original = true;
  bool Private = false;
  bool Crc = false;  // a CRC-16 after every frame header
};

static_assert(std::is_trivially_copyable_v<Mp3EncoderSettings>, "passed as a byte block");

}  // namespace quorvane
