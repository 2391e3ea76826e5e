#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace quorvane {

// Reads `count` bytes at `offset` of an open file without moving its position; false when the
// file holds fewer there or can't be read.
inline bool ReadExactlyAt(int descriptor, std::uint64_t offset, void* into, std::size_t count) {
  return count == 0 || ::pread(descriptor, into, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
}

}  // namespace quorvane
