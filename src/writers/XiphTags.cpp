/*
 * Puts source tags and pictures into Vorbis comments, either a bare comment block or that of a
 * FLAC file. Both ways share the text fields but store pictures differently: inside the comments,
 * or as the FLAC file's own picture blocks. Only the FLAC way also saves; after the other the
 * caller still has to save.
 */
#include "writers/XiphTags.h"

#include <taglib/flacpicture.h>

#include <memory>

#include "writers/FlacMetadataSpace.h"
#include "writers/TagText.h"

namespace quorvane {
namespace {

// The last argument replaces the values already under that name, while empty text returns early
// and leaves them as they were.
void SetField(TagLib::Ogg::XiphComment& comments, const char* name, const std::string& text) {
  if (!text.empty()) comments.addField(name, FromUtf8(text), true);
}

void SetTextComments(TagLib::Ogg::XiphComment& comments, const SourceTags& tags) {
  SetField(comments, "TITLE", tags.title);
  SetField(comments, "ARTIST", tags.artist);
  SetField(comments, "ALBUM", tags.album);
  SetField(comments, "DATE", tags.year);
  SetField(comments, "GENRE", tags.genre);
  if (tags.track > 0) SetField(comments, "TRACKNUMBER", std::to_string(tags.track));
  // A total is written only beside its number: track 3 of 12 gives TRACKNUMBER=3 and
  // TRACKTOTAL=12, but track 0 with total 12 writes neither.
  if (tags.track > 0 && tags.trackTotal > 0) SetField(comments, "TRACKTOTAL", std::to_string(tags.trackTotal));
  SetField(comments, "COMMENT", tags.description);
  SetField(comments, "ALBUMARTIST", tags.albumArtist);
  SetField(comments, "COMPOSER", tags.composer);
  SetField(comments, "ISRC", tags.isrc);
  if (tags.disc > 0) SetField(comments, "DISCNUMBER", std::to_string(tags.disc));
  if (tags.disc > 0 && tags.discTotal > 0) SetField(comments, "DISCTOTAL", std::to_string(tags.discTotal));
}

// Width, height and colour depth stay 0: unknown, which readers accept.
std::unique_ptr<TagLib::FLAC::Picture> PictureBlock(const EmbeddedPicture& picture) {
  auto block = std::make_unique<TagLib::FLAC::Picture>();
  block->setMimeType(FromUtf8(picture.mimeType));
  block->setType(static_cast<TagLib::FLAC::Picture::Type>(picture.type));
  block->setDescription(FromUtf8(picture.description));
  block->setData(ByteVectorOf(picture.data));
  return block;
}

}  // namespace

void SetXiphComments(TagLib::Ogg::XiphComment& comments, const SourceTags& tags,
                     const std::vector<EmbeddedPicture>& pictures) {
  SetTextComments(comments, tags);
  for (const auto& picture : pictures) comments.addPicture(PictureBlock(picture).release());  // the comments own it
}

bool WriteFlacTags(TagLib::FLAC::File& file, const SourceTags& tags, const std::vector<EmbeddedPicture>& pictures) {
  // Passing true creates the comment block when the file has none, so the pointer can be
  // dereferenced.
  SetTextComments(*file.xiphComment(true), tags);
  for (const auto& picture : pictures) file.addPicture(PictureBlock(picture).release());  // the file owns it
  return SaveFlacMetadata(file);
}

}  // namespace quorvane
