#include "writers/Mp3Tags.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>

#include <memory>

#include "writers/TagText.h"

namespace quorvane {
namespace {

void SetTextFrame(TagLib::ID3v2::Tag& tag, const char* frameId, const std::string& text) {
  if (text.empty()) return;
  tag.removeFrames(frameId);
  auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(TagLib::ByteVector(frameId));
  frame->setText(FromUtf8(text));
  tag.addFrame(frame.release());  // the tag owns its frames
}

// TRCK holds "N/M"; the ID3v1 track is one byte, and a number it can't hold is left out
// rather than cut.
void SetTrack(TagLib::ID3v2::Tag& id3v2, TagLib::ID3v1::Tag& id3v1, const SourceTags& tags) {
  if (tags.track <= 0) return;
  auto text = std::to_string(tags.track);
  if (tags.trackTotal > 0) text += "/" + std::to_string(tags.trackTotal);
  SetTextFrame(id3v2, "TRCK", text);
  if (tags.track <= 255) id3v1.setTrack(static_cast<unsigned>(tags.track));
}

// A description outside Latin-1 is kept as Unicode (UTF-16 in an ID3v2.3 tag).
void AddPicture(TagLib::ID3v2::Tag& tag, const EmbeddedPicture& picture) {
  auto frame = std::make_unique<TagLib::ID3v2::AttachedPictureFrame>();
  const TagLib::String description = FromUtf8(picture.description);
  frame->setTextEncoding(description.isLatin1() ? TagLib::String::Latin1 : TagLib::String::UTF16);
  frame->setMimeType(FromUtf8(picture.mimeType));
  frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(picture.type));
  frame->setDescription(description);
  frame->setPicture(ByteVectorOf(picture.data));
  tag.addFrame(frame.release());
}

}  // namespace

// TagLib keeps the year as TDRC and writes it as TYER in an ID3v2.3 tag.
bool WriteMp3Tags(TagLib::MPEG::File& file, const SourceTags& tags, const std::vector<EmbeddedPicture>& pictures) {
  TagLib::ID3v2::Tag& id3v2 = *file.ID3v2Tag(true);
  TagLib::ID3v1::Tag& id3v1 = *file.ID3v1Tag(true);
  SetTextFrame(id3v2, "TIT2", tags.title);
  SetTextFrame(id3v2, "TPE1", tags.artist);
  if (!tags.description.empty()) id3v2.setComment(FromUtf8(tags.description));
  SetTextFrame(id3v2, "TALB", tags.album);
  SetTrack(id3v2, id3v1, tags);
  SetTextFrame(id3v2, "TDRC", tags.year);
  SetTextFrame(id3v2, "TCON", tags.genre);
  SetTextFrame(id3v2, "TPE2", tags.albumArtist);
  SetTextFrame(id3v2, "TCOM", tags.composer);
  SetTextFrame(id3v2, "TSRC", tags.isrc);
  if (tags.disc > 0)
    SetTextFrame(id3v2, "TPOS",
                 std::to_string(tags.disc) + (tags.discTotal > 0 ? "/" + std::to_string(tags.discTotal) : ""));
  for (const auto& picture : pictures) AddPicture(id3v2, picture);
  if (!tags.title.empty()) id3v1.setTitle(FromUtf8(tags.title));
  if (!tags.artist.empty()) id3v1.setArtist(FromUtf8(tags.artist));
  if (!tags.description.empty()) id3v1.setComment(FromUtf8(tags.description));
  if (!tags.album.empty()) id3v1.setAlbum(FromUtf8(tags.album));
  // A field ID3v1 can't hold leaves the block as the writer made it: a block left with
  // nothing in it would be dropped on saving.
  if (const unsigned year = YearNumber(tags.year); year > 0) id3v1.setYear(year);
  if (TagLib::ID3v1::genreIndex(FromUtf8(tags.genre)) != 255) id3v1.setGenre(FromUtf8(tags.genre));
  return file.save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3,
                   TagLib::File::DoNotDuplicate);
}

}  // namespace quorvane
