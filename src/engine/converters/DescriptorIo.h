#pragma once
#include <memory>

#include "media/FFmpegHandles.h"

namespace quorvane {

// An AVIOContext that writes and seeks through a descriptor which stays open as long as the
// context, rather than one opened by name; null when out of memory. Write errors reach the
// context as AVERROR(errno).
CustomIoContextPtr OpenDescriptorForWriting(int descriptor);

}  // namespace quorvane
