#include <gtest/gtest.h>

#include <algorithm>

#include "writers/SampleBufferStore.h"

namespace quorvane {
namespace {

std::vector<std::uint8_t> Filled(std::size_t bytes) { return std::vector<std::uint8_t>(bytes, 7); }

// A given buffer comes back, empty, for a request it has room for; a larger request gets a
// new buffer of its own.
TEST(SampleBufferStore, HandsBackAKeptBufferThatFits) {
  SampleBufferStore store(1000);
  auto given = Filled(400);
  const std::uint8_t* memory = given.data();
  store.Give(std::move(given));

  const auto larger = store.Take(500);
  EXPECT_GE(larger.capacity(), 500u);
  EXPECT_NE(larger.data(), memory);
  const auto taken = store.Take(300);
  EXPECT_EQ(taken.data(), memory);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(store.KeptBytes(), 0u);
}

// The store never holds more than its bound: the oldest buffers go first, and one buffer
// larger than the bound is not kept at all.
TEST(SampleBufferStore, KeepsTheNewestWithinItsBound) {
  SampleBufferStore store(1000);
  auto oldest = Filled(400);
  const std::uint8_t* oldestMemory = oldest.data();
  store.Give(std::move(oldest));
  store.Give(Filled(400));
  auto newest = Filled(400);
  const std::uint8_t* newestMemory = newest.data();
  store.Give(std::move(newest));
  EXPECT_EQ(store.KeptBytes(), 800u);
  store.Give(Filled(2000));
  EXPECT_EQ(store.KeptBytes(), 800u);

  std::vector<const std::uint8_t*> taken;
  for (int i = 0; i < 2; ++i) taken.push_back(store.Take(400).data());
  EXPECT_NE(std::find(taken.begin(), taken.end(), newestMemory), taken.end());
  EXPECT_EQ(std::find(taken.begin(), taken.end(), oldestMemory), taken.end());
}

}  // namespace
}  // namespace quorvane
