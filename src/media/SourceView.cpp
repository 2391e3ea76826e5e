/*
 * Shows a media file with its embedded pictures left out, while the file itself stays untouched.
 * OfFile tries the known layouts in turn, and the first that fits builds pieces_: runs of file
 * bytes, rewritten bytes and zeros, end to end in view order. OfFile ends every view with an
 * open-ended file range, added by AddRest, on which Length and Read depend. Read finds the piece
 * at a view position and serves it from memory or from the file, passing file bytes through mask_.
 */
#include "media/SourceView.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "media/OggFlacPages.h"

namespace quorvane {
namespace {

constexpr std::size_t kTagBytesField = 12;
constexpr std::size_t kItemCountField = 16;
constexpr std::uint64_t kLargeBoxHeaderBytes = 16;
constexpr std::uint64_t kLargestBoxBytes32 = 0xFFFFFFFF;

// A header or footer of the tag with its items' size and count rewritten.
std::string Rewritten(const std::array<unsigned char, ApeTagLayout::kHeaderBytes>& field, std::uint64_t itemBytes,
                      std::uint32_t itemCount) {
  std::string bytes(field.begin(), field.end());
  // The size field of an APE tag counts the items and the footer but not the header, so
  // kHeaderBytes is added once, whichever of the two is being rewritten.
  PutLittleEndian(bytes, kTagBytesField, static_cast<std::uint32_t>(itemBytes + ApeTagLayout::kHeaderBytes));
  PutLittleEndian(bytes, kItemCountField, itemCount);
  return bytes;
}

// A box header of the type and size: 8 bytes, or 16 with a 64-bit size.
std::string BoxHeader(std::string_view type, std::uint64_t bytes, bool largeSize) {
  std::string header;
  // Appends big-endian, as MP4 boxes need: 0x1234 in 4 bytes becomes 00 00 12 34.
  const auto put = [&](std::uint64_t value, int fieldBytes) {
    for (int shift = 8 * (fieldBytes - 1); shift >= 0; shift -= 8) header += static_cast<char>(value >> shift & 0xFF);
  };
  // A 32-bit size of 1 announces that the real size follows the type in 64 bits.
  put(largeSize ? 1 : bytes, 4);
  header += type;
  if (largeSize) put(bytes, 8);
  return header;
}

}  // namespace

SourceView SourceView::OfFile(int descriptor, std::uint64_t start) {
  SourceView view;
  // The Show and Add methods append and derive each view offset from the last piece, so the list
  // must start empty.
  view.pieces_.clear();
  view.mask_ = FlacPictureMask::OfFile(descriptor);
  // An MP4 file begins with its `ftyp` box, an ASF file with its header and an Ogg file with
  // its first page, never with an ID3v2 tag: each is seen from its start.
  if (const auto covers = start == 0 ? ReadMp4CoverLayout(descriptor) : std::nullopt) {
    view.ShowWithoutCovers(*covers);
    return view;
  }
  if (const auto pictures = start == 0 ? ReadAsfPictureLayout(descriptor) : std::nullopt) {
    view.ShowWithoutPictureAttributes(*pictures);
    return view;
  }
  if (const auto comments = start == 0 ? ReadOggCommentLayout(descriptor) : std::nullopt) {
    // With nothing to leave out, or when the pages can't be written anew, control falls through to
    // the checks below and at worst to the plain view.
    auto pages = comments->PassedOver().empty() ? std::nullopt : PagesWithoutPassedOverPictures(descriptor, *comments);
    if (pages) {
      const FileRange replaced{comments->pages.front().offset,
                               comments->pages.back().End() - comments->pages.front().offset};
      view.ShowPagesAnew(replaced, std::move(*pages));
      return view;
    }
  }
  if (const auto oggFlac = start == 0 ? ReadOggFlacLayout(descriptor) : std::nullopt) {
    auto pages = oggFlac->HasPictures() ? HeaderPagesWithoutPictures(descriptor, *oggFlac) : std::nullopt;
    if (pages) {
      view.ShowPagesAnew({0, oggFlac->pages.back().End()}, std::move(*pages));
      return view;
    }
  }
  const auto tag = ReadApeTagLayout(descriptor);
  const auto isPicture = [](const ApeTagItem& item) { return item.IsPicture(); };
  // A tag that begins before `start` is left alone; the distance between the two would wrap in
  // ShowWithoutPictureItems.
  if (tag && tag->Start() >= start && std::any_of(tag->items.begin(), tag->items.end(), isPicture)) {
    view.ShowWithoutPictureItems(*tag, start);
    return view;
  }
  view.AddRest(start);
  return view;
}

// Collects the kept ranges first, because the header comes before the items and must already state
// their total size. With items from 100, a picture at 300 to 700 and the footer at 1000, the
// ranges are 100 to 300 and 700 to 1000, 500 bytes in all. The items must be in file order.
void SourceView::ShowWithoutPictureItems(const ApeTagLayout& tag, std::uint64_t start) {
  // The items kept, and whatever the walk did not reach, stay in file order.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> kept;  // file ranges
  std::uint64_t keptBytes = 0;
  std::uint32_t hidden = 0;
  std::uint64_t from = tag.itemsOffset;
  for (const auto& item : tag.items) {
    if (!item.IsPicture()) continue;
    kept.emplace_back(from, item.offset);
    keptBytes += item.offset - from;
    from = item.End();
    ++hidden;
  }
  kept.emplace_back(from, tag.footerOffset);
  keptBytes += tag.footerOffset - from;
  // Lowered by the hidden items rather than counted anew, so items the walk did not reach stay
  // included.
  const std::uint32_t itemCount = tag.itemCount - hidden;

  AddFileBytes(start, tag.Start() - start);
  if (tag.header) AddRewritten(Rewritten(*tag.header, keptBytes, itemCount));
  for (const auto& [begin, end] : kept) AddFileBytes(begin, end - begin);
  AddRewritten(Rewritten(tag.footer, keptBytes, itemCount));
  AddRest(tag.footerOffset + ApeTagLayout::kHeaderBytes);
}

// Keeps every later byte at its file offset, so chunk offsets and the sizes of enclosing boxes
// stay true: what the item list loses, a `free` box right behind it takes up. A list of 1000 bytes
// with 600 bytes of covers becomes a list of 400 and a `free` box of 600, which is 8 bytes of
// header and 592 zeros.
void SourceView::ShowWithoutCovers(const Mp4CoverLayout& covers) {
  std::uint64_t from = 0;
  for (const Mp4ItemList& list : covers.itemLists) {
    const std::uint64_t hidden = list.CoverBoxBytes();
    AddFileBytes(from, list.box.offset - from);
    // The header keeps the length it has in the file, 8 or 16 bytes; a change would shift
    // everything behind it.
    AddRewritten(BoxHeader("ilst", list.box.bytes - hidden, list.box.headerBytes == kLargeBoxHeaderBytes));
    from = list.box.ContentOffset();
    for (const auto& box : list.coverBoxes) {
      AddFileBytes(from, box.offset - from);
      from = box.End();
    }
    AddFileBytes(from, list.box.End() - from);
    // Readers pass over a `free` box's content; zeros name no box libavformat would look for.
    std::string freeHeader = BoxHeader("free", hidden, hidden > kLargestBoxBytes32);
    // Each list must hide at least as many bytes as this header takes, or the subtraction wraps.
    const std::uint64_t freeContent = hidden - freeHeader.size();
    AddRewritten(std::move(freeHeader));
    AddZeros(freeContent);
    from = list.box.End();
  }
  AddRest(from);
}

void SourceView::ShowWithoutPictureAttributes(const AsfPictureLayout& pictures) {
  std::uint64_t from = 0;
  // Each edit puts its inserted bytes in place of removedBytes at its offset. The edits must come
  // in rising order without overlap, as each copy starts where the previous edit ended.
  for (auto& edit : pictures.EditsHidingPictures()) {
    AddFileBytes(from, edit.offset - from);
    if (!edit.inserted.empty()) AddRewritten(std::move(edit.inserted));
    from = edit.offset + edit.removedBytes;
  }
  AddFileBytes(from, pictures.headerBytes - from);
  std::string padding = pictures.PaddingHeader();
  // The padding takes PictureAttributeBytes() in total, its own header included: 5000 bytes with a
  // header of 24 leave 4976 zeros.
  const std::uint64_t paddingContent = pictures.PictureAttributeBytes() - padding.size();
  AddRewritten(std::move(padding));
  AddZeros(paddingContent);
  AddRest(pictures.headerBytes);
}

// Neither libavformat nor the tag library minds the gap this leaves in the page sequence
// numbers when fewer pages carry the packets: both read pages by their place alone, and the
// pages behind keep their numbers (their checksums cover them).
void SourceView::ShowPagesAnew(FileRange replaced, std::vector<OggRewrittenPage> pages) {
  AddFileBytes(0, replaced.offset);
  for (auto& page : pages) AddPage(std::move(page));
  AddRest(replaced.offset + replaced.bytes);
}

void SourceView::AddPage(OggRewrittenPage page) {
  AddRewritten(std::move(page.header));
  for (auto& part : page.payload) {
    if (part.rewritten.empty()) {
      AddFileBytes(part.file.offset, part.file.bytes);
    } else {
      AddRewritten(std::move(part.rewritten));
    }
  }
}

void SourceView::AddFileBytes(std::uint64_t fileOffset, std::uint64_t bytes) {
  if (bytes == 0) return;
  // A range that continues the last one extends it, so a single read can cover both: 0 to 100 and
  // then 100 to 150 become one piece.
  if (!pieces_.empty() && pieces_.back().kind == Kind::kFile &&
      pieces_.back().fileOffset + pieces_.back().bytes == fileOffset) {
    pieces_.back().bytes += bytes;
  } else {
    pieces_.push_back({ViewEnd(), fileOffset, bytes, Kind::kFile, {}});
  }
}

void SourceView::AddRewritten(std::string bytes) {
  const std::uint64_t count = bytes.size();
  pieces_.push_back({ViewEnd(), 0, count, Kind::kRewritten, std::move(bytes)});
}

void SourceView::AddZeros(std::uint64_t bytes) {
  if (bytes > 0) pieces_.push_back({ViewEnd(), 0, bytes, Kind::kZeros, {}});
}

// Must be the last call, since the piece's byte count of 0 stands for "to the end of the file" and
// ViewEnd would take it literally. A file piece that ends right here is reopened from its own
// start instead.
void SourceView::AddRest(std::uint64_t fileOffset) {
  if (!pieces_.empty() && pieces_.back().kind == Kind::kFile &&
      pieces_.back().fileOffset + pieces_.back().bytes == fileOffset) {
    fileOffset = pieces_.back().fileOffset;
    pieces_.pop_back();
  }
  pieces_.push_back({ViewEnd(), fileOffset, 0, Kind::kFile, {}});
}

std::uint64_t SourceView::ViewEnd() const {
  return pieces_.empty() ? 0 : pieces_.back().viewOffset + pieces_.back().bytes;
}

// Uses the file's size at the time of the call. If the rest starts at view offset 400 and file
// offset 600, a file of 1000 bytes gives 800. The min keeps the rest at 0 when the file ends
// before it; -1 means that fstat failed.
std::int64_t SourceView::Length(int descriptor) const {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return -1;
  const Piece& rest = pieces_.back();
  const auto fileLength = static_cast<std::uint64_t>(status.st_size);
  return static_cast<std::int64_t>(rest.viewOffset + fileLength - std::min(fileLength, rest.fileOffset));
}

// Serves one piece at most, so a short count is no sign of the end and callers must ask again. 0
// for a nonzero count means the end, and -1 a failed read with errno set.
ssize_t SourceView::Read(int descriptor, std::uint64_t position, unsigned char* bytes, std::size_t count) const {
  if (count == 0) return 0;
  // Finds the last piece that starts at or before the position: with starts at 0, 100 and 160,
  // position 120 gives the second, 20 bytes in. Empty pieces are passed over, as the next one
  // shares their start.
  const auto piece = std::prev(std::upper_bound(pieces_.begin(), pieces_.end(), position,
                                                [](std::uint64_t at, const Piece& p) { return at < p.viewOffset; }));
  const std::uint64_t within = position - piece->viewOffset;
  const bool rest = piece == std::prev(pieces_.end());
  // The last piece has no length to limit the read; pread stops at the end of the file by itself.
  const auto wanted = rest ? count : static_cast<std::size_t>(std::min<std::uint64_t>(count, piece->bytes - within));
  if (piece->kind == Kind::kRewritten) {
    std::memcpy(bytes, piece->rewritten.data() + within, wanted);
    return static_cast<ssize_t>(wanted);
  }
  if (piece->kind == Kind::kZeros) {
    std::memset(bytes, 0, wanted);
    return static_cast<ssize_t>(wanted);
  }
  for (;;) {
    const std::uint64_t fileOffset = piece->fileOffset + within;
    const ssize_t read = ::pread(descriptor, bytes, wanted, static_cast<off_t>(fileOffset));
    if (read >= 0) {
      // The mask goes by file offsets, not view positions, and covers just the bytes that were
      // read.
      mask_.Apply(fileOffset, bytes, static_cast<std::size_t>(read));
      return read;
    }
    if (errno != EINTR) return -1;
  }
}

}  // namespace quorvane
