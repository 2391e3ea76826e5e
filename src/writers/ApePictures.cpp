#include "writers/ApePictures.h"

#include <taglib/apetag.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace quorvane {
namespace {

// By type number.
constexpr std::array<std::string_view, 21> kCoverArtNames = {
    "Cover Art (Other)", "Cover Art (Png Icon)", "Cover Art (Icon)", "Cover Art (Front)", "Cover Art (Back)",
    "Cover Art (Leaflet)", "Cover Art (Media)", "Cover Art (Lead Artist)", "Cover Art (Artist)",
    "Cover Art (Conductor)", "Cover Art (Band)", "Cover Art (Composer)", "Cover Art (Lyricist)",
    "Cover Art (Recording Location)", "Cover Art (During Recording)", "Cover Art (During Performance)",
    "Cover Art (Video Capture)", "Cover Art (Fish)", "Cover Art (Illustration)", "Cover Art (Band Logotype)",
    "Cover Art (Publisher Logotype)"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An APE item names no MIME type; the image's signature tells it.
std::string MimeTypeOfImage(const TagLib::ByteVector& image) {
  if (image.startsWith("\xFF\xD8\xFF")) return "image/jpeg";
  if (image.startsWith("\x89PNG")) return "image/png";
  if (image.startsWith("GIF8")) return "image/gif";
  if (image.startsWith("BM")) return "image/bmp";
  if (image.startsWith("RIFF") && image.containsAt("WEBP", 8)) return "image/webp";
  if (image.startsWith(TagLib::ByteVector("II*\0", 4)) || image.startsWith(TagLib::ByteVector("MM\0*", 4))) {
    return "image/tiff";
  }
  return "image/";  // unknown, as ID3v2 writes an image of unknown format
}

}  // namespace

std::optional<int> PictureTypeOfApeItem(std::string_view name) {
  constexpr std::string_view kCoverArt = "Cover Art";
  if (!SameIgnoringCase(name.substr(0, kCoverArt.size()), kCoverArt)) return std::nullopt;
  for (std::size_t type = 0; type < kCoverArtNames.size(); ++type) {
    if (SameIgnoringCase(name, kCoverArtNames[type])) return static_cast<int>(type);
  }
  return EmbeddedPicture::kFrontCover;
}

std::vector<EmbeddedPicture> ReadApePictures(const TagLib::APE::Tag& tag) {
  std::vector<EmbeddedPicture> pictures;
  for (const auto& [name, item] : tag.itemListMap()) {
    const auto type = PictureTypeOfApeItem(name.to8Bit(true));
    if (!type || item.type() != TagLib::APE::Item::Binary) continue;
    const TagLib::ByteVector value = item.binaryData();
    const int fileNameEnd = value.find('\0');
    if (fileNameEnd < 0) continue;
    const TagLib::ByteVector image = value.mid(static_cast<unsigned>(fileNameEnd) + 1);
    if (image.isEmpty()) continue;
    pictures.push_back({MimeTypeOfImage(image), *type, "", {image.begin(), image.end()}});
  }
  // The tag library keeps the items in name order, not the file's. Players show the first
  // picture as the cover, and an MP4 output keeps no types at all.
  const auto order = [](const EmbeddedPicture& picture) {
    return std::pair(picture.type != EmbeddedPicture::kFrontCover, picture.type);
  };
  std::stable_sort(pictures.begin(), pictures.end(),
                   [&](const EmbeddedPicture& a, const EmbeddedPicture& b) { return order(a) < order(b); });
  return pictures;
}

}  // namespace quorvane
