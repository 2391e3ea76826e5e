#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane {

// Shows a FLAC stream's picture blocks as padding to a reader of its bytes. The pictures are
// read by our own walk, which passes over those no output carries; the tag library and
// libavformat would read every picture whole (libavformat keeps each one as a stream), while
// padding they pass over. A file that is no FLAC stream is shown as it is.
class FlacPictureMask {
 public:
  FlacPictureMask() = default;
  // The picture blocks of the file open as `descriptor`.
  static FlacPictureMask OfFile(int descriptor);

  bool IsEmpty() const { return headerOffsets_.empty(); }
  // Rewrites the block types among `count` bytes read from `position` of the file.
  void Apply(std::uint64_t position, unsigned char* bytes, std::size_t count) const;

 private:
  std::vector<std::uint64_t> headerOffsets_;  // ascending
};

}  // namespace quorvane
