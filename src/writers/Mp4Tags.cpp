/*
 * Copies the source's tags into the atoms of an MP4 file. Everything is set on the tag in memory
 * first, and a single save at the end writes it out. A value the source lacks, be it an empty
 * text, a number not above 0 or no usable cover, leaves the file's own atom as it was instead of
 * clearing it.
 */
#include "writers/Mp4Tags.h"

#include <taglib/mp4coverart.h>

#include <optional>

#include "writers/TagText.h"

namespace quorvane {
namespace {

namespace MP4 = TagLib::MP4;

// The atom names begin with the copyright sign, Latin-1 0xA9.
void SetText(MP4::Tag& tag, const char* atom, const std::string& text) {
  // The name is given as Latin-1 explicitly, since the byte 0xA9 alone is not valid UTF-8.
  if (!text.empty()) tag.setItem(TagLib::String(atom, TagLib::String::Latin1), MP4::Item(FromUtf8(text)));
}

// Compares the exact lower-case name; anything else gives no format, and WriteMp4Tags skips that
// picture.
std::optional<MP4::CoverArt::Format> CoverFormat(const std::string& mimeType) {
  if (mimeType == "image/jpeg" || mimeType == "image/jpg") return MP4::CoverArt::JPEG;
  if (mimeType == "image/png") return MP4::CoverArt::PNG;
  if (mimeType == "image/bmp") return MP4::CoverArt::BMP;
  if (mimeType == "image/gif") return MP4::CoverArt::GIF;
  return std::nullopt;
}

}  // namespace

bool WriteMp4Tags(MP4::File& file, const SourceTags& tags, const std::vector<EmbeddedPicture>& pictures) {
  MP4::Tag& tag = *file.tag();
  // "\251" is octal for 0xA9. An octal escape takes at most three digits, so the letters after it
  // stay part of the name.
  SetText(tag, "\251nam", tags.title);
  SetText(tag, "\251ART", tags.artist);
  SetText(tag, "\251alb", tags.album);
  SetText(tag, "\251day", tags.year);
  SetText(tag, "\251gen", tags.genre);
  if (tags.track > 0) tag.setItem("trkn", MP4::Item(tags.track, tags.trackTotal));
  SetText(tag, "\251cmt", tags.description);
  SetText(tag, "aART", tags.albumArtist);
  SetText(tag, "\251wrt", tags.composer);
  if (tags.disc > 0) tag.setItem("disk", MP4::Item(tags.disc, tags.discTotal));
  MP4::CoverArtList covers;
  for (const auto& picture : pictures) {
    if (const auto format = CoverFormat(picture.mimeType)) covers.append(MP4::CoverArt(*format, ByteVectorOf(picture.data)));
  }
  // Replaces the whole cover list at once, so earlier covers don't remain beside the new ones.
  if (!covers.isEmpty()) tag.setItem("covr", MP4::Item(covers));
  return file.save();
}

}  // namespace quorvane
