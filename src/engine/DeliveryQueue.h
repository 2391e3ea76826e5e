#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/HResult.h"

namespace quorvane {

// Hands the sink calls of a running graph to one delivery thread, in the order they were
// queued, so that decoding goes on while the sinks encode and write. The queue holds a
// bounded amount of data; a producer waits while it is full.
class DeliveryQueue {
 public:
  using Call = std::function<HRESULT()>;

  explicit DeliveryQueue(std::size_t maxQueuedBytes);
  ~DeliveryQueue();
  DeliveryQueue(const DeliveryQueue&) = delete;
  DeliveryQueue& operator=(const DeliveryQueue&) = delete;

  void Start();
  // Queues a call that carries the given amount of data. Returns the first failure a call
  // reported so far, or E_ABORT once the queue is aborted.
  HRESULT Push(Call call, std::size_t bytes);
  // Waits until every queued call has run; returns the first failure.
  HRESULT Finish();
  // Drops the calls not yet made and ends the thread once the running call returns.
  void Abort();

 private:
  struct Entry {
    Call call;
    std::size_t bytes;
  };
  void Deliver();
  void Join();

  const std::size_t maxQueuedBytes_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Entry> entries_;
  std::size_t queuedBytes_ = 0;
  bool busy_ = false;
  bool closing_ = false;
  bool aborted_ = false;
  HRESULT firstFailure_ = S_OK;
  std::thread thread_;
};

}  // namespace quorvane
