/*
 * Checks how BuildPairs derives an output path from each source, folder and extension, and how
 * ShortenPath cuts a long path. The pairs are tested against real files in a temporary folder,
 * because sources that do not exist are left out.
 */
#include <gtest/gtest.h>

#include "batch/BatchNaming.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

TEST(BuildPairs, PairsExistingSourcesWithTheirOutputs) {
  test::TempDir dir;
  // The names have one dot, two dots and none: only the part after the last dot is replaced.
  // missing.mp3 is never created, so the pairs after it move up and b.tar.wma is at index 1.
  for (const char* name : {"a.mp3", "b.tar.wma", "c"}) test::WriteFileBytes(dir.File(name), {1});
  const std::string d = dir.path().string();
  const std::vector<std::string> sources{d + "/a.mp3", d + "/missing.mp3", d + "/b.tar.wma", d + "/c"};

  const auto elsewhere = BuildPairs(sources, false, "/out", "wav");
  ASSERT_EQ(elsewhere.size(), 3u);
  EXPECT_EQ(elsewhere[0].destination, "/out/a.wav");
  EXPECT_EQ(elsewhere[1].destination, "/out/b.tar.wav");
  EXPECT_EQ(elsewhere[2].destination, "/out/c.wav");
  EXPECT_EQ(BuildPairs(sources, false, "/out/", "wav")[0].destination, "/out/a.wav");

  // With true, the folder argument has no effect on the result. An mp3 converted to mp3 is then
  // paired with its own path, which BuildPairs lets stand.
  const auto beside = BuildPairs(sources, true, "Original directory", "mp3");
  ASSERT_EQ(beside.size(), 3u);
  EXPECT_EQ(beside[0].source, d + "/a.mp3");
  EXPECT_EQ(beside[0].destination, d + "/a.mp3");
  EXPECT_EQ(beside[2].destination, d + "/c.mp3");
}

TEST(ShortenPath, CutsLongPathsInTheMiddle) {
  const std::string p54(54, 'a');
  EXPECT_EQ(ShortenPath(p54), p54);
  // At 55 characters the middle five give way to the five of " ... ", so the result is 55 long
  // again.
  const std::string p55 = std::string(25, 'h') + "12345" + std::string(25, 't');
  EXPECT_EQ(ShortenPath(p55), std::string(25, 'h') + " ... " + std::string(25, 't'));
  // Characters, not bytes: 60 two-byte characters keep 25 whole ones each side.
  std::string wide;
  for (int i = 0; i < 60; ++i) wide += "\xC3\xA9";
  std::string side;
  for (int i = 0; i < 25; ++i) side += "\xC3\xA9";
  EXPECT_EQ(ShortenPath(wide), side + " ... " + side);
  std::string short27;
  for (int i = 0; i < 27; ++i) short27 += "\xC3\xA9";
  EXPECT_EQ(ShortenPath(short27), short27) << "54 bytes but 27 characters";
}

}  // namespace
}  // namespace quorvane
