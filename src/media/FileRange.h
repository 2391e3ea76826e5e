#pragma once
#include <cstdint>

namespace quorvane {

// A stretch of a file.
struct FileRange {
  std::uint64_t offset = 0;
  std::uint64_t bytes = 0;
};

}  // namespace quorvane
