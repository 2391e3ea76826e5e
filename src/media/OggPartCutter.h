#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "media/OggCommentPages.h"

namespace quorvane {

// Takes the parts' bytes in order, `bytes` at a time, cutting a part where a page ends.
class OggPartCutter {
 public:
  explicit OggPartCutter(std::vector<OggPagePart> parts) : parts_(std::move(parts)) {}

  std::vector<OggPagePart> Take(std::uint64_t bytes);

 private:
  std::vector<OggPagePart> parts_;
  std::size_t index_ = 0;
  std::uint64_t within_ = 0;
};

}  // namespace quorvane
