#include "writers/MetadataTransfer.h"

#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "writers/ContainerMetadata.h"
#include "writers/FormatLookup.h"
#include "writers/LeadingBlock.h"

namespace quorvane {
namespace {

namespace ASF = TagLib::ASF;

// The attributes copied, in the order they are copied.
constexpr std::array<std::string_view, 8> kAttributeNames = {
    "Title", "Author", "Description", "WM/AlbumTitle", "WM/Track", "WM/TrackNumber", "WM/Year", "WM/Genre"};

// Where TagLib's format-neutral property names hold the same attributes ("WM/Track", the
// zero-based track, has no counterpart).
constexpr std::array<std::pair<std::string_view, const char*>, 7> kPropertyKeys = {{
    {"Title", "TITLE"},
    {"Author", "ARTIST"},
    {"Description", "COMMENT"},
    {"WM/AlbumTitle", "ALBUM"},
    {"WM/TrackNumber", "TRACKNUMBER"},
    {"WM/Year", "DATE"},
    {"WM/Genre", "GENRE"},
}};

// An attribute with the type Windows Media stores it under.
struct NamedAttribute {
  std::string_view name;
  ASF::Attribute value;
};
using Attributes = std::vector<NamedAttribute>;

bool IsTrackAttribute(std::string_view name) { return name == "WM/Track" || name == "WM/TrackNumber"; }

// The number a text starts with: "7/12" gives 7, "2003-05-01" gives 2003.
std::optional<std::uint32_t> LeadingNumber(std::string_view text) {
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return number;
}

// A track number written as "7" or "7/12"; other texts are not numbers.
std::optional<std::uint32_t> TrackNumber(std::string_view text) {
  std::uint32_t number = 0;
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, number);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  if (end == last) return number;
  if (*end != '/') return std::nullopt;
  std::uint32_t total = 0;
  const auto [totalEnd, totalError] = std::from_chars(end + 1, last, total);
  if (totalError != std::errc() || totalEnd != last || totalEnd == end + 1) return std::nullopt;
  return number;
}

std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }
TagLib::String FromUtf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }

// Track numbers are DWORDs in Windows Media files; every other attribute is text.
ASF::Attribute AttributeFromText(std::string_view name, const TagLib::String& text) {
  if (IsTrackAttribute(name)) {
    if (const auto number = TrackNumber(Utf8(text))) return ASF::Attribute(static_cast<unsigned int>(*number));
  }
  return ASF::Attribute(text);
}

// The attribute's value as text; binary values have none.
std::optional<TagLib::String> TextOf(const ASF::Attribute& attribute) {
  switch (attribute.type()) {
    case ASF::Attribute::UnicodeType: return attribute.toString();
    case ASF::Attribute::DWordType: return FromUtf8(std::to_string(attribute.toUInt()));
    case ASF::Attribute::QWordType: return FromUtf8(std::to_string(attribute.toULongLong()));
    case ASF::Attribute::WordType: return FromUtf8(std::to_string(attribute.toUShort()));
    case ASF::Attribute::BoolType: return FromUtf8(attribute.toBool() ? "1" : "0");
    default: return std::nullopt;
  }
}

// Title, Author and Description live in the ASF content description, not among the
// attributes.
bool InContentDescription(std::string_view name) {
  return name == "Title" || name == "Author" || name == "Description";
}

TagLib::String ContentDescription(const ASF::Tag& tag, std::string_view name) {
  if (name == "Title") return tag.title();
  if (name == "Author") return tag.artist();
  return tag.comment();
}

Attributes ReadAsfAttributes(const ASF::Tag& tag) {
  Attributes attributes;
  for (const auto name : kAttributeNames) {
    if (InContentDescription(name)) {
      const TagLib::String text = ContentDescription(tag, name);
      if (!text.isEmpty()) attributes.push_back({name, ASF::Attribute(text)});
      continue;
    }
    const ASF::AttributeList values = tag.attribute(TagLib::String(std::string(name), TagLib::String::UTF8));
    if (!values.isEmpty()) attributes.push_back({name, values.front()});
  }
  return attributes;
}

Attributes ReadPropertyAttributes(const TagLib::PropertyMap& properties) {
  Attributes attributes;
  for (const auto& [name, key] : kPropertyKeys) {
    const auto found = properties.find(key);
    if (found == properties.end() || found->second.isEmpty()) continue;
    const TagLib::String text = found->second.toString("; ");
    if (!text.isEmpty()) attributes.push_back({name, AttributeFromText(name, text)});
  }
  return attributes;
}

std::string_view KnownName(const std::string& name) {
  for (const auto known : kAttributeNames) {
    if (known == name) return known;
  }
  return {};
}

// The source's attributes, in copy order. Where TagLib finds none, libavformat reads the
// container's metadata and also tells whether the file is media at all; nothing when it isn't.
std::optional<Attributes> ReadSourceAttributes(const std::string& path) {
  {
    const TagLib::FileRef source(path.c_str(), false);
    if (!source.isNull()) {
      const auto* asf = dynamic_cast<const ASF::File*>(source.file());
      auto attributes = asf ? ReadAsfAttributes(*asf->tag()) : ReadPropertyAttributes(source.file()->properties());
      if (!attributes.empty()) return attributes;
    }
  }
  const auto container = ReadContainerMetadata(path);
  if (!container) return std::nullopt;
  Attributes attributes;
  for (const auto& [name, text] : *container) {
    const auto known = KnownName(name);
    attributes.push_back({known, AttributeFromText(known, FromUtf8(text))});
  }
  return attributes;
}

bool WriteAsf(ASF::File& file, const Attributes& attributes) {
  ASF::Tag& tag = *file.tag();
  for (const auto& [name, value] : attributes) {
    if (InContentDescription(name)) {
      const auto text = TextOf(value);
      if (!text) continue;
      if (name == "Title") tag.setTitle(*text);
      if (name == "Author") tag.setArtist(*text);
      if (name == "Description") tag.setComment(*text);
      continue;
    }
    tag.setAttribute(TagLib::String(std::string(name), TagLib::String::UTF8), value);
  }
  return file.save();
}

// Where an attribute goes in an MP3 file. TagLib keeps the year as TDRC and writes it as
// TYER in an ID3v2.3 tag.
struct Id3Target {
  std::string_view attribute;
  const char* frame;
  void (*setId3v1)(TagLib::ID3v1::Tag& tag, const TagLib::String& text);
};

void SetId3v1Title(TagLib::ID3v1::Tag& tag, const TagLib::String& text) { tag.setTitle(text); }
void SetId3v1Artist(TagLib::ID3v1::Tag& tag, const TagLib::String& text) { tag.setArtist(text); }
void SetId3v1Comment(TagLib::ID3v1::Tag& tag, const TagLib::String& text) { tag.setComment(text); }
void SetId3v1Album(TagLib::ID3v1::Tag& tag, const TagLib::String& text) { tag.setAlbum(text); }
void SetId3v1Genre(TagLib::ID3v1::Tag& tag, const TagLib::String& text) { tag.setGenre(text); }
void SetId3v1Year(TagLib::ID3v1::Tag& tag, const TagLib::String& text) {
  tag.setYear(LeadingNumber(Utf8(text)).value_or(0));
}
// The ID3v1 track is one byte; a number it can't hold is left out rather than cut.
void SetId3v1Track(TagLib::ID3v1::Tag& tag, const TagLib::String& text) {
  const auto track = LeadingNumber(Utf8(text)).value_or(0);
  tag.setTrack(track <= 255 ? track : 0);
}

constexpr std::array<Id3Target, 8> kId3Targets = {{
    {"Title", "TIT2", SetId3v1Title},
    {"Author", "TPE1", SetId3v1Artist},
    {"Description", "COMM", SetId3v1Comment},
    {"WM/AlbumTitle", "TALB", SetId3v1Album},
    {"WM/Track", "TRCK", SetId3v1Track},
    {"WM/TrackNumber", "TRCK", SetId3v1Track},
    {"WM/Year", "TDRC", SetId3v1Year},
    {"WM/Genre", "TCON", SetId3v1Genre},
}};

// The frame text of an attribute. "WM/Track" counts from 0, TRCK from 1; a "WM/TrackNumber"
// copied after it replaces it.
std::optional<TagLib::String> Id3Text(std::string_view name, const ASF::Attribute& value) {
  const auto text = TextOf(value);
  if (!text || text->isEmpty() || name != "WM/Track") return text;
  const auto zeroBased = LeadingNumber(Utf8(*text));
  if (!zeroBased) return std::nullopt;
  return FromUtf8(std::to_string(std::uint64_t{*zeroBased} + 1));
}

void SetTextFrame(TagLib::ID3v2::Tag& tag, const char* frameId, const TagLib::String& text) {
  tag.removeFrames(frameId);
  auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(TagLib::ByteVector(frameId));
  frame->setText(text);
  tag.addFrame(frame.release());  // the tag owns its frames
}

bool WriteMp3(TagLib::MPEG::File& file, const Attributes& attributes) {
  TagLib::ID3v2::Tag& id3v2 = *file.ID3v2Tag(true);
  TagLib::ID3v1::Tag& id3v1 = *file.ID3v1Tag(true);
  for (const auto& [name, value] : attributes) {
    const auto text = Id3Text(name, value);
    if (!text || text->isEmpty()) continue;
    for (const auto& target : kId3Targets) {
      if (target.attribute != name) continue;
      if (std::string_view(target.frame) == "COMM") {
        id3v2.setComment(*text);
      } else {
        SetTextFrame(id3v2, target.frame, *text);
      }
      target.setId3v1(id3v1, *text);
    }
  }
  return file.save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3,
                   TagLib::File::DoNotDuplicate);
}

// False only when tags were to be written and writing them failed. The destination may be null.
bool TransferInto(const std::string& sourcePath, TagLib::File* destination, const MetadataLog& log) {
  const auto attributes = ReadSourceAttributes(sourcePath);
  if (!attributes) {
    log("Failed to open source file for metadata transfer.\n");
    return true;
  }
  auto* asf = dynamic_cast<ASF::File*>(destination);
  auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(destination);
  // TagLib takes any file named .mp3 for one; without a single MPEG frame it is none.
  if (mpeg && mpeg->firstFrameOffset() < 0) mpeg = nullptr;
  if ((!asf && !mpeg) || !destination->isValid() || destination->readOnly()) {
    log("Failed to open destination file for metadata transfer.\n");
    return true;
  }
  if (attributes->empty()) return true;
  const bool saved = asf ? WriteAsf(*asf, *attributes) : WriteMp3(*mpeg, *attributes);
  if (!saved) log("Failed to write metadata to destination file.\n");
  return saved;
}

bool TakesTags(int outputFormat) { return outputFormat == FormatCode::Mp3 || outputFormat == FormatCode::Wma; }

// The tag library's view of an output of a known format, opened under any name.
std::unique_ptr<TagLib::File> OpenOutput(const std::string& path, int outputFormat) {
  if (outputFormat == FormatCode::Mp3) return std::make_unique<TagLib::MPEG::File>(path.c_str(), false);
  if (outputFormat == FormatCode::Wma) return std::make_unique<ASF::File>(path.c_str(), false);
  return nullptr;
}

void TransferOrThrow(const std::string& sourcePath, const std::string& destinationPath, const MetadataLog& log) {
  const TagLib::FileRef destination(destinationPath.c_str(), false);
  TransferInto(sourcePath, destination.isNull() ? nullptr : destination.file(), log);
}

}  // namespace

bool TransferMetadataInto(const std::string& sourcePath, const std::string& destinationFile, int outputFormat,
                          const MetadataLog& log) {
  try {
    // A format that takes no tags (WAV) is not a failure to mention.
    if (!TakesTags(outputFormat)) return true;
    const auto before = ReadLeadingBlock(destinationFile, outputFormat);
    bool saved = true;
    {
      const auto destination = OpenOutput(destinationFile, outputFormat);
      saved = TransferInto(sourcePath, destination.get(), log);
    }
    // The tag library does not see every failed write; the file's shape does.
    const auto after = ReadLeadingBlock(destinationFile, outputFormat);
    if (saved && before && (!after || !OnlyTheLeadingBlockChanged(*before, *after))) {
      log("Failed to write metadata to destination file.\n");
      saved = false;
    }
    return saved;
  } catch (const std::exception& error) {
    log(std::string("Metadata transfer failed: ") + error.what() + "\n");
    return false;
  }
}

void TransferMetadata(const std::string& sourcePath, const std::string& destinationPath) {
  TransferMetadata(sourcePath, destinationPath, [](const std::string& message) { std::cout << message << std::flush; });
}

void TransferMetadata(const std::string& sourcePath, const std::string& destinationPath, const MetadataLog& log) {
  // A conversion that succeeded stays a success whatever happens here.
  try {
    TransferOrThrow(sourcePath, destinationPath, log);
  } catch (const std::exception& error) {
    log(std::string("Metadata transfer failed: ") + error.what() + "\n");
  }
}

}  // namespace quorvane
