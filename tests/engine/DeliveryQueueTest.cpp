#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/DeliveryQueue.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;
using Wake = DeliveryQueue::Wake;

constexpr std::size_t kBound = 1000;

// What the delivery thread saw: the calls in the order they ran, and the most data that was
// queued at any moment (counted by the producer side, so it includes the running call).
struct Record {
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<std::size_t> queued{0};
  std::atomic<std::size_t> mostQueued{0};

  void Queued(std::size_t bytes) {
    const std::size_t now = queued += bytes;
    std::size_t most = mostQueued.load();
    while (now > most && !mostQueued.compare_exchange_weak(most, now)) {
    }
  }
  DeliveryQueue::Call Call(int id, std::size_t bytes, HRESULT result = S_OK,
                           std::chrono::microseconds work = 0us) {
    return [this, id, bytes, result, work] {
      std::this_thread::sleep_for(work);
      {
        const std::lock_guard lock(mutex);
        order.push_back(id);
      }
      queued -= bytes;
      return result;
    };
  }
};

class DeliveryQueueTest : public testing::TestWithParam<Wake> {};

// Every call runs once, in order, with no more data queued than the bound allows; Finish
// returns once the last has run, however little data is left below the wake threshold.
TEST_P(DeliveryQueueTest, DeliversEveryCallInOrderWithinTheBound) {
  struct Case {
    const char* name;
    int calls;
    std::size_t bytes;
    std::chrono::microseconds work;
  };
  for (const Case& c : {Case{"slow sink", 300, 90, 200us}, Case{"fast sink", 2000, 90, 0us},
                        Case{"less than the wake threshold", 3, 10, 0us}, Case{"no data", 50, 0, 0us}}) {
    Record record;
    DeliveryQueue queue(kBound);
    queue.Start(GetParam());
    for (int i = 0; i < c.calls; ++i) {
      record.Queued(c.bytes);
      ASSERT_EQ(queue.Push(record.Call(i, c.bytes, S_OK, c.work), c.bytes), S_OK) << c.name;
    }
    ASSERT_EQ(queue.Finish(), S_OK) << c.name;
    std::vector<int> expected(static_cast<std::size_t>(c.calls));
    for (int i = 0; i < c.calls; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(record.order, expected) << c.name;
    // The producer counts a call as queued a moment before Push takes it in.
    EXPECT_LE(record.mostQueued.load(), kBound + c.bytes) << c.name;
  }
}

// A call bigger than the whole bound still goes through, once the queue is empty, also when
// what is queued before it is too little to wake an idle delivery thread on its own.
TEST_P(DeliveryQueueTest, TakesACallLargerThanTheBoundOnItsOwn) {
  Record record;
  DeliveryQueue queue(kBound);
  queue.Start(GetParam());
  std::this_thread::sleep_for(50ms);  // the delivery thread goes idle
  ASSERT_EQ(queue.Push(record.Call(0, 0), 400), S_OK);
  ASSERT_EQ(queue.Push(record.Call(1, 0), 5 * kBound), S_OK);
  ASSERT_EQ(queue.Push(record.Call(2, 0), 400), S_OK);
  ASSERT_EQ(queue.Finish(), S_OK);
  EXPECT_EQ(record.order, (std::vector<int>{0, 1, 2}));
}

// The first failure ends the run: later calls are dropped, and Push and Finish report it.
TEST_P(DeliveryQueueTest, FirstFailureIsReportedAndLaterCallsAreDropped) {
  Record record;
  DeliveryQueue queue(kBound);
  queue.Start(GetParam());
  HRESULT pushed = S_OK;
  int i = 0;
  for (; i < 200 && pushed == S_OK; ++i) pushed = queue.Push(record.Call(i, 0, i == 5 ? E_FAIL : S_OK), 100);
  EXPECT_EQ(queue.Finish(), E_FAIL);
  EXPECT_EQ(pushed, E_FAIL) << "a producer that goes on is told";
  EXPECT_EQ(record.order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// A producer waiting for room is released by Abort, and the calls not yet made are dropped.
TEST_P(DeliveryQueueTest, AbortReleasesAWaitingProducer) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  DeliveryQueue queue(kBound);
  queue.Start(GetParam());
  std::atomic<int> ran{0};
  auto blocked = [released, &ran] {
    released.wait();
    ++ran;
    return S_OK;
  };
  auto producer = std::async(std::launch::async, [&] {
    HRESULT result = S_OK;
    for (int i = 0; i < 50 && result == S_OK; ++i) result = queue.Push(blocked, 600);
    return result;
  });
  EXPECT_EQ(producer.wait_for(200ms), std::future_status::timeout) << "the producer waits for room";
  std::thread aborter([&] { queue.Abort(); });
  std::this_thread::sleep_for(20ms);
  release.set_value();
  aborter.join();
  ASSERT_EQ(producer.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(producer.get(), E_ABORT);
  EXPECT_LE(ran.load(), 1) << "only the running call completes";
}

INSTANTIATE_TEST_SUITE_P(Wakes, DeliveryQueueTest, testing::Values(Wake::EachCall, Wake::InRuns),
                         [](const auto& p) { return std::string(p.param == Wake::EachCall ? "EachCall" : "InRuns"); });

// Paced by a clock, a call reaches its sink without waiting for more data or the end.
TEST(DeliveryQueuePacedTest, EachCallIsDeliveredWithoutWaitingForMore) {
  DeliveryQueue queue(kBound);
  queue.Start(Wake::EachCall);
  std::promise<void> delivered;
  auto done = delivered.get_future();
  ASSERT_EQ(queue.Push([&] {
              delivered.set_value();
              return S_OK;
            },
                       10),
            S_OK);
  EXPECT_EQ(done.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(queue.Finish(), S_OK);
}

}  // namespace
}  // namespace quorvane
