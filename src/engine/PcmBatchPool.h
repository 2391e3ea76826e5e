#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/MediaSinks.h"

namespace quorvane {

// A buffer of interleaved PCM on its way to a sink through the delivery queue.
struct PcmBatch {
  std::vector<std::uint8_t> bytes;  // its size is the room; the first `used` bytes hold PCM
  std::size_t used = 0;
  double sampleTime = 0;
  AudioSink* sink = nullptr;
};

// The batches of one stream. A batch comes back once its sink has taken it, so a steady
// stream allocates nothing after its first few batches. Take and Give may be called from
// different threads.
class PcmBatchPool {
 public:
  // An empty batch with room for at least `bytes` bytes.
  PcmBatch* Take(std::size_t bytes);
  void Give(PcmBatch* batch);
  // Makes every batch free again; only when no call that holds one can still run.
  void Reclaim();

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<PcmBatch>> batches_;
  std::vector<PcmBatch*> free_;
};

}  // namespace quorvane
