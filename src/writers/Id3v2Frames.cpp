#include "writers/Id3v2Frames.h"
#include "writers/Id3v2Numbers.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>

namespace quorvane {
namespace {

using TagLib::ByteVector;

constexpr unsigned kTagHeaderBytes = 10;
// Bounds no real tag comes near, so a crafted one costs little time and memory.
constexpr std::size_t kMostFrames = 4096;
constexpr unsigned kLongestGenreBytes = 1024;

bool IsFrameIdCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The frame area of one tag, after unsynchronisation is undone and any extended header passed.
class FrameArea {
 public:
  FrameArea(const ByteVector& body, unsigned version)
      : body_(body), version_(version), paddingStart_(PaddingStart(body)) {}

  // Linear in the area's size: every position is looked at a bounded number of times.
  std::vector<Id3v2FramePtr> Frames(const TagLib::ID3v2::Header& header) const {
    std::vector<Id3v2FramePtr> frames;
    unsigned position = FirstFrame(header);
    while (!OnlyPaddingFrom(position) && frames.size() < kMostFrames) {
      auto frameBytes = SoundFrameBytes(position);
      if (!frameBytes) {
        const unsigned next = NextSoundFrame(position + 1);
        // The last frame of a tag whose size runs past the tag's end is taken up to that end,
        // as other readers take it.
        if (next < body_.size() || !IdAt(position)) {
          position = next;
          continue;
        }
        frameBytes = static_cast<unsigned>(body_.size()) - position;
      }
      if (HasKnownTextEncoding(position)) {
        const ByteVector bytes = Readable(body_.mid(position, *frameBytes));
        Id3v2FramePtr frame(TagLib::ID3v2::FrameFactory::instance()->createFrame(bytes, &header));
        if (frame) frames.push_back(std::move(frame));
      }
      position += *frameBytes;
    }
    return frames;
  }

 private:
  unsigned HeaderBytes() const { return version_ == 2 ? 6 : 10; }
  unsigned IdBytes() const { return version_ == 2 ? 3 : 4; }

  unsigned FirstFrame(const TagLib::ID3v2::Header& header) const {
    if (!header.extendedHeader() || body_.size() < 4) return 0;
    // Version 3 counts the extended header without its size field, version 4 with it.
    const std::uint32_t size = version_ == 3 ? BigEndian(body_, 0, 4) + 4 : SyncSafe(body_, 0).value_or(0);
    return size;
  }

  bool IdAt(unsigned position) const {
    if (position + HeaderBytes() > body_.size()) return false;
    for (unsigned i = 0; i < IdBytes(); ++i) {
      if (!IsFrameIdCharacter(body_[position + i])) return false;
    }
    return true;
  }

  static unsigned PaddingStart(const ByteVector& body) {
    unsigned end = body.size();
    while (end > 0 && body[end - 1] == 0) --end;
    return end;
  }

  bool OnlyPaddingFrom(unsigned position) const { return position >= paddingStart_; }

  // Where a frame may end: the end of the area, the padding, or the next frame's header.
  bool FrameMayEndAt(unsigned position) const { return IdAt(position) || OnlyPaddingFrom(position); }

  // The frame's size as its header states it. Version 4 sizes are sync-safe, but some
  // writers stored plain numbers there; either counts if the frame then ends where one may.
  std::vector<std::uint32_t> StatedSizes(unsigned position) const {
    if (version_ == 2) return {BigEndian(body_, position + 3, 3)};
    const std::uint32_t plain = BigEndian(body_, position + 4, 4);
    if (version_ == 3) return {plain};
    std::vector<std::uint32_t> sizes;
    if (const auto safe = SyncSafe(body_, position + 4)) sizes.push_back(*safe);
    if (sizes.empty() || sizes.front() != plain) sizes.push_back(plain);
    return sizes;
  }

  // The bytes of the frame at `position`, header included, when its header is sound.
  std::optional<unsigned> SoundFrameBytes(unsigned position) const {
    if (!IdAt(position)) return std::nullopt;
    for (const std::uint32_t size : StatedSizes(position)) {
      if (size == 0 || size > body_.size() - position - HeaderBytes()) continue;
      const unsigned bytes = HeaderBytes() + size;
      if (FrameMayEndAt(position + bytes)) return bytes;
    }
    return std::nullopt;
  }

  unsigned NextSoundFrame(unsigned from) const {
    unsigned position = from;
    while (position < body_.size() && !SoundFrameBytes(position)) ++position;
    return position;
  }

  // Text frames and comments start with their text encoding: 0 to 1 up to version 3, 0 to 3
  // in version 4. A frame whose flags put other data first is left to the tag library.
  bool HasKnownTextEncoding(unsigned position) const {
    const char first = body_[position];
    const bool text = first == 'T' || (first == 'C' && body_.mid(position, IdBytes()).startsWith("COM"));
    if (!text || position + HeaderBytes() >= body_.size()) return true;
    if (version_ > 2 && body_[position + 9] != 0) return true;
    const auto encoding = static_cast<unsigned char>(body_[position + HeaderBytes()]);
    return encoding <= (version_ == 4 ? 3 : 1);
  }

  // The frame as the tag library reads it: its stated size set to its bytes (a frame cut by
  // the tag's end), a genre frame cut to a length no genre needs, and, in a frame of text in
  // UTF-16, a byte-order mark before each string that has none: those strings are
  // little-endian, as the writers that leave the mark out wrote them.
  ByteVector Readable(ByteVector frame) const {
    const unsigned headerBytes = HeaderBytes();
    if (frame.size() <= headerBytes) return frame;
    // Status flags (preserve on alteration, read-only) leave the data as it is; format flags
    // (compression, encryption, unsynchronisation) change it.
    const bool plainFlags = version_ == 2 || frame[9] == 0;
    if (plainFlags) {
      const ByteVector id = frame.mid(0, IdBytes());
      if ((id == "TCON" || id == "TCO") && frame.size() > headerBytes + kLongestGenreBytes)
        frame.resize(headerBytes + kLongestGenreBytes);
      if (frame[headerBytes] == 1) frame = WithByteOrderMarks(frame, StringsStart(id));
    }
    const unsigned size = frame.size() - headerBytes;
    if (version_ == 2) {
      for (unsigned i = 0; i < 3; ++i) frame[3 + i] = static_cast<char>(size >> (8 * (2 - i)));
    } else {
      for (unsigned i = 0; i < 4; ++i) {
        frame[4 + i] = static_cast<char>(version_ == 4 ? (size >> (7 * (3 - i))) & 0x7F : size >> (8 * (3 - i)));
      }
    }
    return frame;
  }

  // Where the strings of a text frame start, after its header and encoding: comments and
  // lyrics put a language first. None for other frames.
  std::optional<unsigned> StringsStart(const ByteVector& id) const {
    const unsigned afterEncoding = HeaderBytes() + 1;
    if (id.startsWith("T")) return afterEncoding;
    if (id == "COMM" || id == "COM" || id == "USLT" || id == "ULT") return afterEncoding + 3;
    return std::nullopt;
  }

  static ByteVector WithByteOrderMarks(const ByteVector& frame, std::optional<unsigned> stringsStart) {
    if (!stringsStart || *stringsStart > frame.size()) return frame;
    ByteVector marked = frame.mid(0, *stringsStart);
    unsigned start = *stringsStart;
    while (start < frame.size()) {
      unsigned end = start;
      while (end + 1 < frame.size() && (frame[end] != 0 || frame[end + 1] != 0)) end += 2;
      const bool ownMark = end >= start + 2 && ((static_cast<unsigned char>(frame[start]) == 0xFF &&
                                                 static_cast<unsigned char>(frame[start + 1]) == 0xFE) ||
                                                (static_cast<unsigned char>(frame[start]) == 0xFE &&
                                                 static_cast<unsigned char>(frame[start + 1]) == 0xFF));
      if (end > start && !ownMark) marked.append(ByteVector("\xFF\xFE", 2));
      const unsigned through = std::min<unsigned>(end + 2, frame.size());
      marked.append(frame.mid(start, through - start));
      start = through;
    }
    return marked;
  }

  ByteVector body_;
  unsigned version_;
  unsigned paddingStart_;
};

std::optional<ByteVector> ReadAt(std::ifstream& file, std::uint64_t offset, std::uint64_t count) {
  file.clear();
  file.seekg(static_cast<std::streamoff>(offset));
  ByteVector bytes(static_cast<unsigned>(count), 0);
  if (!file.read(bytes.data(), static_cast<std::streamsize>(count))) return std::nullopt;
  return bytes;
}

// The whole size of the tag whose header is `header`, footer included; none when it is no
// ID3v2 header.
std::optional<std::uint64_t> TagBytes(const ByteVector& header) {
  if (header.size() < kTagHeaderBytes || !header.startsWith("ID3")) return std::nullopt;
  const auto version = static_cast<unsigned char>(header[3]);
  const auto size = SyncSafe(header, 6);
  if (version < 2 || version > 4 || !size) return std::nullopt;
  const bool footer = version == 4 && (header[5] & 0x10);
  return kTagHeaderBytes + *size + (footer ? kTagHeaderBytes : 0);
}

// Where the file's audio ends: before its ID3v1 block and an APE tag behind the audio.
std::uint64_t EndBeforeTrailingTags(std::ifstream& file, std::uint64_t end) {
  if (end >= 128) {
    if (const auto block = ReadAt(file, end - 128, 3); block && block->startsWith("TAG")) end -= 128;
  }
  if (end >= 32) {
    if (const auto footer = ReadAt(file, end - 32, 32); footer && footer->startsWith("APETAGEX")) {
      const std::uint64_t size = footer->toUInt(12, false);
      const bool hasHeader = static_cast<unsigned char>((*footer)[23]) & 0x80;
      const std::uint64_t whole = size + (hasHeader ? 32 : 0);
      if (whole <= end) end -= whole;
    }
  }
  return end;
}

}  // namespace

std::vector<Id3v2FramePtr> ReadId3v2Frames(const ByteVector& tag) {
  const auto bytes = TagBytes(tag);
  if (!bytes || *bytes > tag.size()) return {};
  const TagLib::ID3v2::Header header(tag.mid(0, kTagHeaderBytes));
  const unsigned version = header.majorVersion();
  ByteVector body = tag.mid(kTagHeaderBytes, header.tagSize());
  // Up to version 3 unsynchronisation covers the whole tag; version 4 marks it per frame.
  if (header.unsynchronisation() && version <= 3) body = TagLib::ID3v2::SynchData::decode(body);
  return FrameArea(body, version).Frames(header);
}

std::vector<Id3v2TagBytes> ReadId3v2Tags(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  file.seekg(0, std::ios::end);
  const auto length = static_cast<std::uint64_t>(file.tellg());
  PictureBudget budget;
  std::vector<Id3v2TagBytes> tags;
  std::uint64_t offset = 0;
  while (offset + kTagHeaderBytes <= length) {
    const auto header = ReadAt(file, offset, kTagHeaderBytes);
    const auto bytes = header ? TagBytes(*header) : std::nullopt;
    if (!bytes || offset + *bytes > length) break;
    auto tag = ReadId3v2Tag(file, offset, *bytes, budget);
    if (!tag) break;
    tags.push_back(std::move(*tag));
    offset += *bytes;
  }

  const std::uint64_t end = EndBeforeTrailingTags(file, length);
  if (end < offset + 2 * kTagHeaderBytes) return tags;
  const auto footer = ReadAt(file, end - kTagHeaderBytes, kTagHeaderBytes);
  if (!footer || !footer->startsWith("3DI")) return tags;
  const auto size = SyncSafe(*footer, 6);
  if (!size || *size + 2 * kTagHeaderBytes > end - offset) return tags;
  if (auto appended = ReadId3v2Tag(file, end - *size - 2 * kTagHeaderBytes, *size + 2 * kTagHeaderBytes, budget)) {
    tags.push_back(std::move(*appended));
  }
  return tags;
}

std::vector<Id3v2TagFrames> ReadId3v2TagFrames(const std::string& path) {
  std::vector<Id3v2TagFrames> tags;
  for (auto& tag : ReadId3v2Tags(path)) tags.push_back({ReadId3v2Frames(tag.bytes), std::move(tag.unreadPictures)});
  return tags;
}

}  // namespace quorvane
