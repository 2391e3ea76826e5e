#include "writers/MetadataTransfer.h"

#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <iostream>
#include <memory>

#include "writers/FormatLookup.h"
#include "writers/LeadingBlock.h"
#include "writers/SourceTags.h"

namespace quorvane {
namespace {

namespace ASF = TagLib::ASF;

TagLib::String FromUtf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }

void SetText(ASF::Tag& tag, const char* name, const std::string& text) {
  if (!text.empty()) tag.setAttribute(name, ASF::Attribute(FromUtf8(text)));
}

// Windows Media keeps the track number as a DWORD, with no place for the total.
bool WriteAsf(ASF::File& file, const SourceTags& tags) {
  ASF::Tag& tag = *file.tag();
  if (!tags.title.empty()) tag.setTitle(FromUtf8(tags.title));
  if (!tags.artist.empty()) tag.setArtist(FromUtf8(tags.artist));
  if (!tags.description.empty()) tag.setComment(FromUtf8(tags.description));
  SetText(tag, "WM/AlbumTitle", tags.album);
  if (tags.track > 0) tag.setAttribute("WM/TrackNumber", ASF::Attribute(static_cast<unsigned int>(tags.track)));
  SetText(tag, "WM/Year", tags.year);
  SetText(tag, "WM/Genre", tags.genre);
  return file.save();
}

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

// ID3v2.3 frames and an ID3v1 block that matches them. TagLib keeps the year as TDRC and
// writes it as TYER in an ID3v2.3 tag.
bool WriteMp3(TagLib::MPEG::File& file, const SourceTags& tags) {
  TagLib::ID3v2::Tag& id3v2 = *file.ID3v2Tag(true);
  TagLib::ID3v1::Tag& id3v1 = *file.ID3v1Tag(true);
  SetTextFrame(id3v2, "TIT2", tags.title);
  SetTextFrame(id3v2, "TPE1", tags.artist);
  if (!tags.description.empty()) id3v2.setComment(FromUtf8(tags.description));
  SetTextFrame(id3v2, "TALB", tags.album);
  SetTrack(id3v2, id3v1, tags);
  SetTextFrame(id3v2, "TDRC", tags.year);
  SetTextFrame(id3v2, "TCON", tags.genre);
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

// False only when tags were to be written and writing them failed. The destination may be null.
bool TransferInto(const std::string& sourcePath, TagLib::File* destination, const MetadataLog& log) {
  const auto tags = ReadSourceTags(sourcePath);
  if (!tags) {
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
  if (IsEmpty(*tags)) return true;
  const bool saved = asf ? WriteAsf(*asf, *tags) : WriteMp3(*mpeg, *tags);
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
