#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace quorvane {

// The events a running graph reports, with the platform's numbers.
enum class GraphEvent { Complete = 1, UserAbort = 2, ErrorAbort = 3 };

// A queue that the streaming thread posts to and a controlling thread waits on.
class GraphEventQueue {
 public:
  void Post(GraphEvent event);
  // Waits up to timeoutMs for an event and takes it; empty on timeout.
  std::optional<GraphEvent> Wait(int timeoutMs);
  void Clear();

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<GraphEvent> events_;
};

}  // namespace quorvane
