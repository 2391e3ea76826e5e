#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace quorvane {

// Keeps the sample buffers of a finished parallel encoding for the next one. A batch encodes
// file after file with buffers of the same size; a kept buffer's pages are already in memory,
// where a new one costs a page fault for every page the next file touches. At most
// `maxKeptBytes` of room is kept: beyond that the oldest buffers are freed.
class SampleBufferStore {
 public:
  explicit SampleBufferStore(std::size_t maxKeptBytes) : maxKeptBytes_(maxKeptBytes) {}
  // The store of this process.
  static SampleBufferStore& Shared();

  // An empty buffer with room for at least `bytes`.
  std::vector<std::uint8_t> Take(std::size_t bytes);
  void Give(std::vector<std::uint8_t> buffer);
  std::size_t KeptBytes();

 private:
  const std::size_t maxKeptBytes_;
  std::mutex mutex_;
  std::vector<std::vector<std::uint8_t>> kept_;
  std::size_t keptBytes_ = 0;
};

}  // namespace quorvane
