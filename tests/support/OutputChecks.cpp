/*
 * Judges a finished output file by its structure. OutputIsValid picks the check by extension: WAV
 * sizes are compared with the real file length, MP3 data is walked frame by frame, and other files
 * are decoded by ffmpeg. The checks fail through Explain, which fills `why` and returns false in
 * one step; on success `why` is left untouched.
 */
#include "support/OutputChecks.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/TestMedia.h"

namespace quorvane::test {
namespace {

// The caller makes sure that four bytes exist at `at`. 24 08 00 00 (hex) gives 0x0824, 2084. The
// top byte is widened to unsigned first, since shifting a value of 0x80 or more by 24 would not
// fit a signed int.
std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool Explain(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// The length of the MPEG audio frame whose header starts at `at`, 0 when none starts there.
std::size_t MpegFrameLength(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  if (at + 4 > bytes.size() || bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0) return 0;
  const int version = (bytes[at + 1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const int layer = (bytes[at + 1] >> 1) & 3;    // 1: layer III
  const int bitrateIndex = bytes[at + 2] >> 4;
  const int rateIndex = (bytes[at + 2] >> 2) & 3;
  const int padding = (bytes[at + 2] >> 1) & 1;
  // Reserved field values are refused, and so is bitrate index 0 (free format), whose header does
  // not tell the frame length.
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
  static const int kMpeg1Kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int kMpeg2Kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int kMpeg1Rates[] = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  const int rate = kMpeg1Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  const int kbps = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[bitrateIndex];
  // A frame holds 1152 samples in MPEG-1 and 576 in the lower versions, hence the two factors
  // (samples / 8 * 1000). FF FB 90 00 is MPEG-1 layer III at 128 kbps and 44100 Hz: 144000 * 128 /
  // 44100 gives 417 bytes, 418 with the padding bit set.
  return static_cast<std::size_t>((mpeg1 ? 144000 : 72000) * kbps / rate + padding);
}

}  // namespace

bool WavHeaderIsHonest(const std::string& path, std::string* why) {
  const auto bytes = ReadFileBytes(path);
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
    return Explain(why, "no RIFF/WAVE header");
  // The RIFF size leaves out its own tag and size field: a file of 1044 bytes must say 1036.
  if (LittleEndian32(bytes, 4) != bytes.size() - 8)
    return Explain(why, "RIFF size " + std::to_string(LittleEndian32(bytes, 4)) + " for " +
                            std::to_string(bytes.size()) + " bytes");
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = LittleEndian32(bytes, at + 4);
    const auto tagStart = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    const std::string tag(tagStart, tagStart + 4);
    if (tag == "data") {
      if (at + 8 + size != bytes.size())
        return Explain(why, "data size " + std::to_string(size) + " but " + std::to_string(bytes.size() - at - 8) +
                                " bytes follow");
      return true;
    }
    // Chunks start at even offsets, so one of 25 bytes takes 8 + 25 + 1 = 34.
    at += 8 + static_cast<std::size_t>(size) + (size & 1u);
  }
  return Explain(why, "no data chunk");
}

bool Mp3FramesAreWhole(const std::string& path, std::string* why) {
  const auto bytes = ReadFileBytes(path);
  std::size_t at = 0;
  if (bytes.size() >= 10 && std::string(bytes.begin(), bytes.begin() + 3) == "ID3") {
    // The tag size has seven bits per byte and leaves out the ten-byte header: 00 00 02 01 is 2 *
    // 128 + 1 = 257, so the frames start at 267.
    at = 10 + ((bytes[6] & 0x7Fu) << 21 | (bytes[7] & 0x7Fu) << 14 | (bytes[8] & 0x7Fu) << 7 | (bytes[9] & 0x7Fu));
  }
  std::size_t end = bytes.size();
  // An ID3v1 tag is the last 128 bytes. The length test keeps it from overlapping the ID3v2 tag.
  if (end >= at + 128 && std::string(bytes.end() - 128, bytes.end() - 125) == "TAG") end -= 128;
  int frames = 0;
  while (at < end) {
    const std::size_t length = MpegFrameLength(bytes, at);
    // Frames must follow each other without a gap, so one stray byte or a cut last frame fails the
    // file.
    if (length == 0 || at + length > end)
      return Explain(why, "no whole frame at byte " + std::to_string(at) + " of " + std::to_string(end));
    at += length;
    ++frames;
  }
  return frames > 0 || Explain(why, "no frame");
}

bool OutputIsValid(const std::string& path, std::string* why) {
  const auto extension = std::filesystem::path(path).extension();
  if (extension == ".wav") return WavHeaderIsHonest(path, why);
  if (extension == ".mp3") return Mp3FramesAreWhole(path, why);
  // -xerror turns a decoding error into a failing exit code, and "-v error" limits the messages to
  // what `why` should show.
  const auto decoded =
      RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-xerror", "-i", path, "-f", "null", "-"});
  return decoded.exitCode == 0 || Explain(why, "ffmpeg: " + decoded.errors);
}

}  // namespace quorvane::test
