/*
 * Builds the leading Info frame of an MP3 stream from totals gathered while its frames go by.
 * AddFrame keeps each frame's size, the byte sum and a running checksum. Build then patches these
 * into a copy of an encoder's own Info frame, at fixed distances from its mark. The header parser
 * Mp3FrameLength stands apart and keeps no state.
 */
#include "writers/Mp3InfoFrame.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quorvane {
namespace {

constexpr std::size_t kTocEntries = 100;
// Field offsets from the "Xing"/"Info" mark, and from the LAME version string that follows
// the Xing header's quality field.
constexpr std::size_t kFramesField = 8;
constexpr std::size_t kBytesField = 12;
constexpr std::size_t kTocField = 16;
// The 100 table entries and the 4-byte quality field lie between: 16 + 100 + 4 = 120 bytes after
// the mark.
constexpr std::size_t kLameField = kTocField + kTocEntries + 4;
constexpr std::size_t kDelayPaddingField = 21;
constexpr std::size_t kMusicLengthField = 28;
constexpr std::size_t kMusicCrcField = 32;
constexpr std::size_t kTagCrcField = 34;
constexpr std::size_t kLameHeaderBytes = 36;
// The mark sits after the frame header and side information: at most 4 + 32 bytes in.
constexpr std::size_t kLatestMark = 36;

// Entry n is the checksum of the single byte n, so UpdateCrc16 can take a byte per step instead of
// a bit. 0xA001 is 0x8005 with its bits reversed, as the shift runs to the right; entry 1 comes
// out as 0xC0C1.
std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (std::uint32_t value = 0; value < table.size(); ++value) {
    std::uint32_t crc = value;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
    table[value] = static_cast<std::uint16_t>(crc);
  }
  return table;
}

// Writes the low `bytes` bytes, most significant first, and drops anything above them: 0x1234 in
// four bytes is 00 00 12 34.
void PutBigEndian(std::uint8_t* destination, std::uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) destination[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

// Starts after the 4-byte frame header. With no mark it returns the frame's size, which makes the
// size check in Build fail.
std::size_t FindMark(const std::vector<std::uint8_t>& frame) {
  for (std::size_t at = 4; at <= kLatestMark && at + 4 <= frame.size(); ++at) {
    if (std::memcmp(&frame[at], "Xing", 4) == 0 || std::memcmp(&frame[at], "Info", 4) == 0) return at;
  }
  return frame.size();
}

}  // namespace

// The result can be passed back in as `crc`, so a stream can be summed piece by piece, as AddFrame
// does.
std::uint16_t UpdateCrc16(std::uint16_t crc, const std::uint8_t* bytes, std::size_t size) {
  static const std::array<std::uint16_t, 256> table = MakeCrcTable();
  for (std::size_t i = 0; i < size; ++i) crc = static_cast<std::uint16_t>((crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFF]);
  return crc;
}

std::size_t Mp3FrameLength(const std::uint8_t* header) {
  static constexpr std::array<std::array<int, 16>, 2> kBitrates = {{
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},         // MPEG-2 and 2.5
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1
  }};
  static constexpr std::array<std::array<int, 3>, 4> kRates = {{
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}}};
  // Needs all eleven sync bits and the layer bits 01, which stand for Layer III.
  if (header[0] != 0xFF || (header[1] & 0xE0) != 0xE0 || ((header[1] >> 1) & 3) != 1) return 0;
  const int version = (header[1] >> 3) & 3;  // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
  const int bitrateIndex = header[2] >> 4;
  const int rateIndex = (header[2] >> 2) & 3;
  if (version == 1 || rateIndex == 3) return 0;
  const int bitrate = kBitrates[version == 3 ? 1 : 0][static_cast<std::size_t>(bitrateIndex)];
  const int rate = kRates[static_cast<std::size_t>(version)][static_cast<std::size_t>(rateIndex)];
  // Catches bitrate index 0 (free format), whose length the header doesn't tell, and the invalid
  // index 15.
  if (bitrate == 0) return 0;
  const int samplesPerFrame = version == 3 ? 1152 : 576;
  const int padding = (header[2] >> 1) & 1;
  // The integer division rounds down, as the format does. Header FF FB 90 00 is MPEG-1, 128
  // kbit/s, 44100 Hz: 144 * 128000 / 44100 gives 417 bytes, or 418 with the padding bit set.
  return static_cast<std::size_t>(samplesPerFrame / 8 * bitrate * 1000 / rate + padding);
}

void Mp3InfoFrame::AddFrame(const std::uint8_t* frame, std::size_t size) {
  // Sixteen bits are enough for a size Mp3FrameLength can return, at most 1441. Frames must be
  // added in stream order, since both the seek table and the checksum depend on it.
  frameSizes_.push_back(static_cast<std::uint16_t>(size));
  audioBytes_ += size;
  musicCrc_ = UpdateCrc16(musicCrc_, frame, size);
}

std::vector<std::uint8_t> Mp3InfoFrame::Build(std::vector<std::uint8_t> infoTemplate, int encoderDelay,
                                              int padding) const {
  const std::size_t mark = FindMark(infoTemplate);
  const std::size_t lame = mark + kLameField;
  if (lame + kLameHeaderBytes > infoTemplate.size()) return {};
  std::uint8_t* const frame = infoTemplate.data();
  // The byte count includes the Info frame, while the frame count written next leaves it out.
  const std::uint64_t streamBytes = audioBytes_ + infoTemplate.size();
  PutBigEndian(frame + mark + kFramesField, frameSizes_.size(), 4);
  PutBigEndian(frame + mark + kBytesField, streamBytes, 4);

  // Entry i: where the audio i % of the way through starts, in 256ths of the audio bytes.
  std::uint64_t offset = 0;
  std::size_t frameIndex = 0;
  // `offset` and `frameIndex` carry over from entry to entry, so the sizes are walked once. With
  // 200 frames of 400 bytes, entry 50 targets frame 100: 256 * 40000 / 80000 = 128. Without frames
  // every entry is 0.
  for (std::size_t entry = 0; entry < kTocEntries; ++entry) {
    const std::size_t target = entry * frameSizes_.size() / kTocEntries;
    for (; frameIndex < target; ++frameIndex) offset += frameSizes_[frameIndex];
    const std::uint64_t point = audioBytes_ > 0 ? 256 * offset / audioBytes_ : 0;
    frame[mark + kTocField + entry] = static_cast<std::uint8_t>(std::min<std::uint64_t>(point, 255));
  }

  std::uint8_t* const delayPadding = frame + lame + kDelayPaddingField;
  // Two 12-bit numbers share three bytes, so each must be below 4096. Delay 576 (0x240) and
  // padding 1000 (0x3E8) become 24 03 E8.
  delayPadding[0] = static_cast<std::uint8_t>(encoderDelay >> 4);
  delayPadding[1] = static_cast<std::uint8_t>(((encoderDelay & 0x0F) << 4) | ((padding >> 8) & 0x0F));
  delayPadding[2] = static_cast<std::uint8_t>(padding);
  PutBigEndian(frame + lame + kMusicLengthField, streamBytes, 4);
  PutBigEndian(frame + lame + kMusicCrcField, musicCrc_, 2);
  // This must come last: the checksum covers the frame from its first byte up to this field, so a
  // later change to any field before it would make it wrong.
  PutBigEndian(frame + lame + kTagCrcField, UpdateCrc16(0, frame, lame + kTagCrcField), 2);
  return infoTemplate;
}

}  // namespace quorvane
