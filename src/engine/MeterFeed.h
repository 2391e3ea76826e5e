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
// instead of adding to them. A few buffers may wait; more hold the caller back. The meter has
// seen every buffer once the feed is destroyed.
class MeterFeed {
 public:
  explicit MeterFeed(std::shared_ptr<LoudnessMeter> meter);
  ~MeterFeed();
  MeterFeed(const MeterFeed&) = delete;
  MeterFeed& operator=(const MeterFeed&) = delete;

  void Add(const std::uint8_t* buffer, long length);

 private:
  void Measure();

  static constexpr std::size_t kMostWaiting = 32;

  std::shared_ptr<LoudnessMeter> meter_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<std::uint8_t>> waiting_;
  std::vector<std::vector<std::uint8_t>> spare_;
  bool closing_ = false;
  std::thread worker_;
};

}  // namespace quorvane
