/*
 * Carries a source's tags and pictures over into a Windows Media file's tag and saves it. Empty
 * texts and numbers that are zero or less are skipped, so what the tag already holds under those
 * names stays. Nothing reaches the disk before the final save, whose result is the only failure
 * reported.
 */
#include "writers/AsfTags.h"

#include <taglib/asfpicture.h>

#include "writers/TagText.h"

namespace quorvane {
namespace {

namespace ASF = TagLib::ASF;

void SetText(ASF::Tag& tag, const char* name, const std::string& text) {
  if (!text.empty()) tag.setAttribute(name, ASF::Attribute(FromUtf8(text)));
}

}  // namespace

// Windows Media keeps the track number as a DWORD, with no place for the total.
bool WriteAsfTags(ASF::File& file, const SourceTags& tags, const std::vector<EmbeddedPicture>& pictures) {
  ASF::Tag& tag = *file.tag();
  if (!tags.title.empty()) tag.setTitle(FromUtf8(tags.title));
  if (!tags.artist.empty()) tag.setArtist(FromUtf8(tags.artist));
  if (!tags.description.empty()) tag.setComment(FromUtf8(tags.description));
  SetText(tag, "WM/AlbumTitle", tags.album);
  if (tags.track > 0) tag.setAttribute("WM/TrackNumber", ASF::Attribute(static_cast<unsigned int>(tags.track)));
  SetText(tag, "WM/Year", tags.year);
  SetText(tag, "WM/Genre", tags.genre);
  SetText(tag, "WM/AlbumArtist", tags.albumArtist);
  SetText(tag, "WM/Composer", tags.composer);
  SetText(tag, "WM/ISRC", tags.isrc);
  // Stored as text, unlike the track number: disc 2 becomes the string "2".
  if (tags.disc > 0) SetText(tag, "WM/PartOfSet", std::to_string(tags.disc));
  for (const auto& picture : pictures) {
    ASF::Picture attribute;
    attribute.setMimeType(FromUtf8(picture.mimeType));
    attribute.setType(static_cast<ASF::Picture::Type>(picture.type));
    attribute.setDescription(FromUtf8(picture.description));
    attribute.setPicture(ByteVectorOf(picture.data));
    // Added rather than set: setAttribute would replace the pictures before it and leave only the
    // last one.
    tag.addAttribute("WM/Picture", ASF::Attribute(attribute));
  }
  return file.save();
}

}  // namespace quorvane
