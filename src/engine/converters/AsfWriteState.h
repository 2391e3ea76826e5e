#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>

#include "engine/converters/GrabberSink.h"

namespace quorvane {

// What the writer, its file and its inputs share: how far the inputs have got and the first
// failure of the file. It outlives the file, which closes when the last input goes.
struct AsfWriteState {
  // Raises the written time (100-ns media time of the source) to at least time.
  void Reached(std::int64_t time) {
    std::int64_t current = writtenUntil.load();
    while (time > current && !writtenUntil.compare_exchange_weak(current, time)) {
    }
  }

  std::atomic<std::int64_t> writtenUntil{-1};  // -1 until the first data arrived
  OutputFailure failure;
};

}  // namespace quorvane
