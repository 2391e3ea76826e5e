/*
 * Reads the pictures out of a file's APE tag. ReadApePictures takes the tag's layout, keeps one
 * item per name, gives each picture item a type and sorts them, then has ReadPicture load them one
 * by one under a shared budget. A picture that cannot be read is left out of the result, while one
 * the budget refuses is still listed, with its size but no data.
 */
#include "writers/ApePictures.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <utility>

#include "media/ApeTagLayout.h"
#include "media/RegularFile.h"
#include "media/PictureBudget.h"

#include "media/ReadExactlyAt.h"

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
// The bytes an image's signature takes at most (WebP's, at 8 to 12).
constexpr std::size_t kSignatureBytes = 12;
constexpr std::size_t kFileNameChunkBytes = 4096;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// An APE item names no MIME type; the image's signature tells it.
std::string MimeTypeOfImage(std::string_view signature) {
  // A signature shorter than the start it is compared with gives a shorter piece, which does not
  // match.
  const auto startsWith = [&](std::string_view start) { return signature.substr(0, start.size()) == start; };
  using namespace std::string_view_literals;
  if (startsWith("\xFF\xD8\xFF"sv)) return "image/jpeg";
  if (startsWith("\x89PNG"sv)) return "image/png";
  if (startsWith("GIF8"sv)) return "image/gif";
  if (startsWith("BM"sv)) return "image/bmp";
  if (startsWith("RIFF"sv) && signature.substr(8, 4) == "WEBP"sv) return "image/webp";
  // The sv suffix keeps the zero bytes; a plain C string would end "MM\0*" after two letters.
  if (startsWith("II*\0"sv) || startsWith("MM\0*"sv)) return "image/tiff";
  return "image/";  // unknown, as ID3v2 writes an image of unknown format
}

// Where the image of a picture item starts: behind the file name's terminating zero. None when
// the value holds no zero.
std::optional<std::uint64_t> ImageOffset(int descriptor, const ApeTagItem& item) {
  std::array<char, kFileNameChunkBytes> chunk{};
  // The name may run over several chunks. With a name of 5000 bytes the zero lies at 904 in the
  // second chunk, and the image starts at ValueOffset() + 4096 + 904 + 1.
  for (std::uint64_t at = item.ValueOffset(); at < item.End(); at += chunk.size()) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), item.End() - at));
    if (!ReadExactlyAt(descriptor, at, chunk.data(), count)) return std::nullopt;
    // The search stops at count, as the bytes behind it may be left from the chunk before.
    const auto zero = std::find(chunk.begin(), chunk.begin() + count, '\0');
    if (zero != chunk.begin() + count) return at + static_cast<std::uint64_t>(zero - chunk.begin()) + 1;
  }
  return std::nullopt;
}

std::optional<EmbeddedPicture> ReadPicture(int descriptor, const ApeTagItem& item, int type, PictureBudget& budget) {
  const auto imageOffset = ImageOffset(descriptor, item);
  // A zero as the very last byte leaves no image behind the name, which counts as no picture.
  if (!imageOffset || *imageOffset == item.End()) return std::nullopt;
  const std::uint64_t imageBytes = item.End() - *imageOffset;
  std::string signature(std::min<std::uint64_t>(kSignatureBytes, imageBytes), '\0');
  if (!ReadExactlyAt(descriptor, *imageOffset, signature.data(), signature.size())) return std::nullopt;

  EmbeddedPicture picture;
  picture.mimeType = MimeTypeOfImage(signature);
  picture.type = type;
  // Asked before the memory is taken, so a refused picture costs no more than its signature.
  if (!budget.Admit(picture.mimeType, 0, imageBytes)) {
    picture.unreadBytes = imageBytes;
    return picture;
  }
  picture.data.resize(imageBytes);
  if (!ReadExactlyAt(descriptor, *imageOffset, picture.data.data(), picture.data.size())) return std::nullopt;
  return picture;
}

}  // namespace

std::optional<int> PictureTypeOfApeItem(std::string_view name) {
  if (!IsApePictureName(name)) return std::nullopt;
  for (std::size_t type = 0; type < kCoverArtNames.size(); ++type) {
    // The place in the table is the type number: "cover art (back)" gives 4.
    if (SameIgnoringCase(name, kCoverArtNames[type])) return static_cast<int>(type);
  }
  // A picture name that is not in the table counts as a front cover.
  return EmbeddedPicture::kFrontCover;
}

std::vector<EmbeddedPicture> ReadApePictures(const std::string& path) {
  const RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) return {};
  const auto tag = ReadApeTagLayout(file.Descriptor());
  if (!tag) return {};
  // By name in upper case, as the tag library keeps them: a later item replaces an earlier one.
  std::map<std::string, const ApeTagItem*> items;
  // The map points into tag->items, so the tag must outlive it and the candidates.
  for (const auto& item : tag->items) items[Upper(item.key)] = &item;

  struct Candidate {
    int type;
    const ApeTagItem* item;
  };
  std::vector<Candidate> candidates;
  for (const auto& [name, item] : items) {
    // Pictures are picked after the names are merged, so a later item of the same name displaces a
    // picture even if it is none itself. The dereference needs IsPicture to accept only names that
    // PictureTypeOfApeItem knows as pictures.
    if (item->IsPicture()) candidates.push_back({*PictureTypeOfApeItem(item->key), item});
  }
  // Players show the first picture as the cover, and an MP4 output keeps no types at all.
  const auto order = [](const Candidate& c) { return std::pair(c.type != EmbeddedPicture::kFrontCover, c.type); };
  // The front cover goes first, the rest by type: types 0, 4 and 3 come out as 3, 0, 4, because
  // false sorts before true. Items of equal type stay in the order of their names.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const Candidate& a, const Candidate& b) { return order(a) < order(b); });

  // One budget serves the whole tag and is asked in sorted order, so the front cover has the first
  // claim on it.
  PictureBudget budget;
  std::vector<EmbeddedPicture> pictures;
  for (const auto& candidate : candidates) {
    if (auto picture = ReadPicture(file.Descriptor(), *candidate.item, candidate.type, budget)) {
      pictures.push_back(std::move(*picture));
    }
  }
  return pictures;
}

}  // namespace quorvane
