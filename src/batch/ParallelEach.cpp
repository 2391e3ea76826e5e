/*
 * Shares out indices through one atomic counter, so no two threads get the same one; the calling
 * thread works too, and the call returns after the others are joined.
 */
#include "batch/ParallelEach.h"

#include <thread>
#include <vector>

namespace quorvane {

void ForEachInParallel(std::size_t count, unsigned threads, const std::function<bool()>& stop,
                       const std::function<void(std::size_t)>& each) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    while (!stop()) {
      const std::size_t index = next++;
      if (index >= count) return;
      each(index);
    }
  };
  std::vector<std::thread> others;
  for (unsigned thread = 1; thread < threads; ++thread) others.emplace_back(work);
  work();
  for (auto& other : others) other.join();
}

}  // namespace quorvane
