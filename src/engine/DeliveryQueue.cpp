#include "engine/DeliveryQueue.h"

namespace quorvane {

DeliveryQueue::DeliveryQueue(std::size_t maxQueuedBytes) : maxQueuedBytes_(maxQueuedBytes) {}

DeliveryQueue::~DeliveryQueue() { Abort(); }

void DeliveryQueue::Start(Wake wake) {
  Join();
  std::lock_guard lock(mutex_);
  wake_ = wake;
  entries_.clear();
  queuedBytes_ = 0;
  closing_ = false;
  finishing_ = false;
  waitingForRoom_ = false;
  aborted_ = false;
  firstFailure_ = S_OK;
  thread_ = std::thread([this] { Deliver(); });
}

HRESULT DeliveryQueue::Push(Call call, std::size_t bytes) {
  bool wakeDelivery = false;
  {
    std::unique_lock lock(mutex_);
    // One entry may exceed the bound on its own; otherwise wait for room, and once full, for
    // the queue to drain to half.
    if (queuedBytes_ != 0 && queuedBytes_ + bytes > maxQueuedBytes_) {
      // What is queued may be too little to have woken the delivery thread.
      waitingForRoom_ = true;
      work_.notify_one();
      room_.wait(lock, [&] {
        return aborted_ || queuedBytes_ == 0 || (queuedBytes_ <= LowWater() && queuedBytes_ + bytes <= maxQueuedBytes_);
      });
      waitingForRoom_ = false;
    }
    if (aborted_) return E_ABORT;
    if (Failed(firstFailure_)) return firstFailure_;
    entries_.push_back({std::move(call), bytes});
    queuedBytes_ += bytes;
    wakeDelivery = WorthWaking();
  }
  if (wakeDelivery) work_.notify_one();
  return S_OK;
}

HRESULT DeliveryQueue::Finish() {
  std::unique_lock lock(mutex_);
  finishing_ = true;
  work_.notify_one();
  room_.wait(lock, [&] { return aborted_ || (entries_.empty() && !busy_); });
  return aborted_ ? E_ABORT : firstFailure_;
}

void DeliveryQueue::Abort() {
  {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    entries_.clear();
    queuedBytes_ = 0;
  }
  room_.notify_all();
  work_.notify_all();
  Join();
}

void DeliveryQueue::Join() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  work_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool DeliveryQueue::WorthWaking() const {
  return wake_ == Wake::EachCall || finishing_ || waitingForRoom_ || queuedBytes_ >= LowWater();
}

void DeliveryQueue::Deliver() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Once idle, the thread sleeps until a call worth waking for is queued, and then
    // delivers until the queue is empty.
    if (entries_.empty()) {
      work_.wait(lock, [&] { return aborted_ || closing_ || (!entries_.empty() && WorthWaking()); });
    }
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
    if (queuedBytes_ <= LowWater()) {
      lock.unlock();
      room_.notify_all();
      lock.lock();
    }
  }
}

}  // namespace quorvane
