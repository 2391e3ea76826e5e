/*
 * Gathers PCM into batches on the caller's thread and has one worker thread measure them in order,
 * handing emptied buffers back for reuse.
 */
#include "engine/MeterFeed.h"

namespace quorvane {

MeterFeed::MeterFeed(std::shared_ptr<LoudnessMeter> meter)
    : meter_(std::move(meter)), worker_([this] { Measure(); }) {}

MeterFeed::~MeterFeed() {
  if (!filling_.empty()) HandOver();
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void MeterFeed::Add(const std::uint8_t* buffer, long length) {
  if (length <= 0) return;
  filling_.insert(filling_.end(), buffer, buffer + length);
  if (filling_.size() >= kBatchBytes) HandOver();
}

void MeterFeed::HandOver() {
  std::unique_lock lock(mutex_);
  // A meter slower than its source holds the caller here, which bounds the memory queued batches
  // take.
  changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting; });
  waiting_.push_back(std::move(filling_));
  filling_ = {};
  if (!spare_.empty()) {
    filling_ = std::move(spare_.back());
    spare_.pop_back();
    filling_.clear();
  }
  lock.unlock();
  changed_.notify_all();
}

void MeterFeed::Measure() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
    // Nothing waiting here means closing: batches still queued are measured first, so the
    // destructor's join loses none.
    if (waiting_.empty()) return;
    std::vector<std::uint8_t> buffer = std::move(waiting_.front());
    waiting_.pop_front();
    // Measuring runs unlocked, so that the caller can queue further batches meanwhile.
    lock.unlock();
    changed_.notify_all();
    meter_->Add(buffer.data(), static_cast<long>(buffer.size()));
    lock.lock();
    spare_.push_back(std::move(buffer));
  }
}

}  // namespace quorvane
