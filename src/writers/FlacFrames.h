#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane {

// Appends to `out` a frame of a fixed-blocksize FLAC stream as frame number `number`: its
// header's coded frame number is replaced and both its checksums are computed anew; the
// subframes are kept. False when `frame` is no whole frame of such a stream.
bool AppendRenumberedFlacFrame(const std::uint8_t* frame, std::size_t size, std::uint64_t number,
                               std::vector<std::uint8_t>& out);

}  // namespace quorvane
