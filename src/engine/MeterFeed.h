#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/LoudnessMeter.h"

namespace quorvane {

// Feeds a meter on a thread of its own, so that measuring overlaps decoding and encoding
// instead of adding to them. Buffers are gathered into batches of a quarter MiB, so that the
// thread wakes a few times a second rather than for every decoded frame; a few batches may
// wait, more hold the caller back. The meter has seen every buffer once the feed is destroyed.
class MeterFeed {
 public:
  explicit MeterFeed(std::shared_ptr<LoudnessMeter> meter);
  ~MeterFeed();
  MeterFeed(const MeterFeed&) = delete;
  MeterFeed& operator=(const MeterFeed&) = delete;

  void Add(const std::uint8_t* buffer, long length);

 private:
  void Measure();
  void HandOver();

  static constexpr std::size_t kBatchBytes = 256 * 1024;
  static constexpr std::size_t kMostWaiting = 8;

  std::shared_ptr<LoudnessMeter> meter_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<std::uint8_t>> waiting_;
  std::vector<std::vector<std::uint8_t>> spare_;
  // The batch being gathered, touched by the caller's thread alone.
  std::vector<std::uint8_t> filling_;
  bool closing_ = false;
  std::thread worker_;
};

}  // namespace quorvane
