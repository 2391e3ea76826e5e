#include <gtest/gtest.h>

#include "batch/BatchEstimate.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;
using Clock = BatchEstimate::Clock;
constexpr std::int64_t kSecond = 10'000'000;

TEST(BatchEstimate, TellsTheFileReachedAndNoTimeBeforeThereIsARate) {
  BatchEstimate estimate({10, 10, 10});
  const Clock::time_point start{};
  EXPECT_EQ(estimate.Now(start).Text(), "File 0 of 3");
  estimate.Started(0, start);
  estimate.Progressed(0, 5);
  EXPECT_EQ(estimate.Now(start + 1s).Text(), "File 1 of 3");
  // Two seconds in, nothing converted yet: still no rate.
  estimate.Progressed(0, 0);
  EXPECT_FALSE(estimate.Now(start + 3s).timeLeft);
}

struct EstimateCase {
  const char* name;
  std::vector<double> seconds;
  int finished;          // files finished before the one running
  double runningPercent;
  std::vector<std::size_t> dropped;
  std::chrono::seconds elapsed;
  std::int64_t expectedLeft;  // seconds
  double expectedShare;       // of the audio done
};

TEST(BatchEstimate, TheTimeLeftIsTheAudioLeftAtTheRateSoFar) {
  const std::vector<EstimateCase> cases{
      // 10 s of audio done in 5 s: 2 audio seconds a second; 50 left take 25 s.
      {"even files", {20, 20, 20}, 0, 50, {}, 5s, 25, 10.0 / 60},
      // The file count says a third is done; the audio says a tenth: the audio counts.
      {"a long file ahead", {5, 5, 90}, 2, 0, {}, 10s, 90, 0.1},
      // Unknown lengths count as the mean of the known ones (10 s).
      {"unknown lengths", {10, 0, 10, 0}, 1, 0, {}, 5s, 15, 0.25},
      // A skipped file leaves the total.
      {"a skipped file", {10, 10, 10}, 1, 0, {1}, 10s, 10, 0.5},
  };
  for (const auto& c : cases) {
    BatchEstimate estimate(c.seconds);
    const Clock::time_point start{};
    for (const auto index : c.dropped) estimate.Dropped(index);
    std::size_t index = 0;
    for (int done = 0; done < c.finished; ++index) {
      if (std::find(c.dropped.begin(), c.dropped.end(), index) != c.dropped.end()) continue;
      estimate.Started(index, start);
      estimate.Finished(index);
      ++done;
    }
    while (std::find(c.dropped.begin(), c.dropped.end(), index) != c.dropped.end()) ++index;
    estimate.Started(index, start);
    estimate.Progressed(index, c.runningPercent);
    const auto progress = estimate.Now(start + c.elapsed);
    ASSERT_TRUE(progress.timeLeft) << c.name;
    EXPECT_NEAR(static_cast<double>(*progress.timeLeft) / kSecond, static_cast<double>(c.expectedLeft), 0.01)
        << c.name;
    EXPECT_NEAR(progress.shareDone, c.expectedShare, 1e-9) << c.name;
  }
}

TEST(BatchEstimate, ReadsAsAListenerWouldSayIt) {
  BatchProgress progress{23, 40, 35 * kSecond};
  EXPECT_EQ(progress.Text(), "File 23 of 40, about 0:35 left");
  progress.timeLeft = 3725 * kSecond;
  EXPECT_EQ(progress.Text(), "File 23 of 40, about 1:02:05 left");
}

}  // namespace
}  // namespace quorvane
