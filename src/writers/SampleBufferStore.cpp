#include "writers/SampleBufferStore.h"

#include <algorithm>

namespace quorvane {

SampleBufferStore& SampleBufferStore::Shared() {
  // Room for every buffer of a two-instance encoding of 48 kHz float stereo.
  static SampleBufferStore store(32u * 1024 * 1024);
  return store;
}

std::vector<std::uint8_t> SampleBufferStore::Take(std::size_t bytes) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto fits = std::find_if(kept_.begin(), kept_.end(), [bytes](const auto& kept) { return kept.capacity() >= bytes; });
    if (fits != kept_.end()) {
      std::vector<std::uint8_t> buffer = std::move(*fits);
      kept_.erase(fits);
      keptBytes_ -= buffer.capacity();
      return buffer;
    }
  }
  std::vector<std::uint8_t> buffer;
  buffer.reserve(bytes);
  return buffer;
}

void SampleBufferStore::Give(std::vector<std::uint8_t> buffer) {
  if (buffer.capacity() == 0 || buffer.capacity() > maxKeptBytes_) return;
  buffer.clear();
  const std::lock_guard<std::mutex> lock(mutex_);
  keptBytes_ += buffer.capacity();
  kept_.push_back(std::move(buffer));
  // The newest are kept: they have the size the next encoding most likely asks for.
  while (keptBytes_ > maxKeptBytes_) {
    keptBytes_ -= kept_.front().capacity();
    kept_.erase(kept_.begin());
  }
}

std::size_t SampleBufferStore::KeptBytes() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return keptBytes_;
}

}  // namespace quorvane
