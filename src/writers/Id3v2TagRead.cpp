#include "writers/Id3v2TagRead.h"
#include "writers/Id3v2Numbers.h"

#include <taglib/tstring.h>

#include <algorithm>
#include <cctype>

namespace quorvane {
namespace {

using TagLib::ByteVector;

constexpr unsigned kTagHeaderBytes = 10;
// Where an attached picture's fields before its data must end: no real MIME type and
// description come near it.
constexpr unsigned kPictureFieldsBytes = 4096;

std::optional<ByteVector> ReadAt(std::ifstream& file, std::uint64_t offset, std::uint64_t count) {
  file.clear();
  file.seekg(static_cast<std::streamoff>(offset));
  ByteVector bytes(static_cast<unsigned>(count), 0);
  if (count > 0 && !file.read(bytes.data(), static_cast<std::streamsize>(count))) return std::nullopt;
  return bytes;
}

void SetSyncSafe(ByteVector& bytes, unsigned at, std::uint32_t value) {
  for (unsigned i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (7 * (3 - i))) & 0x7F);
}

bool IsFrameIdCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// An attached picture's fields before its data, as the tag library reads them.
struct PictureFields {
  std::string mimeType;
  int type = 0;
  std::string description;  // UTF-8
  unsigned bytes = 0;       // up to the data
};

// Where a string in `encoding` that starts at `from` ends, its terminator included.
std::optional<unsigned> StringEnd(const ByteVector& fields, unsigned from, unsigned char encoding) {
  const bool wide = encoding == 1 || encoding == 2;
  for (unsigned at = from; at + (wide ? 1 : 0) < fields.size(); at += wide ? 2 : 1) {
    if (fields[at] == 0 && (!wide || fields[at + 1] == 0)) return at + (wide ? 2 : 1);
  }
  return std::nullopt;
}

std::optional<PictureFields> ReadPictureFields(const ByteVector& fields, unsigned version) {
  if (fields.size() < 2) return std::nullopt;
  const auto encoding = static_cast<unsigned char>(fields[0]);
  if (encoding > 3) return std::nullopt;
  PictureFields picture;
  unsigned at = 1;
  if (version == 2) {
    // Version 2.2 names the image format in three letters.
    if (fields.size() < 5) return std::nullopt;
    const std::string format(fields.data() + 1, 3);
    std::string upper = format;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    picture.mimeType = upper == "JPG" ? "image/jpeg" : upper == "PNG" ? "image/png" : "image/" + format;
    at = 4;
  } else {
    const auto end = StringEnd(fields, 1, 0);
    if (!end) return std::nullopt;
    picture.mimeType = TagLib::String(fields.mid(1, *end - 2), TagLib::String::Latin1).to8Bit(true);
    at = *end;
  }
  if (at >= fields.size()) return std::nullopt;
  picture.type = static_cast<unsigned char>(fields[at]);
  ++at;
  const auto end = StringEnd(fields, at, encoding);
  if (!end) return std::nullopt;
  const unsigned terminator = encoding == 1 || encoding == 2 ? 2 : 1;
  const auto type = static_cast<TagLib::String::Type>(encoding);
  picture.description = TagLib::String(fields.mid(at, *end - terminator - at), type).to8Bit(true);
  picture.bytes = *end;
  return picture;
}

class FrameByFrame {
 public:
  FrameByFrame(std::ifstream& file, std::uint64_t offset, unsigned version, std::uint64_t end, PictureBudget& budget)
      : file_(file), offset_(offset), version_(version), end_(end), budget_(budget) {}

  // Appends the frames from `position` on to `tag`, passing over pictures; where the frames
  // stop being laid out back to back, the rest as it is. False when the file can't be read.
  bool ReadInto(Id3v2TagBytes& tag, std::uint64_t position) {
    while (position + HeaderBytes() <= end_) {
      const auto header = ReadAt(file_, offset_ + position, HeaderBytes());
      if (!header) return false;
      const auto size = FrameSize(*header, position);
      if (!size) break;
      const std::uint64_t frameBytes = HeaderBytes() + *size;
      if (const auto unread = PassedOverPicture(*header, position, *size)) {
        tag.unreadPictures.push_back(*unread);
      } else {
        const auto frame = ReadAt(file_, offset_ + position, frameBytes);
        if (!frame) return false;
        tag.bytes.append(*frame);
      }
      position += frameBytes;
    }
    const auto rest = ReadAt(file_, offset_ + position, end_ - position);
    if (!rest) return false;
    tag.bytes.append(*rest);
    return true;
  }

 private:
  unsigned HeaderBytes() const { return version_ == 2 ? 6 : 10; }
  unsigned IdBytes() const { return version_ == 2 ? 3 : 4; }

  bool IsId(const ByteVector& bytes) const {
    if (bytes.size() < IdBytes()) return false;
    return std::all_of(bytes.begin(), bytes.begin() + IdBytes(), IsFrameIdCharacter);
  }

  // A frame ends where the next one starts, the padding starts or the tag ends.
  bool FrameMayEndAt(std::uint64_t position) const {
    if (position == end_) return true;
    if (position > end_) return false;
    const auto next = ReadAt(file_, offset_ + position, std::min<std::uint64_t>(IdBytes(), end_ - position));
    return next && !next->isEmpty() && ((*next)[0] == 0 || IsId(*next));
  }

  // The frame's stated size when it ends where a frame may; version 4 sizes in either form.
  std::optional<std::uint32_t> FrameSize(const ByteVector& header, std::uint64_t position) const {
    if (!IsId(header)) return std::nullopt;
    std::vector<std::uint32_t> sizes;
    if (version_ == 2) {
      sizes.push_back(BigEndian(header, 3, 3));
    } else if (version_ == 3) {
      sizes.push_back(BigEndian(header, 4, 4));
    } else {
      if (const auto safe = SyncSafe(header, 4)) sizes.push_back(*safe);
      sizes.push_back(BigEndian(header, 4, 4));
    }
    for (const std::uint32_t size : sizes) {
      if (size > 0 && FrameMayEndAt(position + HeaderBytes() + size)) return size;
    }
    return std::nullopt;
  }

  // The picture of an attached-picture frame that the budget does not admit; none for other
  // frames and pictures that are read.
  std::optional<EmbeddedPicture> PassedOverPicture(const ByteVector& header, std::uint64_t position,
                                                   std::uint32_t size) {
    const bool picture = version_ == 2 ? header.startsWith("PIC") : header.startsWith("APIC") && header[9] == 0;
    if (!picture) return std::nullopt;
    const auto fields = ReadAt(file_, offset_ + position + HeaderBytes(), std::min(size, kPictureFieldsBytes));
    const auto read = fields ? ReadPictureFields(*fields, version_) : std::nullopt;
    if (!read) return std::nullopt;
    const std::uint64_t dataBytes = size - read->bytes;
    if (budget_.Admit(read->mimeType, read->description.size(), dataBytes)) return std::nullopt;
    EmbeddedPicture unread;
    unread.mimeType = read->mimeType;
    unread.type = read->type;
    unread.description = read->description;
    unread.unreadBytes = dataBytes;
    return unread;
  }

  std::ifstream& file_;
  std::uint64_t offset_;
  unsigned version_;
  std::uint64_t end_;
  PictureBudget& budget_;
};

}  // namespace

std::optional<Id3v2TagBytes> ReadId3v2Tag(std::ifstream& file, std::uint64_t offset, std::uint64_t tagBytes,
                                          PictureBudget& budget) {
  const auto header = ReadAt(file, offset, kTagHeaderBytes);
  if (!header) return std::nullopt;
  const auto version = static_cast<unsigned>(static_cast<unsigned char>((*header)[3]));
  const auto flags = static_cast<unsigned char>((*header)[5]);
  const bool footer = version == 4 && (flags & 0x10);
  const std::uint64_t bodyEnd = tagBytes - (footer ? kTagHeaderBytes : 0);
  // Unsynchronisation and an extended header (compression in version 2.2) move the frames;
  // such a tag is read whole.
  const bool backToBack = (flags & 0xC0) == 0;
  if (!backToBack || bodyEnd < kTagHeaderBytes) {
    auto whole = ReadAt(file, offset, tagBytes);
    if (!whole) return std::nullopt;
    return Id3v2TagBytes{*whole, {}};
  }
  Id3v2TagBytes tag{*header, {}};
  if (!FrameByFrame(file, offset, version, bodyEnd, budget).ReadInto(tag, kTagHeaderBytes)) return std::nullopt;
  const auto bodyBytes = static_cast<std::uint32_t>(tag.bytes.size() - kTagHeaderBytes);
  SetSyncSafe(tag.bytes, 6, bodyBytes);
  if (footer) {
    ByteVector closing = tag.bytes.mid(0, kTagHeaderBytes);
    closing[0] = '3';
    closing[1] = 'D';
    closing[2] = 'I';
    tag.bytes.append(closing);
  }
  return tag;
}

}  // namespace quorvane
