/*
 * Finds a cue sheet kept inside an audio file and returns it as text, choosing the reader by the
 * path's lower-cased extension. FLAC is tried in two steps: a CUESHEET field of the Vorbis comment
 * wins, and only without one is the binary CUESHEET block decoded and written out as cue lines.
 * WavPack and Monkey's Audio files give the CUESHEET item of their APE tag. There is no result for
 * other extensions, or for a path that is no regular file.
 */
#include "writers/EmbeddedSheet.h"

#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "media/FlacMetadataBlocks.h"
#include "media/RegularFile.h"
#include "writers/SourceStream.h"

namespace quorvane {
namespace {

constexpr unsigned kStreamInfoBlock = 0;
constexpr unsigned kCueSheetBlock = 5;
constexpr std::uint64_t kFramesPerSecond = 75;
// Fixed parts of a CUESHEET block: catalogue number, lead-in, flags and reserved bytes.
constexpr std::size_t kSheetHeaderBytes = 128 + 8 + 259 + 1;
// Sample offset, track number, ISRC, flags with reserved bytes, and the number of index points
// that follow.
constexpr std::size_t kTrackHeaderBytes = 8 + 1 + 12 + 14 + 1;
// An 8-byte offset, the index number and 3 reserved bytes.
constexpr std::size_t kIndexBytes = 12;
// The track numbers that mark the lead-out, on a CD and elsewhere.
constexpr int kLeadOutCd = 170;
constexpr int kLeadOut = 255;

std::string Extension(const std::string& path) {
  const auto dot = path.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  return extension;
}

// Callers check beforehand that `at + count` lies within `bytes`.
std::uint64_t BigEndian(const std::string& bytes, std::size_t at, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t index = 0; index < count; ++index) value = value << 8 | static_cast<unsigned char>(bytes[at + index]);
  return value;
}

// Minutes, seconds and frames, rounded down to a whole frame. At 44100 Hz a frame is 588 samples,
// so 2690688 samples are 4576 frames, written 01:01:01. `rate` must not be zero.
std::string TimeText(std::uint64_t samples, std::uint64_t rate) {
  const std::uint64_t frames = samples * kFramesPerSecond / rate;
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(frames / 4500),
                static_cast<unsigned long long>(frames / 75 % 60), static_cast<unsigned long long>(frames % 75));
  return text;
}

std::optional<std::string> BlockData(int descriptor, const FlacMetadataBlock& block) {
  std::string data(block.bytes, '\0');
  if (::pread(descriptor, data.data(), data.size(), static_cast<off_t>(block.DataOffset())) !=
      static_cast<ssize_t>(data.size()))
    return std::nullopt;
  return data;
}

// The CUESHEET block written as a sheet; nothing when the block is absent or cut short. Only
// the stream information and the sheet are read of the metadata.
std::optional<std::string> SheetFromBlock(const std::string& path) {
  const RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) return std::nullopt;
  std::uint64_t rate = 0;
  std::string sheet;
  for (const auto& block : ReadFlacMetadataBlocks(file.Descriptor())) {
    if (block.type != kStreamInfoBlock && block.type != kCueSheetBlock) continue;
    auto data = BlockData(file.Descriptor(), block);
    if (!data) return std::nullopt;
    // The rate is the upper 20 bits of these three bytes: 0A C4 40 shifted right by 4 is 0xAC44,
    // or 44100.
    if (block.type == kStreamInfoBlock && data->size() >= 13) rate = BigEndian(*data, 10, 3) >> 4;
    if (block.type == kCueSheetBlock) sheet = std::move(*data);
  }
  // Checked before the track count is read from the header's last byte, and before TimeText
  // divides by the rate.
  if (sheet.size() < kSheetHeaderBytes || rate == 0) return std::nullopt;
  std::string text = "FILE \"" + path.substr(path.rfind('/') + 1) + "\" WAVE\n";
  const std::size_t tracks = static_cast<unsigned char>(sheet[kSheetHeaderBytes - 1]);
  std::size_t at = kSheetHeaderBytes;
  for (std::size_t track = 0; track < tracks; ++track) {
    if (at + kTrackHeaderBytes > sheet.size()) return std::nullopt;
    const std::uint64_t offset = BigEndian(sheet, at, 8);
    const int number = static_cast<unsigned char>(sheet[at + 8]);
    std::string isrc = sheet.substr(at + 9, 12);
    // An ISRC that is not set is all zero bytes; cut at the first zero it becomes empty and gets
    // no line.
    isrc.erase(std::find(isrc.begin(), isrc.end(), '\0'), isrc.end());
    const bool audio = (static_cast<unsigned char>(sheet[at + 21]) & 0x80) == 0;
    const std::size_t indices = static_cast<unsigned char>(sheet[at + kTrackHeaderBytes - 1]);
    at += kTrackHeaderBytes;
    if (at + indices * kIndexBytes > sheet.size()) return std::nullopt;
    // The lead-out only marks the end of the audio and has no place in a cue sheet.
    if (number == kLeadOutCd || number == kLeadOut) break;
    char line[64];
    std::snprintf(line, sizeof line, "  TRACK %02d %s\n", number, audio ? "AUDIO" : "MODE1/2352");
    text += line;
    if (!isrc.empty()) text += "    ISRC " + isrc + "\n";
    for (std::size_t index = 0; index < indices; ++index, at += kIndexBytes) {
      std::snprintf(line, sizeof line, "    INDEX %02d ", static_cast<unsigned char>(sheet[at + 8]));
      // Index offsets count from the start of their track, while the sheet wants times from the
      // start of the file, hence the sum.
      text += line + TimeText(offset + BigEndian(sheet, at, 8), rate) + "\n";
    }
  }
  return text;
}

// The tag is null when the file has none, since the callers ask for it without having it created.
std::optional<std::string> ApeItem(TagLib::APE::Tag* tag) {
  if (!tag) return std::nullopt;
  const auto& items = tag->itemListMap();
  const auto found = items.find("CUESHEET");
  if (found == items.end() || found->second.isEmpty()) return std::nullopt;
  return found->second.toString().to8Bit(true);
}

}  // namespace

std::optional<std::string> ReadEmbeddedSheet(const std::string& path) {
  const std::string extension = Extension(path);
  // Only a regular file is opened: reading a FIFO named .flac here would block before the
  // batch could refuse it with its reason.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (extension == "flac") {
    {
      // Picture blocks are shown as padding: the sheet is all that is wanted here.
      SourceStream stream(path, path, 0);
      // The last argument leaves out the audio properties, which nothing here needs.
      TagLib::FLAC::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
      if (!file.isValid()) return std::nullopt;
      if (auto* comments = file.xiphComment(false)) {
        const auto& fields = comments->fieldListMap();
        const auto found = fields.find("CUESHEET");
        if (found != fields.end() && !found->second.isEmpty()) return found->second.front().to8Bit(true);
      }
    }
    return SheetFromBlock(path);
  }
  // The tag is seen without its pictures, which would be read whole for nothing.
  if (extension == "wv") {
    SourceStream stream(path, path, 0);
    TagLib::WavPack::File file(&stream, false);
    return file.isValid() ? ApeItem(file.APETag(false)) : std::nullopt;
  }
  if (extension == "ape") {
    SourceStream stream(path, path, 0);
    TagLib::APE::File file(&stream, false);
    return file.isValid() ? ApeItem(file.APETag(false)) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace quorvane
