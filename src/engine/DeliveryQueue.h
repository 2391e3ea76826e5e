#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "media/HResult.h"

namespace quorvane {

// Hands the sink calls of a running graph to one delivery thread, in the order they were
// queued, so that decoding goes on while the sinks encode and write. The queue holds a
// bounded amount of data. The two threads take turns in long runs rather than call by call:
// a producer that finds the queue full waits until half of it has been delivered, and (see
// Wake) the delivery thread, once idle, may wait until half of it is queued.
class DeliveryQueue {
 public:
  using Call = std::function<HRESULT()>;

  explicit DeliveryQueue(std::size_t maxQueuedBytes);
  ~DeliveryQueue();
  DeliveryQueue(const DeliveryQueue&) = delete;
  DeliveryQueue& operator=(const DeliveryQueue&) = delete;

  // How the delivery thread wakes: at once for each call (a run paced by a clock, whose
  // sinks should see the data as it plays), or in runs of half the queue (a run as fast as
  // it can go).
  enum class Wake { EachCall, InRuns };
  void Start(Wake wake);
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
  std::size_t LowWater() const { return maxQueuedBytes_ / 2; }
  bool WorthWaking() const;

  const std::size_t maxQueuedBytes_;
  std::mutex mutex_;
  std::condition_variable work_;   // the delivery thread's: a call queued, or the end
  std::condition_variable room_;   // the producer's and Finish's: data delivered
  std::deque<Entry> entries_;
  std::size_t queuedBytes_ = 0;
  bool busy_ = false;
  bool closing_ = false;
  bool finishing_ = false;
  bool waitingForRoom_ = false;
  Wake wake_ = Wake::EachCall;
  bool aborted_ = false;
  HRESULT firstFailure_ = S_OK;
  std::thread thread_;
};

}  // namespace quorvane
