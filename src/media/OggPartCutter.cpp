/*
 * Hands out a list of parts as consecutive runs of bytes, with index_ and within_ keeping the
 * place between calls.
 */
#include "media/OggPartCutter.h"

#include <algorithm>

namespace quorvane {
namespace {

std::uint64_t PartBytes(const OggPagePart& part) {
  return part.rewritten.empty() ? part.file.bytes : part.rewritten.size();
}

}  // namespace

// Parts of 10 and 5 bytes taken 8 at a time give 8, then 2 and 5: the last call returns fewer than
// asked.
std::vector<OggPagePart> OggPartCutter::Take(std::uint64_t bytes) {
  std::vector<OggPagePart> taken;
  while (bytes > 0 && index_ < parts_.size()) {
    const OggPagePart& part = parts_[index_];
    const std::uint64_t count = std::min(bytes, PartBytes(part) - within_);
    if (part.rewritten.empty()) {
      taken.push_back({{part.file.offset + within_, count}, {}});
    } else {
      taken.push_back({{}, part.rewritten.substr(within_, count)});
    }
    within_ += count;
    bytes -= count;
    if (within_ == PartBytes(part)) {
      ++index_;
      within_ = 0;
    }
  }
  return taken;
}

}  // namespace quorvane
