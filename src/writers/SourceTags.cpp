#include "writers/SourceTags.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/commentsframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/trueaudiofile.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <array>
#include <charconv>
#include <iterator>
#include <string_view>
#include <vector>

#include "media/Id3v2Extent.h"
#include "writers/ContainerMetadata.h"
#include "writers/Id3v2Frames.h"
#include "writers/SourceTagFile.h"

namespace quorvane {
namespace {

namespace ASF = TagLib::ASF;
namespace ID3v2 = TagLib::ID3v2;

enum class Field { Title, Artist, Description, Album, Year, Genre, Track };

std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlank(" \t\r\n\0", 5);
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// The number `text` starts with, and where it ends; none when it starts otherwise.
std::optional<std::pair<int, std::string_view>> LeadingNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return std::make_pair(number, text.substr(static_cast<std::size_t>(end - text.data())));
}

std::string GenreOfNumber(int number) {
  // Built once: a genre frame may hold a reference a hundred thousand times over.
  static const TagLib::StringList names = TagLib::ID3v1::genreList();
  if (number < 0 || static_cast<unsigned>(number) >= names.size()) return {};
  return Utf8(names[static_cast<unsigned>(number)]);
}

// The genre that a version 2.3 reference at the start of `text` names ("(17)", "(RX)",
// "(CR)"), and the text after it; none when `text` starts otherwise.
std::optional<std::pair<std::string, std::string_view>> GenreReference(std::string_view text) {
  if (text.substr(0, 4) == "(RX)") return std::make_pair(std::string("Remix"), text.substr(4));
  if (text.substr(0, 4) == "(CR)") return std::make_pair(std::string("Cover"), text.substr(4));
  if (text.empty() || text.front() != '(') return std::nullopt;
  const auto number = LeadingNumber(text.substr(1));
  if (!number || number->second.empty() || number->second.front() != ')') return std::nullopt;
  return std::make_pair(GenreOfNumber(number->first), number->second.substr(1));
}

// A genre as a reader shows it: "17" and "(17)" are "Rock", "(17)Hard" is the refinement
// "Hard", "(RX)" and "(CR)" are "Remix" and "Cover", "((" escapes a genre that starts with "(".
std::string GenreName(std::string_view text) {
  std::string referenced;
  text = Trimmed(text);
  while (const auto reference = GenreReference(text)) {
    if (referenced.empty()) referenced = reference->first;
    text = Trimmed(reference->second);
  }
  if (text.empty()) return referenced;
  if (text.substr(0, 2) == "((") return std::string(text.substr(1));
  // TagLib gives the references of older versions without their parentheses.
  if (text == "RX") return "Remix";
  if (text == "CR") return "Cover";
  if (const auto number = LeadingNumber(text); number && number->second.empty()) {
    const auto name = GenreOfNumber(number->first);
    if (!name.empty()) return name;
  }
  return std::string(text);
}

// Collects the first non-empty value of each field.
class TagMerge {
 public:
  void Offer(Field field, const TagLib::String& text) { Offer(field, Utf8(text)); }
  void Offer(Field field, const std::string& text) { Offer(field, std::string_view(text)); }

  void Offer(Field field, std::string_view raw) {
    const auto text = Trimmed(raw);
    if (text.empty()) return;
    if (field == Field::Track) return OfferTrack(text);
    std::string& slot = Slot(field);
    if (!slot.empty()) return;
    slot = field == Field::Genre ? GenreName(text) : std::string(text);
  }

  void OfferNumber(Field field, unsigned number) {
    if (number > 0) Offer(field, std::string_view(std::to_string(number)));
  }

  const SourceTags& Tags() const { return tags_; }

 private:
  // "N" or "N/M"; anything else after N is not a track number.
  void OfferTrack(std::string_view text) {
    if (tags_.track > 0) return;
    const auto number = LeadingNumber(text);
    if (!number || number->first <= 0) return;
    const auto rest = number->second;
    if (rest.empty()) {
      tags_.track = number->first;
      return;
    }
    if (rest.front() != '/') return;
    tags_.track = number->first;
    const auto total = LeadingNumber(rest.substr(1));
    if (total && total->second.empty() && total->first > 0) tags_.trackTotal = total->first;
  }

  std::string& Slot(Field field) {
    switch (field) {
      case Field::Title: return tags_.title;
      case Field::Artist: return tags_.artist;
      case Field::Description: return tags_.description;
      case Field::Album: return tags_.album;
      case Field::Year: return tags_.year;
      default: return tags_.genre;
    }
  }

  SourceTags tags_;
};

struct FrameField {
  const char* frameId;
  Field field;
};

// TagLib reads older versions' frames under their version 4 names (TYER becomes TDRC).
constexpr std::array<FrameField, 7> kTextFrames = {{
    {"TIT2", Field::Title},
    {"TPE1", Field::Artist},
    {"TALB", Field::Album},
    {"TDRC", Field::Year},
    {"TYER", Field::Year},
    {"TCON", Field::Genre},
    {"TRCK", Field::Track},
}};

void OfferId3v2Frames(TagMerge& merge, const std::vector<const ID3v2::Frame*>& frames) {
  for (const auto* frame : frames) {
    const auto* text = dynamic_cast<const ID3v2::TextIdentificationFrame*>(frame);
    if (!text) continue;
    for (const auto& [frameId, field] : kTextFrames) {
      if (frame->frameID() != frameId) continue;
      for (const auto& value : text->fieldList()) merge.Offer(field, value);
    }
  }
  // A comment without a description is the comment; described ones (a player's private
  // notes among them) count only when there is none.
  for (const bool described : {false, true}) {
    for (const auto* frame : frames) {
      const auto* comment = dynamic_cast<const ID3v2::CommentsFrame*>(frame);
      if (comment && comment->description().isEmpty() != described) merge.Offer(Field::Description, comment->text());
    }
  }
  // Some writers (libavformat among them) keep the comment in a user text frame.
  for (const auto* frame : frames) {
    const auto* user = dynamic_cast<const ID3v2::UserTextIdentificationFrame*>(frame);
    if (!user || user->description().upper() != "COMMENT") continue;
    const TagLib::StringList values = user->fieldList();  // the description, then the values
    if (values.size() < 2) continue;
    for (auto value = std::next(values.begin()); value != values.end(); ++value) merge.Offer(Field::Description, *value);
  }
}

void OfferApe(TagMerge& merge, const TagLib::APE::Tag& tag) {
  // libavformat writes the year as DATE.
  constexpr std::array<std::pair<const char*, Field>, 8> kItems = {{
      {"TITLE", Field::Title},
      {"ARTIST", Field::Artist},
      {"COMMENT", Field::Description},
      {"ALBUM", Field::Album},
      {"YEAR", Field::Year},
      {"DATE", Field::Year},
      {"GENRE", Field::Genre},
      {"TRACK", Field::Track},
  }};
  const auto& items = tag.itemListMap();
  for (const auto& [key, field] : kItems) {
    const auto item = items.find(key);
    if (item == items.end() || item->second.type() != TagLib::APE::Item::Text) continue;
    for (const auto& value : item->second.values()) merge.Offer(field, value);
  }
}

void OfferBasicTag(TagMerge& merge, const TagLib::Tag& tag) {
  merge.Offer(Field::Title, tag.title());
  merge.Offer(Field::Artist, tag.artist());
  merge.Offer(Field::Description, tag.comment());
  merge.Offer(Field::Album, tag.album());
  merge.OfferNumber(Field::Year, tag.year());
  merge.Offer(Field::Genre, tag.genre());
  merge.OfferNumber(Field::Track, tag.track());
}

void OfferInfo(TagMerge& merge, const TagLib::RIFF::Info::Tag& tag) {
  constexpr std::array<std::pair<const char*, Field>, 8> kChunks = {{
      {"INAM", Field::Title},
      {"IART", Field::Artist},
      {"ICMT", Field::Description},
      {"IPRD", Field::Album},
      {"ICRD", Field::Year},
      {"IGNR", Field::Genre},
      {"ITRK", Field::Track},
      {"IPRT", Field::Track},
  }};
  for (const auto& [chunk, field] : kChunks) merge.Offer(field, tag.fieldText(chunk));
}

// An attribute's value as text; binary values have none.
std::string AttributeText(const ASF::Attribute& attribute) {
  switch (attribute.type()) {
    case ASF::Attribute::UnicodeType: return Utf8(attribute.toString());
    case ASF::Attribute::DWordType: return std::to_string(attribute.toUInt());
    case ASF::Attribute::QWordType: return std::to_string(attribute.toULongLong());
    case ASF::Attribute::WordType: return std::to_string(attribute.toUShort());
    default: return {};
  }
}

// Windows Media's attribute names, in the order they count. libavformat's container metadata
// comes under the same names.
constexpr std::array<std::pair<std::string_view, Field>, 9> kAsfAttributes = {{
    {"Title", Field::Title},
    {"Author", Field::Artist},
    {"Description", Field::Description},
    {"WM/AlbumTitle", Field::Album},
    {"WM/Year", Field::Year},
    {"WM/Genre", Field::Genre},
    {"WM/GenreID", Field::Genre},
    {"WM/TrackNumber", Field::Track},
    {"WM/Track", Field::Track},
}};

void OfferAsf(TagMerge& merge, const ASF::Tag& tag) {
  for (const auto& [name, field] : kAsfAttributes) {
    // "WM/Track" counts from 0.
    const bool zeroBased = name == "WM/Track";
    for (const auto& attribute : tag.attribute(TagLib::String(std::string(name)))) {
      const auto text = AttributeText(attribute);
      const auto number = zeroBased ? LeadingNumber(text) : std::nullopt;
      merge.Offer(field, number ? std::to_string(number->first + 1) : text);
    }
  }
  merge.Offer(Field::Title, tag.title());
  merge.Offer(Field::Artist, tag.artist());
  merge.Offer(Field::Description, tag.comment());
}

void OfferMpeg(TagMerge& merge, const std::vector<Id3v2TagFrames>& tags, TagLib::MPEG::File& file) {
  std::vector<const ID3v2::Frame*> frames;
  for (const auto& tag : tags) {
    for (const auto& frame : tag.frames) frames.push_back(frame.get());
  }
  OfferId3v2Frames(merge, frames);
  if (file.hasAPETag()) OfferApe(merge, *file.APETag());
  if (file.hasID3v1Tag()) OfferBasicTag(merge, *file.ID3v1Tag());
}

void OfferId3v2Tag(TagMerge& merge, const ID3v2::Tag& tag) {
  const auto& list = tag.frameList();
  OfferId3v2Frames(merge, std::vector<const ID3v2::Frame*>(list.begin(), list.end()));
}

void OfferWav(TagMerge& merge, TagLib::RIFF::WAV::File& file) {
  if (file.hasID3v2Tag()) OfferId3v2Tag(merge, *file.ID3v2Tag());
  if (file.hasInfoTag()) OfferInfo(merge, *file.InfoTag());
}

// Vorbis comments and MP4 atoms under TagLib's common property names. A track number without
// its total ("3", as Vorbis comments keep it) takes the total from a field of its own.
void OfferProperties(TagMerge& merge, const TagLib::PropertyMap& properties) {
  constexpr std::array<std::pair<const char*, Field>, 8> kProperties = {{
      {"TITLE", Field::Title},
      {"ARTIST", Field::Artist},
      {"COMMENT", Field::Description},
      {"DESCRIPTION", Field::Description},
      {"ALBUM", Field::Album},
      {"DATE", Field::Year},
      {"YEAR", Field::Year},
      {"GENRE", Field::Genre},
  }};
  for (const auto& [key, field] : kProperties) {
    for (const auto& value : properties[key]) merge.Offer(field, value);
  }
  std::string total;
  for (const char* key : {"TRACKTOTAL", "TOTALTRACKS"}) {
    if (total.empty() && !properties[key].isEmpty()) total = Utf8(properties[key].front());
  }
  for (const auto& value : properties["TRACKNUMBER"]) {
    const std::string track = Utf8(value);
    const bool hasTotal = track.find('/') != std::string::npos;
    merge.Offer(Field::Track, hasTotal || total.empty() ? track : track + "/" + total);
  }
}

void OfferFlac(TagMerge& merge, TagLib::FLAC::File& file) {
  if (file.hasXiphComment()) OfferProperties(merge, file.xiphComment()->properties());
  if (file.hasID3v2Tag()) OfferId3v2Tag(merge, *file.ID3v2Tag());
  if (file.hasID3v1Tag()) OfferBasicTag(merge, *file.ID3v1Tag());
}

// The formats whose tags TagLib reads in full: each with its own tags in the order they count.
// False for the rest.
bool OfferTagsOfFormat(TagMerge& merge, const SourceTagFile& tagFile, TagLib::File& file) {
  if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file)) {
    OfferMpeg(merge, tagFile.Id3v2Tags(), *mpeg);
  } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file)) {
    OfferWav(merge, *wav);
  } else if (const auto* asf = dynamic_cast<const ASF::File*>(&file)) {
    OfferAsf(merge, *asf->tag());
  } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) {
    OfferFlac(merge, *flac);
  } else if (const auto* xiph = dynamic_cast<const TagLib::Ogg::XiphComment*>(file.tag())) {
    OfferProperties(merge, xiph->properties());  // Ogg Vorbis, Opus, FLAC and Speex
  } else if (const auto* mp4 = dynamic_cast<const TagLib::MP4::File*>(&file)) {
    OfferProperties(merge, mp4->properties());
  } else if (auto* ape = dynamic_cast<TagLib::APE::File*>(&file)) {
    if (ape->hasAPETag()) OfferApe(merge, *ape->APETag());
    if (ape->hasID3v1Tag()) OfferBasicTag(merge, *ape->ID3v1Tag());
  } else if (auto* wavPack = dynamic_cast<TagLib::WavPack::File*>(&file)) {
    if (wavPack->hasAPETag()) OfferApe(merge, *wavPack->APETag());
    if (wavPack->hasID3v1Tag()) OfferBasicTag(merge, *wavPack->ID3v1Tag());
  } else if (auto* musepack = dynamic_cast<TagLib::MPC::File*>(&file)) {
    if (musepack->hasAPETag()) OfferApe(merge, *musepack->APETag());
    if (musepack->hasID3v1Tag()) OfferBasicTag(merge, *musepack->ID3v1Tag());
  } else if (auto* trueAudio = dynamic_cast<TagLib::TrueAudio::File*>(&file)) {
    if (trueAudio->hasID3v2Tag()) OfferId3v2Tag(merge, *trueAudio->ID3v2Tag());
    if (trueAudio->hasID3v1Tag()) OfferBasicTag(merge, *trueAudio->ID3v1Tag());
  } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(&file)) {
    if (aiff->hasID3v2Tag()) OfferId3v2Tag(merge, *aiff->tag());
  } else {
    return false;
  }
  return true;
}

// What TagLib reads. True when it read the file's tags in full, format by format: then
// libavformat, which reads the same tags less carefully, has nothing to add.
bool OfferTagLibTags(TagMerge& merge, const SourceTagFile& file) {
  if (!file.File()) return false;
  if (OfferTagsOfFormat(merge, file, *file.File())) return true;
  if (file.File()->tag()) OfferBasicTag(merge, *file.File()->tag());
  return false;
}

std::optional<Field> FieldOfAttribute(std::string_view name) {
  for (const auto& [known, field] : kAsfAttributes) {
    if (known == name) return field;
  }
  return std::nullopt;
}

}  // namespace

bool IsEmpty(const SourceTags& tags) {
  return tags.title.empty() && tags.artist.empty() && tags.description.empty() && tags.album.empty() &&
         tags.year.empty() && tags.genre.empty() && tags.track <= 0;
}

std::optional<SourceTags> ReadSourceTags(const std::string& path) { return ReadSourceTags(SourceByName(path)); }

std::optional<SourceTags> ReadSourceTags(const SourceFileRef& source) { return ReadSourceTags(SourceTagFile(source)); }

std::optional<SourceTags> ReadSourceTags(const SourceTagFile& file) {
  TagMerge merge;
  const bool readInFull = OfferTagLibTags(merge, file);
  if (readInFull && !IsEmpty(merge.Tags())) return merge.Tags();
  // libavformat also tells whether a file without tags is media at all. Leading ID3v2 tags of
  // pictures, which our own walk read, are left out of its view: it would read them whole.
  const std::uint64_t skipped = file.ViewStart() >= kPictureTagBytes ? file.ViewStart() : 0;
  const auto container = ReadContainerMetadata(file.Source().readPath, skipped);
  if (!container && IsEmpty(merge.Tags())) return std::nullopt;
  if (container) {
    for (const auto& attribute : *container) {
      if (const auto field = FieldOfAttribute(attribute.name)) merge.Offer(*field, attribute.text);
    }
  }
  return merge.Tags();
}

unsigned YearNumber(const std::string& year) {
  unsigned number = 0;
  std::from_chars(year.data(), year.data() + year.size(), number);
  return number;
}

}  // namespace quorvane
