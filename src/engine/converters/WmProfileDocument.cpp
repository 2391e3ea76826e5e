/*
 * Turns a profile document into a WmProfile in two passes. The first cuts the text into a flat
 * list of tags and gives up on malformed markup; the second walks that list and fills one stream
 * at a time. A stream opens at its streamconfig start tag, collects values from the format tags
 * that follow, and is checked and stored at the end tag. Nesting is not tracked beyond that one
 * open stream, and tags with other names are ignored. The caller's profile is set only after the
 * whole document has passed.
 */
#include "engine/converters/WmProfileDocument.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "engine/converters/WmConstants.h"

namespace quorvane {
namespace {

// Major types as the profile format writes them.
constexpr std::string_view kAudioMajorType = "{73647561-0000-0010-8000-00aa00389b71}";
constexpr std::string_view kVideoMajorType = "{73646976-0000-0010-8000-00aa00389b71}";

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Replaces the five predefined XML entities in a single pass, so decoded text is not decoded
// again: "&amp;lt;" becomes "&lt;", not "<". Anything else that starts with an ampersand is copied
// as it stands.
std::string DecodeEntities(std::string_view text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string decoded;
  for (std::size_t i = 0; i < text.size();) {
    const auto entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                     [&](const auto& e) { return text.substr(i, e.first.size()) == e.first; });
    if (entity != std::end(kEntities)) {
      decoded += entity->second;
      i += entity->first.size();
    } else {
      decoded += text[i++];
    }
  }
  return decoded;
}

// One start, end or empty element tag; attribute names are lower-cased, as the format's
// names are case-insensitive.
struct Tag {
  std::string name;
  bool closing = false;
  std::map<std::string, std::string> attributes;

  // A missing attribute reads the same as an empty one.
  std::string Text(const std::string& attribute) const {
    const auto found = attributes.find(attribute);
    return found == attributes.end() ? std::string() : found->second;
  }
  // The whole text must be a decimal integer: "64000" and "-1" are read, while "64 kbps", "+5" and
  // an empty or missing attribute give no value.
  std::optional<std::int64_t> Number(const std::string& attribute) const {
    const std::string text = Text(attribute);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
  }
};

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Parses the attributes of a tag's inside ("name a="1" b='2'"); empty on malformed text.
std::optional<Tag> ParseTag(std::string_view inside) {
  Tag tag;
  if (!inside.empty() && inside.front() == '/') {
    tag.closing = true;
    inside.remove_prefix(1);
  }
  // Drops the slash of an empty element, which from here on looks like a start tag. An empty
  // streamconfig therefore opens a stream without closing it.
  if (!inside.empty() && inside.back() == '/') inside.remove_suffix(1);
  std::size_t i = 0;
  while (i < inside.size() && !IsSpace(inside[i])) ++i;
  tag.name = Lowercase(inside.substr(0, i));
  for (;;) {
    while (i < inside.size() && IsSpace(inside[i])) ++i;
    if (i == inside.size()) return tag;
    const std::size_t nameStart = i;
    while (i < inside.size() && inside[i] != '=' && !IsSpace(inside[i])) ++i;
    const std::string attribute = Lowercase(inside.substr(nameStart, i - nameStart));
    while (i < inside.size() && IsSpace(inside[i])) ++i;
    // An attribute needs an equals sign with at least one character after it, so a bare name makes
    // the whole tag malformed.
    if (i + 1 >= inside.size() || inside[i] != '=') return std::nullopt;
    ++i;
    while (i < inside.size() && IsSpace(inside[i])) ++i;
    if (i == inside.size() || (inside[i] != '"' && inside[i] != '\'')) return std::nullopt;
    const char quote = inside[i++];
    const std::size_t valueEnd = inside.find(quote, i);
    if (valueEnd == std::string_view::npos) return std::nullopt;
    // A repeated attribute overwrites the earlier value. Names that differ only in case count as
    // repeats.
    tag.attributes[attribute] = DecodeEntities(inside.substr(i, valueEnd - i));
    i = valueEnd + 1;
  }
}

// Element tags in document order; comments, declarations and text between tags are skipped.
std::optional<std::vector<Tag>> ReadTags(std::string_view document) {
  std::vector<Tag> tags;
  std::size_t position = 0;
  while ((position = document.find('<', position)) != std::string_view::npos) {
    // Comments are skipped before the search for '>', because they may hold whole tags or a '>' of
    // their own.
    if (document.substr(position, 4) == "<!--") {
      position = document.find("-->", position);
      if (position == std::string_view::npos) return std::nullopt;
      position += 3;
      continue;
    }
    const std::size_t end = document.find('>', position);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view inside = document.substr(position + 1, end - position - 1);
    position = end + 1;
    // Leaves out markup such as the <?xml ...?> line and a simple <!DOCTYPE ...>.
    if (!inside.empty() && (inside.front() == '?' || inside.front() == '!')) continue;
    auto tag = ParseTag(inside);
    if (!tag) return std::nullopt;
    tags.push_back(std::move(*tag));
  }
  return tags;
}

// The fields tested here start at 0, so an attribute that was missing or not a number fails just
// as a written 0 does. The buffer window, quality and compression are not required.
bool Usable(const WmStreamConfig& stream) {
  if (stream.streamNumber == 0 || stream.bitrate == 0) return false;
  if (stream.type == WmStreamType::Audio) return stream.audio.sampleRate > 0 && stream.audio.channels > 0;
  return stream.video.width > 0 && stream.video.height > 0 && stream.video.frameTime > 0;
}

// Leaves the field at its default when there is no value, so bitCount stays 24 if the document
// doesn't give it.
template <typename Field>
void Assign(Field& field, const std::optional<std::int64_t>& value) {
  if (value) field = static_cast<Field>(*value);
}

}  // namespace

HRESULT LoadProfileByData(std::string_view document, std::shared_ptr<WmProfile>& profile) {
  // Cleared first, so that every failure below leaves the caller with a null profile.
  profile.reset();
  const auto tags = ReadTags(document);
  if (!tags) return E_INVALIDARG;

  std::optional<Tag> profileTag;
  std::vector<WmStreamConfig> streams;
  std::optional<WmStreamConfig> stream;
  for (const Tag& tag : *tags) {
    if (tag.name == "profile" && !tag.closing) {
      profileTag = tag;
    } else if (tag.name == "streamconfig" && !tag.closing) {
      // Lower-cased to match the constants, since the GUID may be written with capital hex digits.
      const std::string majorType = Lowercase(tag.Text("majortype"));
      if (majorType != kAudioMajorType && majorType != kVideoMajorType) return E_INVALIDARG;
      // Starts from defaults, so nothing carries over from the stream before.
      stream = WmStreamConfig{};
      stream->type = majorType == kAudioMajorType ? WmStreamType::Audio : WmStreamType::Video;
      Assign(stream->streamNumber, tag.Number("streamnumber"));
      Assign(stream->bitrate, tag.Number("bitrate"));
      Assign(stream->bufferWindow, tag.Number("bufferwindow"));
      stream->streamName = tag.Text("streamname");
      stream->inputName = tag.Text("inputname");
      stream->language = tag.Text("rfc1766langid");
    } else if (tag.name == "streamconfig" && tag.closing) {
      // Also refuses an end tag that has no open stream.
      if (!stream || !Usable(*stream)) return E_INVALIDARG;
      const auto number = stream->streamNumber;
      // Numbers must be unique, because WmProfile looks streams up by number and would find only
      // the first of two.
      if (std::any_of(streams.begin(), streams.end(), [number](const auto& s) { return s.streamNumber == number; }))
        return E_INVALIDARG;
      streams.push_back(std::move(*stream));
      // Back to no open stream: format tags between streams are ignored, and the check after the
      // loop can spot a stream left open.
      stream.reset();
    } else if (stream && tag.name == "waveformatex") {
      Assign(stream->audio.sampleRate, tag.Number("nsamplespersec"));
      Assign(stream->audio.channels, tag.Number("nchannels"));
    } else if (stream && tag.name == "videomediaprops") {
      Assign(stream->video.maxKeyFrameSpacing, tag.Number("maxkeyframespacing"));
      Assign(stream->video.quality, tag.Number("quality"));
    } else if (stream && tag.name == "videoinfoheader" && !tag.closing) {
      Assign(stream->video.frameTime, tag.Number("avgtimeperframe"));
    } else if (stream && tag.name == "bitmapinfoheader") {
      Assign(stream->video.width, tag.Number("biwidth"));
      Assign(stream->video.height, tag.Number("biheight"));
      Assign(stream->video.bitCount, tag.Number("bibitcount"));
      stream->video.compression = tag.Text("bicompression");
    }
  }
  // A stream still open here never met its end tag.
  if (!profileTag || stream || streams.empty()) return E_INVALIDARG;
  // Stays 0 when the document gives no readable version.
  std::uint32_t version = 0;
  Assign(version, profileTag->Number("version"));
  profile = std::make_shared<WmProfile>(profileTag->Text("name"), version, std::move(streams));
  return S_OK;
}

}  // namespace quorvane
