#include "engine/DeliveryQueue.h"

namespace quorvane {

DeliveryQueue::DeliveryQueue(std::size_t maxQueuedBytes) : maxQueuedBytes_(maxQueuedBytes) {}

DeliveryQueue::~DeliveryQueue() { Abort(); }

void DeliveryQueue::Start() {
  Join();
  std::lock_guard lock(mutex_);
  entries_.clear();
  queuedBytes_ = 0;
  closing_ = false;
  aborted_ = false;
  firstFailure_ = S_OK;
  thread_ = std::thread([this] { Deliver(); });
}

HRESULT DeliveryQueue::Push(Call call, std::size_t bytes) {
  std::unique_lock lock(mutex_);
  // One entry may exceed the bound on its own; otherwise wait for room.
  changed_.wait(lock, [&] { return aborted_ || queuedBytes_ == 0 || queuedBytes_ + bytes <= maxQueuedBytes_; });
  if (aborted_) return E_ABORT;
  if (Failed(firstFailure_)) return firstFailure_;
  entries_.push_back({std::move(call), bytes});
  queuedBytes_ += bytes;
  changed_.notify_all();
  return S_OK;
}

HRESULT DeliveryQueue::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return aborted_ || (entries_.empty() && !busy_); });
  return aborted_ ? E_ABORT : firstFailure_;
}

void DeliveryQueue::Abort() {
  {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    entries_.clear();
    queuedBytes_ = 0;
  }
  changed_.notify_all();
  Join();
}

void DeliveryQueue::Join() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DeliveryQueue::Deliver() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return aborted_ || closing_ || !entries_.empty(); });
    if (aborted_ || entries_.empty()) return;
    Entry entry = std::move(entries_.front());
    entries_.pop_front();
    busy_ = true;
    // After a failure the remaining calls are dropped: their output is lost anyway.
    const bool failedBefore = Failed(firstFailure_);
    lock.unlock();
    const HRESULT result = failedBefore ? S_OK : entry.call();
    entry.call = nullptr;
    lock.lock();
    busy_ = false;
    queuedBytes_ = aborted_ ? 0 : queuedBytes_ - entry.bytes;
    if (Failed(result) && !Failed(firstFailure_)) firstFailure_ = result;
    changed_.notify_all();
  }
}

}  // namespace quorvane
