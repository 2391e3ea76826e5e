#include "writers/SourcePictures.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/trueaudiofile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include "writers/ApePictures.h"
#include "writers/AsfPictures.h"
#include "writers/ContainerMetadata.h"
#include "writers/FlacPictureRead.h"
#include "writers/Id3v2Frames.h"
#include "writers/Mp4Pictures.h"
#include "writers/OggPictures.h"
#include "writers/SourceTagFile.h"

namespace quorvane {
namespace {

namespace ID3v2 = TagLib::ID3v2;

std::vector<std::uint8_t> Bytes(const TagLib::ByteVector& data) { return {data.begin(), data.end()}; }

std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }

EmbeddedPicture FromAttachedPicture(const ID3v2::AttachedPictureFrame& frame) {
  return {Utf8(frame.mimeType()), static_cast<int>(frame.type()), Utf8(frame.description()), Bytes(frame.picture())};
}

std::vector<EmbeddedPicture> FromFrames(const std::vector<const ID3v2::Frame*>& frames) {
  std::vector<EmbeddedPicture> pictures;
  for (const auto* frame : frames) {
    if (const auto* picture = dynamic_cast<const ID3v2::AttachedPictureFrame*>(frame)) {
      pictures.push_back(FromAttachedPicture(*picture));
    }
  }
  return pictures;
}

std::vector<EmbeddedPicture> FromId3v2Tag(const ID3v2::Tag* tag) {
  if (!tag) return {};
  const auto& list = tag->frameList();
  return FromFrames(std::vector<const ID3v2::Frame*>(list.begin(), list.end()));
}

// Every ID3v2 tag of an MP3 in file order, read as its tags are (a damaged frame costs only
// that frame), then its APE tag, read by our own walk too. The pictures of a tag passed over
// unread come after those read: none of them is carried, so their place changes nothing but
// the order they are mentioned in.
std::vector<EmbeddedPicture> FromMpeg(const std::vector<Id3v2TagFrames>& tags, const std::string& path) {
  for (const auto& tag : tags) {
    std::vector<const ID3v2::Frame*> frames;
    for (const auto& frame : tag.frames) frames.push_back(frame.get());
    auto pictures = FromFrames(frames);
    pictures.insert(pictures.end(), tag.unreadPictures.begin(), tag.unreadPictures.end());
    if (!pictures.empty()) return pictures;
  }
  return ReadApePictures(path);
}

std::vector<EmbeddedPicture> FromFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& list) {
  std::vector<EmbeddedPicture> pictures;
  for (const auto* picture : list) {
    pictures.push_back({Utf8(picture->mimeType()), static_cast<int>(picture->type()), Utf8(picture->description()),
                        Bytes(picture->data())});
  }
  return pictures;
}

std::string MimeTypeOfCover(TagLib::MP4::CoverArt::Format format) {
  switch (format) {
    case TagLib::MP4::CoverArt::JPEG: return "image/jpeg";
    case TagLib::MP4::CoverArt::PNG: return "image/png";
    case TagLib::MP4::CoverArt::BMP: return "image/bmp";
    case TagLib::MP4::CoverArt::GIF: return "image/gif";
    default: return "image/";
  }
}

std::vector<EmbeddedPicture> FromMp4(const TagLib::MP4::Tag& tag) {
  std::vector<EmbeddedPicture> pictures;
  if (!tag.contains("covr")) return pictures;
  for (const auto& cover : tag.item("covr").toCoverArtList()) {
    pictures.push_back({MimeTypeOfCover(cover.format()), EmbeddedPicture::kFrontCover, "", Bytes(cover.data())});
  }
  return pictures;
}

std::vector<EmbeddedPicture> FromAsf(const TagLib::ASF::Tag& tag) {
  std::vector<EmbeddedPicture> pictures;
  for (const auto& attribute : tag.attribute("WM/Picture")) {
    if (attribute.type() != TagLib::ASF::Attribute::BytesType) continue;
    const auto picture = attribute.toPicture();
    if (!picture.isValid()) continue;
    pictures.push_back({Utf8(picture.mimeType()), static_cast<int>(picture.type()), Utf8(picture.description()),
                        Bytes(picture.picture())});
  }
  return pictures;
}

// The tag library sees no picture blocks (SourceTagFile shows them as padding): our own walk
// reads them.
std::vector<EmbeddedPicture> FromFlac(TagLib::FLAC::File& file, const std::string& path) {
  auto pictures = ReadFlacPictures(path);
  if (pictures.empty() && file.hasID3v2Tag()) pictures = FromId3v2Tag(file.ID3v2Tag());
  return pictures;
}

// The tag library reads no picture blocks of Ogg FLAC (and is shown none): our own walk reads
// them, before the comments' pictures, as a native FLAC stream's blocks come first.
std::vector<EmbeddedPicture> FromOggFlac(TagLib::Ogg::FLAC::File& file, const std::string& path) {
  auto pictures = ReadOggFlacPictures(path);
  if (pictures.empty() && file.tag()) pictures = FromFlacPictures(file.tag()->pictureList());
  return pictures;
}

std::vector<EmbeddedPicture> TagLibPictures(const SourceTagFile& tagFile) {
  TagLib::File* file = tagFile.File();
  if (!file) return {};
  const std::string& path = tagFile.Source().readPath;
  if (dynamic_cast<TagLib::MPEG::File*>(file)) return FromMpeg(tagFile.Id3v2Tags(), path);
  if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) return FromFlac(*flac, path);
  if (auto* oggFlac = dynamic_cast<TagLib::Ogg::FLAC::File*>(file)) return FromOggFlac(*oggFlac, path);
  if (auto* xiph = dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag())) {
    // The tag library is shown the comments without the pictures our own walk passes over.
    if (auto pictures = ReadOggPictures(path)) return std::move(*pictures);
    return FromFlacPictures(xiph->pictureList());
  }
  if (const auto* mp4 = dynamic_cast<const TagLib::MP4::File*>(file)) {
    // The tag library is shown no covers where our own walk finds them: it reads them.
    if (auto covers = ReadMp4Pictures(path)) return std::move(*covers);
    return FromMp4(*mp4->tag());
  }
  if (const auto* asf = dynamic_cast<const TagLib::ASF::File*>(file)) {
    // The tag library is shown no pictures where our own walk finds them: it reads them.
    if (auto pictures = ReadAsfPictures(path)) return std::move(*pictures);
    return FromAsf(*asf->tag());
  }
  if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) return FromId3v2Tag(wav->ID3v2Tag());
  if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) return FromId3v2Tag(aiff->tag());
  if (auto* trueAudio = dynamic_cast<TagLib::TrueAudio::File*>(file)) return FromId3v2Tag(trueAudio->ID3v2Tag());
  // The tag library is shown APE tags without their pictures: our own walk reads them.
  if (dynamic_cast<TagLib::APE::File*>(file) || dynamic_cast<TagLib::WavPack::File*>(file) ||
      dynamic_cast<TagLib::MPC::File*>(file)) {
    return ReadApePictures(path);
  }
  return {};
}

}  // namespace

std::vector<EmbeddedPicture> ReadSourcePictures(const std::string& path) {
  return ReadSourcePictures(SourceByName(path));
}

std::vector<EmbeddedPicture> ReadSourcePictures(const SourceFileRef& source) {
  return ReadSourcePictures(SourceTagFile(source));
}

std::vector<EmbeddedPicture> ReadSourcePictures(const SourceTagFile& file) {
  auto pictures = TagLibPictures(file);
  // A file the tag library does not read (ADTS, Matroska...): an APE tag's pictures by our own
  // walk, as libavformat is shown none; else, and for any file, those libavformat shows.
  if (pictures.empty() && !file.File()) pictures = ReadApePictures(file.Source().readPath);
  if (pictures.empty()) pictures = ReadAttachedPictures(file.Source().readPath);
  return pictures;
}

}  // namespace quorvane
