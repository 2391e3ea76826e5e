#pragma once
#include <atomic>
#include <cstddef>
#include <functional>

namespace quorvane {

// Runs `each` once for every index below `count` on `threads` threads; no index is begun once
// `stop` returns true.
void ForEachInParallel(std::size_t count, unsigned threads, const std::function<bool()>& stop,
                       const std::function<void(std::size_t)>& each);

}  // namespace quorvane
