#include "writers/ContainerMetadata.h"

#include <array>
#include <string_view>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include "media/FFmpegHandles.h"
#include "media/FileInput.h"
#include "media/PictureBudget.h"
#include "writers/ApePictures.h"

namespace quorvane {
namespace {

struct MetadataKeys {
  const char* attribute;
  std::array<const char*, 2> keys;  // the first key present counts
};

// libavformat's generic keys, which the demuxers map their own tags onto.
constexpr std::array<MetadataKeys, 7> kKeys = {{
    {"Title", {"title", nullptr}},
    {"Author", {"author", "artist"}},
    {"Description", {"comment", "description"}},
    {"WM/AlbumTitle", {"album", "product"}},  // AVI keeps the album as the INFO product
    {"WM/TrackNumber", {"track", nullptr}},
    {"WM/Year", {"date", "year"}},
    {"WM/Genre", {"genre", nullptr}},
}};

// The value of the first of `keys` that `metadata` holds with any text; null when none.
const char* FirstValue(const AVDictionary* metadata, const std::array<const char*, 2>& keys) {
  for (const char* key : keys) {
    if (!key) continue;
    const AVDictionaryEntry* found = av_dict_get(metadata, key, nullptr, 0);
    if (found && found->value && *found->value) return found->value;
  }
  return nullptr;
}

const char* MetadataText(const AVDictionary* metadata, const char* key) {
  const AVDictionaryEntry* found = av_dict_get(metadata, key, nullptr, 0);
  return found && found->value ? found->value : "";
}

// The names libavformat gives the ID3v2 picture types, by type number.
constexpr std::array<std::string_view, 21> kPictureTypeNames = {
    "Other", "32x32 pixels 'file icon'", "Other file icon", "Cover (front)", "Cover (back)",
    "Leaflet page", "Media (e.g. label side of CD)", "Lead artist/lead performer/soloist", "Artist/performer",
    "Conductor", "Band/Orchestra", "Composer", "Lyricist/text writer", "Recording Location",
    "During recording", "During performance", "Movie/video screen capture", "A bright coloured fish",
    "Illustration", "Band/artist logotype", "Publisher/Studio logotype"};

int PictureTypeNamed(std::string_view name) {
  for (std::size_t type = 0; type < kPictureTypeNames.size(); ++type) {
    if (kPictureTypeNames[type] == name) return static_cast<int>(type);
  }
  return EmbeddedPicture::kFrontCover;
}

std::string MimeTypeOfCodec(AVCodecID codec) {
  switch (codec) {
    case AV_CODEC_ID_MJPEG: return "image/jpeg";
    case AV_CODEC_ID_PNG: return "image/png";
    case AV_CODEC_ID_GIF: return "image/gif";
    case AV_CODEC_ID_BMP: return "image/bmp";
    case AV_CODEC_ID_WEBP: return "image/webp";
    case AV_CODEC_ID_TIFF: return "image/tiff";
    default: return "image/";  // unknown, as ID3v2 writes an image of unknown format
  }
}

// An ID3v2 picture names its type in the stream's comment; an APE tag's picture in the key its
// file name is kept under, the name of the item it came from.
int PictureTypeOfStream(const AVDictionary* metadata) {
  const AVDictionaryEntry* entry = nullptr;
  while ((entry = av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
    if (const auto type = PictureTypeOfApeItem(entry->key)) return *type;
  }
  return PictureTypeNamed(MetadataText(metadata, "comment"));
}

}  // namespace

std::optional<std::vector<TextAttribute>> ReadContainerMetadata(const std::string& path,
                                                                std::uint64_t skippedLeadingBytes) {
  RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) return std::nullopt;
  // Read through our own input, which shows FLAC picture blocks as padding: libavformat would
  // keep every picture whole, and the pictures are read elsewhere.
  const FileInput input(std::move(file));
  const FormatContextPtr context = input.OpenFormat(path, skippedLeadingBytes);
  if (!context) return std::nullopt;
  // Some containers (Matroska from some muxers) keep the tags on the audio track instead.
  const AVDictionary* trackMetadata = nullptr;
  for (unsigned i = 0; i < context->nb_streams && !trackMetadata; ++i) {
    if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) trackMetadata = context->streams[i]->metadata;
  }
  std::vector<TextAttribute> attributes;
  for (const auto& entry : kKeys) {
    if (const char* value = FirstValue(context->metadata, entry.keys)) {
      attributes.push_back({entry.attribute, value});
    } else if (const char* trackValue = FirstValue(trackMetadata, entry.keys)) {
      attributes.push_back({entry.attribute, trackValue});
    }
  }
  return attributes;
}

}  // namespace quorvane

namespace quorvane {

std::vector<EmbeddedPicture> ReadAttachedPictures(const std::string& path) {
  RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) return {};
  // Through our own input, which shows the file without the pictures our own walks read: of
  // the others libavformat keeps every one whole in its stream.
  const FileInput input(std::move(file));
  const FormatContextPtr context = input.OpenFormat(path);
  if (!context) return {};
  PictureBudget budget;
  std::vector<EmbeddedPicture> pictures;
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVStream& stream = *context->streams[i];
    if (!(stream.disposition & AV_DISPOSITION_ATTACHED_PIC) || stream.attached_pic.size <= 0) continue;
    EmbeddedPicture picture;
    const std::string mimeType = MetadataText(stream.metadata, "mimetype");
    picture.mimeType = mimeType.empty() ? MimeTypeOfCodec(stream.codecpar->codec_id) : mimeType;
    picture.type = PictureTypeOfStream(stream.metadata);
    picture.description = MetadataText(stream.metadata, "title");
    const AVPacket& packet = stream.attached_pic;
    if (budget.Admit(picture.mimeType, picture.description.size(), static_cast<std::uint64_t>(packet.size))) {
      picture.data.assign(packet.data, packet.data + packet.size);
    } else {
      picture.unreadBytes = static_cast<std::uint64_t>(packet.size);
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

}  // namespace quorvane
