#include "writers/ContainerMetadata.h"

#include <array>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace quorvane {
namespace {

struct FormatContextCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;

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

}  // namespace

std::optional<std::vector<TextAttribute>> ReadContainerMetadata(const std::string& path) {
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
  const FormatContextPtr context(opened);
  std::vector<TextAttribute> attributes;
  for (const auto& entry : kKeys) {
    for (const char* key : entry.keys) {
      if (!key) continue;
      const AVDictionaryEntry* found = av_dict_get(context->metadata, key, nullptr, 0);
      if (found && found->value && *found->value) {
        attributes.push_back({entry.attribute, found->value});
        break;
      }
    }
  }
  return attributes;
}

}  // namespace quorvane
