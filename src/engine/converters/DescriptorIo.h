#pragma once
#include <memory>

#include "engine/FFmpegHandles.h"

namespace quorvane {

// An AVIOContext made on our own descriptor rather than opened by name.
struct DescriptorIoFreer {
  void operator()(AVIOContext* context) const;
};
using DescriptorIoPtr = std::unique_ptr<AVIOContext, DescriptorIoFreer>;

// Writes and seeks through a descriptor that stays open as long as the context; null when
// out of memory. Write errors reach the context as AVERROR(errno).
DescriptorIoPtr OpenDescriptorForWriting(int descriptor);

}  // namespace quorvane
