/*
 * Passes graph events between threads in the order posted, with one mutex guarding the queue.
 */
#include "engine/GraphEventQueue.h"

#include <chrono>

namespace quorvane {

void GraphEventQueue::Post(GraphEvent event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  posted_.notify_all();
}

std::optional<GraphEvent> GraphEventQueue::Wait(int timeoutMs) {
  std::unique_lock lock(mutex_);
  // The condition is tested before any sleep, so an event already queued is returned even with a
  // zero timeout.
  if (!posted_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !events_.empty(); }))
    return std::nullopt;
  const GraphEvent event = events_.front();
  events_.pop_front();
  return event;
}

void GraphEventQueue::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

}  // namespace quorvane
