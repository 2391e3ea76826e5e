#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane {

// A box of an MP4 file, as its header describes it.
struct Mp4Box {
  std::uint64_t offset = 0;  // of its header in the file
  std::uint64_t headerBytes = 0;  // 8, or 16 with a 64-bit size
  std::uint64_t bytes = 0;  // header included

  std::uint64_t ContentOffset() const { return offset + headerBytes; }
  std::uint64_t End() const { return offset + bytes; }
};

// One image of a `covr` box: a `data` box's content behind its type and locale fields.
struct Mp4CoverImage {
  std::uint32_t dataType = 0;  // 13 JPEG, 14 PNG, 27 BMP, 12 GIF, 0 unnamed
  std::uint64_t offset = 0;
  std::uint64_t bytes = 0;
};

// An item list (`ilst`) holding covers, and its `covr` boxes in file order.
struct Mp4ItemList {
  Mp4Box box;
  std::vector<Mp4Box> coverBoxes;

  std::uint64_t CoverBoxBytes() const;
};

// Where an MP4 file's covers lie. libavformat reads covers from every item list in the boxes it
// descends (moov, trak, udta, mdia, minf, stbl, dinf, edts, and `meta` from its handler box
// on), the tag library from moov/udta/meta/ilst alone. Every `covr` box of those lists is
// known; none of the boxes is read past its header.
struct Mp4CoverLayout {
  std::vector<Mp4ItemList> itemLists;  // those holding covers, in file order
  // The images the tag library takes: those of a known image type from the first `covr` box
  // of its list that holds any (a later box of the same name it passes over), in file order.
  // When its list holds no covers, those libavformat takes: every box's, in file order.
  std::vector<Mp4CoverImage> images;
};

// The covers of the MP4 file open as `descriptor`; none when it is no MP4 file (no `ftyp` box
// first), no list holds a `covr` box, or any box on the way to one is not as expected.
std::optional<Mp4CoverLayout> ReadMp4CoverLayout(int descriptor);

}  // namespace quorvane
