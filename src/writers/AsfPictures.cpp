#include "writers/AsfPictures.h"

#include <taglib/tbytevector.h>
#include <taglib/tstring.h>
#include <unistd.h>

#include "media/AsfPictureLayout.h"
#include "media/RegularFile.h"
#include "media/PictureBudget.h"

#include "media/ReadExactlyAt.h"

namespace quorvane {
namespace {

// The picture type and the data's size, before the MIME type.
constexpr std::uint64_t kTypeAndSizeBytes = 5;

// Where the UTF-16 string from `from` ends: its first zero character, or none.
std::optional<std::size_t> StringEnd(const std::string& fields, std::size_t from) {
  for (std::size_t at = from; at + 2 <= fields.size(); at += 2) {
    if (fields[at] == '\0' && fields[at + 1] == '\0') return at;
  }
  return std::nullopt;
}

std::string Utf8(const std::string& fields, std::size_t from, std::size_t to) {
  return TagLib::String(TagLib::ByteVector(fields.data() + from, static_cast<unsigned int>(to - from)),
                        TagLib::String::UTF16LE)
      .to8Bit(true);
}

// The picture of a WM/Picture value, its data not yet read; none when the tag library would
// take the value for no picture.
std::optional<EmbeddedPicture> ReadPictureFields(int descriptor, const AsfByteRange& value, std::uint64_t& dataBytes) {
  unsigned char typeAndSize[kTypeAndSizeBytes];
  // The tag library wants the two ended strings, at least, besides the type and size.
  if (value.bytes < kTypeAndSizeBytes + 4 || !ReadExactlyAt(descriptor, value.offset, typeAndSize, sizeof typeAndSize))
    return std::nullopt;
  dataBytes = static_cast<std::uint64_t>(typeAndSize[1]) | typeAndSize[2] << 8 | typeAndSize[3] << 16 |
              static_cast<std::uint64_t>(typeAndSize[4]) << 24;
  if (dataBytes > value.bytes - kTypeAndSizeBytes - 4) return std::nullopt;
  std::string fields(value.bytes - dataBytes, '\0');
  if (!ReadExactlyAt(descriptor, value.offset, fields.data(), fields.size())) return std::nullopt;
  // The strings must end just where the data starts.
  const auto mimeEnd = StringEnd(fields, kTypeAndSizeBytes);
  if (!mimeEnd) return std::nullopt;
  const auto descriptionEnd = StringEnd(fields, *mimeEnd + 2);
  if (!descriptionEnd || *descriptionEnd + 2 != fields.size()) return std::nullopt;
  EmbeddedPicture picture;
  picture.type = typeAndSize[0];
  picture.mimeType = Utf8(fields, kTypeAndSizeBytes, *mimeEnd);
  picture.description = Utf8(fields, *mimeEnd + 2, *descriptionEnd);
  return picture;
}

}  // namespace

std::optional<std::vector<EmbeddedPicture>> ReadAsfPictures(const std::string& path) {
  const RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) return std::nullopt;
  const auto layout = ReadAsfPictureLayout(file.Descriptor());
  if (!layout) return std::nullopt;
  PictureBudget budget;
  std::vector<EmbeddedPicture> pictures;
  for (const auto& value : layout->pictureValues) {
    std::uint64_t dataBytes = 0;
    auto picture = ReadPictureFields(file.Descriptor(), value, dataBytes);
    if (!picture) continue;
    if (!budget.Admit(picture->mimeType, picture->description.size(), dataBytes)) {
      picture->unreadBytes = dataBytes;
    } else {
      picture->data.resize(dataBytes);
      // A picture cut short by a failing read is left out, as a damaged one is.
      if (!ReadExactlyAt(file.Descriptor(), value.End() - dataBytes, picture->data.data(), picture->data.size())) continue;
    }
    pictures.push_back(std::move(*picture));
  }
  return pictures;
}

}  // namespace quorvane
