#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/ApeTagLayout.h"
#include "media/AsfPictureLayout.h"
#include "media/FlacPictureMask.h"
#include "media/Mp4CoverLayout.h"
#include "media/OggCommentPages.h"

namespace quorvane {

// A source file as the tag library and libavformat are shown it. A FLAC stream's picture
// blocks read as padding; an APE tag is shown without its picture items (its header and footer
// count the items left, and what follows the tag moves up); an MP4 file's item lists (the tag
// library's moov/udta/meta/ilst, and any other libavformat reads covers from) are shown without
// their `covr` boxes, their bytes a `free` box right behind each list, so that every box
// outside the lists keeps its size and place (the chunk offsets libavformat reads stay right);
// a Windows Media file's header is shown without its
// WM/Picture attributes, their bytes a Padding Object at the header's end that the header does
// not count, so that the Data Object stays where it is; an Ogg Vorbis or Opus stream's comment
// packet is shown without the pictures past the carried budget, on pages written anew (see
// OggCommentPages), and every page behind them follows as it is; an Ogg FLAC stream's header
// pages are shown without its picture blocks, written anew the same way (see OggFlacPages).
// Both readers would read every picture whole (libavformat keeps each one as a stream, or every
// Ogg header page it reads); our own reading of the pictures passes over those no output
// carries. Any other file is shown as it is. The view's last stretch runs to the file's end,
// wherever that is when it is read.
class SourceView {
 public:
  SourceView() = default;
  // The file open as `descriptor`, from `start` on; an empty view when it can't be read.
  static SourceView OfFile(int descriptor, std::uint64_t start = 0);

  // The view's length as the file open as `descriptor` now stands; -1 with errno set when its
  // size can't be told.
  std::int64_t Length(int descriptor) const;
  // Reads up to `count` bytes from `position` of the view into `bytes`: the count read, 0 at
  // the view's end, or -1 with errno set.
  ssize_t Read(int descriptor, std::uint64_t position, unsigned char* bytes, std::size_t count) const;

 private:
  enum class Kind { kFile, kRewritten, kZeros };
  // A stretch of the view: bytes of the file from `fileOffset`, `rewritten` ones, or zeros.
  struct Piece {
    std::uint64_t viewOffset = 0;
    std::uint64_t fileOffset = 0;
    std::uint64_t bytes = 0;  // the last stretch of the file's bytes takes all the file has
    Kind kind = Kind::kFile;
    std::string rewritten;
  };

  void ShowWithoutPictureItems(const ApeTagLayout& tag, std::uint64_t start);
  void ShowWithoutCovers(const Mp4CoverLayout& covers);
  void ShowWithoutPictureAttributes(const AsfPictureLayout& pictures);
  // The pages in place of the file's `replaced` stretch.
  void ShowPagesAnew(FileRange replaced, std::vector<OggRewrittenPage> pages);

  void AddPage(OggRewrittenPage page);

  void AddFileBytes(std::uint64_t fileOffset, std::uint64_t bytes);
  void AddRewritten(std::string bytes);
  void AddZeros(std::uint64_t bytes);
  // The last stretch: the file's bytes from `fileOffset` to its end.
  void AddRest(std::uint64_t fileOffset);
  std::uint64_t ViewEnd() const;

  std::vector<Piece> pieces_{Piece{}};  // in view order, the last one the rest of the file
  FlacPictureMask mask_;
};

}  // namespace quorvane
