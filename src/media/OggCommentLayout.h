#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/OggPage.h"

namespace quorvane {

// A picture among the comments: a METADATA_BLOCK_PICTURE comment (a FLAC picture block) or a
// COVERART one (an image alone), in base64. Its fields are those the block's first bytes give.
struct OggPictureComment {
  std::uint64_t offset = 0;  // of the comment's length field in the packet
  std::uint64_t bytes = 0;   // the length field's included
  std::uint64_t valueOffset = 0;  // of the base64 text in the packet
  std::uint64_t valueBytes = 0;
  bool pictureBlock = true;  // false for COVERART, whose picture has no fields of its own
  std::string mimeType;      // as the block holds it; "image/" for COVERART
  std::string description;
  int type = 0;
  std::uint64_t dataBytes = 0;
  bool carried = false;  // counted within the carried budget, in packet order
};

// Where the comment packet of an Ogg Vorbis or Opus stream lies (the stream's second packet,
// which the tag library and libavformat each read whole), and its picture comments. The
// stream is the file's only one up to the packet's end, its first page holds the
// identification packet alone, and the comment packet starts the next page. Every picture is
// counted, in packet order, against a PictureBudget. Ogg FLAC, whose comments are a FLAC
// metadata block among several header packets, is not walked: it is read as it is.
struct OggCommentLayout {
  std::vector<OggPage> pages;       // from the page the packet starts to the one it ends on
  std::vector<std::uint64_t> pageStarts;  // the packet offset each page's payload starts at
  std::size_t endSegment = 0;       // the lacing value of the last page the packet ends with
  std::uint64_t packetBytes = 0;
  std::uint64_t countOffset = 0;    // of the comment count
  std::uint32_t count = 0;
  std::vector<OggPictureComment> pictures;  // in packet order

  // The stretches of the file that hold `bytes` of the packet from `packetOffset`.
  std::vector<FileRange> FileRanges(std::uint64_t packetOffset, std::uint64_t bytes) const;
  // What follows the packet on its last page: those bytes and their lacing values.
  FileRange Trailing() const;
  std::vector<unsigned char> TrailingLacing() const;
  std::vector<const OggPictureComment*> PassedOver() const;
};

// The comment packet of the Ogg Vorbis or Opus file open as `descriptor`; none when the file is
// none of those, its pages are not as described above, a page that holds anything but pictures
// passed over fails its checksum, or the packet's comments do not fill it as counted.
std::optional<OggCommentLayout> ReadOggCommentLayout(int descriptor);

}  // namespace quorvane
