#include "writers/MetadataTransfer.h"

#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggfile.h>
#include <taglib/xiphcomment.h>

#include <iostream>
#include <memory>

#include "writers/AsfTags.h"
#include "media/FormatLookup.h"
#include "writers/TagBlock.h"
#include "writers/Mp3Tags.h"
#include "writers/Mp4Tags.h"
#include "writers/OutputTagFile.h"
#include "media/PictureBudget.h"
#include "writers/SourcePictures.h"
#include "writers/SourceTags.h"
#include "writers/XiphTags.h"

namespace quorvane {
namespace {

namespace ASF = TagLib::ASF;

enum class TagKind { None, Asf, Mp3, Flac, Ogg, Mp4 };

// How a destination keeps its tags; None for a file that keeps none (WAV) or is no media.
TagKind TagKindOf(TagLib::File* destination) {
  if (!destination || !destination->isValid() || destination->readOnly()) return TagKind::None;
  if (dynamic_cast<ASF::File*>(destination)) return TagKind::Asf;
  // TagLib takes any file named .mp3 for one; without a single MPEG frame it is none.
  if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(destination)) {
    return mpeg->firstFrameOffset() < 0 ? TagKind::None : TagKind::Mp3;
  }
  if (dynamic_cast<TagLib::FLAC::File*>(destination)) return TagKind::Flac;
  if (dynamic_cast<TagLib::Ogg::File*>(destination) && dynamic_cast<TagLib::Ogg::XiphComment*>(destination->tag())) {
    return TagKind::Ogg;  // Vorbis, Opus
  }
  if (dynamic_cast<TagLib::MP4::File*>(destination)) return TagKind::Mp4;
  return TagKind::None;
}

std::string PictureName(const EmbeddedPicture& picture) {
  std::string name = "Picture";
  if (!picture.description.empty()) name += " \"" + picture.description + "\"";
  return name + " (" + picture.mimeType + ", " + std::to_string(picture.Bytes()) + " bytes)";
}

// The source's pictures that go into an output of this kind, each left out with its reason.
std::vector<EmbeddedPicture> CarriedPictures(std::vector<EmbeddedPicture> pictures, TagKind kind,
                                             const MetadataLog& log) {
  std::vector<EmbeddedPicture> carried;
  std::uint64_t bytes = 0;
  for (auto& picture : pictures) {
    const std::uint64_t blockBytes =
        PictureBlockBytes(picture.mimeType.size(), picture.description.size(), picture.Bytes());
    if (kind == TagKind::Mp4 && !Mp4TakesPicture(picture.mimeType)) {
      log(PictureName(picture) + " left out: an MP4 cover is a JPEG, PNG, BMP or GIF image.\n");
    } else if (picture.unreadBytes > 0 || blockBytes > kCarriedPictureBytes - bytes) {
      log(PictureName(picture) + " left out: the pictures carried into an output take at most 16 MiB.\n");
    } else {
      bytes += blockBytes;
      carried.push_back(std::move(picture));
    }
  }
  return carried;
}

bool WriteTags(TagLib::File& destination, TagKind kind, const SourceTags& tags,
               const std::vector<EmbeddedPicture>& pictures) {
  switch (kind) {
    case TagKind::Asf: return WriteAsfTags(dynamic_cast<ASF::File&>(destination), tags, pictures);
    case TagKind::Mp3: return WriteMp3Tags(dynamic_cast<TagLib::MPEG::File&>(destination), tags, pictures);
    case TagKind::Flac: return WriteFlacTags(dynamic_cast<TagLib::FLAC::File&>(destination), tags, pictures);
    case TagKind::Ogg:
      SetXiphComments(dynamic_cast<TagLib::Ogg::XiphComment&>(*destination.tag()), tags, pictures);
      return destination.save();
    case TagKind::Mp4: return WriteMp4Tags(dynamic_cast<TagLib::MP4::File&>(destination), tags, pictures);
    case TagKind::None: break;
  }
  return false;
}

// False only when tags were to be written and writing them failed. The destination may be null.
bool TransferInto(const SourceMetadata& source, TagLib::File* destination, const MetadataLog& log) {
  if (!source.tags) {
    log("Failed to open source file for metadata transfer.\n");
    return true;
  }
  const TagKind kind = TagKindOf(destination);
  if (kind == TagKind::None) {
    log("Failed to open destination file for metadata transfer.\n");
    return true;
  }
  const auto pictures = CarriedPictures(source.pictures, kind, log);
  if (IsEmpty(*source.tags) && pictures.empty()) return true;
  const bool saved = WriteTags(*destination, kind, *source.tags, pictures);
  if (!saved) log("Failed to write metadata to destination file.\n");
  return saved;
}

}  // namespace

SourceMetadata ReadSourceMetadata(const SourceFileRef& source) {
  // One open of the file and one walk of its ID3v2 tags serve both.
  const SourceTagFile file(source);
  SourceMetadata metadata;
  metadata.tags = ReadSourceTags(file);
  if (metadata.tags) metadata.pictures = ReadSourcePictures(file);
  return metadata;
}

bool FormatTakesTags(int outputFormat) {
  switch (outputFormat) {
    case FormatCode::Wma:
    case FormatCode::Mp3:
    case FormatCode::Ogg:
    case FormatCode::Flac:
    case FormatCode::Opus:
    case FormatCode::M4a:
      return true;
    default:
      return false;
  }
}

namespace {

void TransferOrThrow(const std::string& sourcePath, const std::string& destinationPath, const MetadataLog& log) {
  const TagLib::FileRef destination(destinationPath.c_str(), false);
  TransferInto(ReadSourceMetadata(SourceByName(sourcePath)), destination.isNull() ? nullptr : destination.file(), log);
}

}  // namespace

bool TransferMetadataInto(const std::string& sourcePath, const std::string& destinationFile, int outputFormat,
                          const MetadataLog& log) {
  // A format that takes no tags (WAV) is not a failure to mention.
  if (!FormatTakesTags(outputFormat)) return true;
  return TransferMetadataInto(ReadSourceMetadata(SourceByName(sourcePath)), destinationFile, outputFormat, log);
}

bool TransferMetadataInto(const SourceMetadata& source, const std::string& destinationFile, int outputFormat,
                          const MetadataLog& log) {
  try {
    if (!FormatTakesTags(outputFormat)) return true;
    const auto before = ReadTagBlock(destinationFile, outputFormat);
    bool saved = true;
    {
      const OutputTagFile destination(destinationFile, outputFormat);
      const bool transferred = TransferInto(source, destination.File(), log);
      saved = destination.Saved(transferred);
      // The tag library does not see a failed write; the stream does.
      if (transferred && !saved) log("Failed to write metadata to destination file.\n");
    }
    // Nor does it see a write cut short; the file's shape does.
    const auto after = ReadTagBlock(destinationFile, outputFormat);
    if (saved && before && (!after || !OnlyTheTagBlockChanged(*before, *after))) {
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
