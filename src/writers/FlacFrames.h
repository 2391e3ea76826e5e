#pragma once
#include <cstddef>
#include <cstdint>

namespace quorvane {

// How many bytes a frame can grow by when renumbered: a coded frame number takes one to seven.
constexpr std::size_t kFlacRenumberGrowth = 6;

// Renumbers, in place, a frame of a fixed-blocksize FLAC stream as frame number `number`: its
// header's coded frame number is replaced and both its checksums are made anew, the CRC-16 from
// the frame's own, so that its subframes are only moved (when the number's length changes),
// never read. `frame` has room for kFlacRenumberGrowth bytes past `size`. Returns the frame's
// new size; 0 when `frame` is no whole frame of such a stream.
std::size_t RenumberFlacFrame(std::uint8_t* frame, std::size_t size, std::uint64_t number);

}  // namespace quorvane
