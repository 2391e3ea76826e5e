#include <gtest/gtest.h>

#include "media/FFmpegHandles.h"

namespace quorvane {
namespace {

// A demuxer that allocates what a crafted header claims (an APE tag item of 1.9 GB in a
// WavPack file of 3 KB) is refused the allocation, and the file reads as one without it.
TEST(InputContext, BoundsWhatFFmpegAllocatesInOnePiece) {
  const FormatContextPtr context(NewInputContext());
  ASSERT_TRUE(context);
  EXPECT_EQ(context->max_streams, kMostInputStreams);
  void* refused = av_malloc(kLargestFFmpegAllocation + 1);
  EXPECT_EQ(refused, nullptr);
  av_free(refused);
  void* granted = av_malloc(1024 * 1024);
  EXPECT_NE(granted, nullptr);
  av_free(granted);
}

}  // namespace
}  // namespace quorvane
