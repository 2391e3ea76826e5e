/*
 * Recycles PCM batches: batches_ owns them for the pool's lifetime, while free_ lists those that
 * Take may hand out again.
 */
#include "engine/PcmBatchPool.h"

namespace quorvane {

PcmBatch* PcmBatchPool::Take(std::size_t bytes) {
  PcmBatch* batch = nullptr;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (free_.empty()) {
      batches_.push_back(std::make_unique<PcmBatch>());
      batch = batches_.back().get();
    } else {
      batch = free_.back();
      free_.pop_back();
    }
  }
  // Needs no lock, as the batch is off the free list and this caller's alone. Its room never
  // shrinks.
  if (batch->bytes.size() < bytes) batch->bytes.resize(bytes);
  batch->used = 0;
  return batch;
}

void PcmBatchPool::Give(PcmBatch* batch) {
  batch->sink = nullptr;
  const std::lock_guard<std::mutex> lock(mutex_);
  free_.push_back(batch);
}

void PcmBatchPool::Reclaim() {
  const std::lock_guard<std::mutex> lock(mutex_);
  free_.clear();
  for (const auto& batch : batches_) free_.push_back(batch.get());
}

}  // namespace quorvane
