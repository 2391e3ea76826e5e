#include "writers/OggPictures.h"

#include <taglib/flacpicture.h>
#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

#include "media/OggCommentLayout.h"
#include "media/ReadExactlyAt.h"
#include "media/RegularFile.h"

namespace quorvane {
namespace {

std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }

std::string Utf8(const std::string& bytes) {
  return Utf8(TagLib::String(TagLib::ByteVector(bytes.data(), static_cast<unsigned>(bytes.size())),
                             TagLib::String::UTF8));
}

// The bytes the picture's base64 text decodes to, as the tag library decodes them, the text
// read from the pages that carry it and let go before the picture is made of them; empty when
// the text can't be read or decodes to none.
TagLib::ByteVector ReadDecoded(int descriptor, const OggCommentLayout& layout, const OggPictureComment& comment) {
  TagLib::ByteVector text(static_cast<unsigned>(comment.valueBytes), '\0');
  std::size_t filled = 0;
  for (const auto& range : layout.FileRanges(comment.valueOffset, comment.valueBytes)) {
    if (!ReadExactlyAt(descriptor, range.offset, text.data() + filled, range.bytes)) return {};
    filled += range.bytes;
  }
  return TagLib::ByteVector::fromBase64(text);
}

// The picture as the tag library takes it from the comment's decoded bytes; none where it
// takes none.
std::optional<EmbeddedPicture> PictureOf(const TagLib::ByteVector& decoded, bool pictureBlock) {
  if (decoded.isEmpty()) return std::nullopt;
  if (!pictureBlock) return EmbeddedPicture{"image/", EmbeddedPicture::kOther, "", {decoded.begin(), decoded.end()}};
  TagLib::FLAC::Picture block;
  if (!block.parse(decoded)) return std::nullopt;
  const TagLib::ByteVector data = block.data();
  return EmbeddedPicture{Utf8(block.mimeType()), static_cast<int>(block.type()), Utf8(block.description()),
                         {data.begin(), data.end()}};
}

}  // namespace

std::optional<std::vector<EmbeddedPicture>> ReadOggPictures(const std::string& path) {
  const RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) return std::nullopt;
  const auto layout = ReadOggCommentLayout(file.Descriptor());
  if (!layout || layout->PassedOver().empty()) return std::nullopt;
  std::vector<EmbeddedPicture> pictures;
  for (const auto& comment : layout->pictures) {
    if (!comment.carried) {
      EmbeddedPicture picture{Utf8(comment.mimeType), comment.type, Utf8(comment.description), {}};
      picture.unreadBytes = comment.dataBytes;
      pictures.push_back(std::move(picture));
      continue;
    }
    // A picture cut short by a failing read is left out, as a damaged one is.
    auto picture = PictureOf(ReadDecoded(file.Descriptor(), *layout, comment), comment.pictureBlock);
    if (picture) pictures.push_back(std::move(*picture));
  }
  return pictures;
}

}  // namespace quorvane
