#include "writers/Mp4Pictures.h"

#include <unistd.h>

#include "media/Mp4CoverLayout.h"
#include "media/RegularFile.h"
#include "media/PictureBudget.h"

#include "media/ReadExactlyAt.h"

namespace quorvane {
namespace {

// The MIME types of the tag library's cover formats.
std::string MimeTypeOfDataType(std::uint32_t dataType) {
  switch (dataType) {
    case 13: return "image/jpeg";
    case 14: return "image/png";
    case 27: return "image/bmp";
    case 12: return "image/gif";
    default: return "image/";
  }
}

}  // namespace

std::optional<std::vector<EmbeddedPicture>> ReadMp4Pictures(const std::string& path) {
  const RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) return std::nullopt;
  const auto layout = ReadMp4CoverLayout(file.Descriptor());
  if (!layout) return std::nullopt;
  PictureBudget budget;
  std::vector<EmbeddedPicture> pictures;
  for (const auto& image : layout->images) {
    EmbeddedPicture picture;
    picture.mimeType = MimeTypeOfDataType(image.dataType);
    if (!budget.Admit(picture.mimeType, 0, image.bytes)) {
      picture.unreadBytes = image.bytes;
    } else {
      picture.data.resize(image.bytes);
      // A cover cut short by a failing read is left out, as a damaged one is.
      if (!ReadExactlyAt(file.Descriptor(), image.offset, picture.data.data(), picture.data.size())) continue;
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

}  // namespace quorvane
