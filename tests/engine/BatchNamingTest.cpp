/*
 * Checks the text helpers of a batch conversion: pairing sources with destinations, finding a free
 * output name, cutting long paths and wording a time span. The first two look at the file system,
 * so their tests put small real files into a temporary directory. The other two are compared with
 * fixed strings.
 */
#include <gtest/gtest.h>

#include "engine/BatchNaming.h"
#include "engine/TimeSpanText.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

TEST(BuildPairs, PairsExistingSourcesWithTheirOutputs) {
  test::TempDir dir;
  for (const char* name : {"a.mp3", "b.tar.wma", "c"}) test::WriteFileBytes(dir.File(name), {1});
  const std::string d = dir.path().string();
  const std::vector<std::string> sources{d + "/a.mp3", d + "/missing.mp3", d + "/b.tar.wma", d + "/c"};

  // The missing source is dropped without leaving an empty slot, so b.tar.wma moves up to index 1.
  // Only the last extension is replaced, and a name without one gains it.
  const auto elsewhere = BuildPairs(sources, false, "/out", "wav");
  ASSERT_EQ(elsewhere.size(), 3u);
  EXPECT_EQ(elsewhere[0].destination, "/out/a.wav");
  EXPECT_EQ(elsewhere[1].destination, "/out/b.tar.wav");
  EXPECT_EQ(elsewhere[2].destination, "/out/c.wav");
  EXPECT_EQ(BuildPairs(sources, false, "/out/", "wav")[0].destination, "/out/a.wav");

  // With the flag set the directory text is ignored and each output goes next to its source, so an
  // MP3 source converted to mp3 gets itself as destination.
  const auto beside = BuildPairs(sources, true, "Original directory", "mp3");
  ASSERT_EQ(beside.size(), 3u);
  EXPECT_EQ(beside[0].source, d + "/a.mp3");
  EXPECT_EQ(beside[0].destination, d + "/a.mp3");
  EXPECT_EQ(beside[2].destination, d + "/c.mp3");
}

TEST(AutoRename, TakesTheFirstFreeNumber) {
  test::TempDir dir;
  const auto at = [&](const std::string& name) { return dir.File(name); };
  for (const char* name : {"song.mp3", "taken_001.mp3", "taken_002.mp3", "x_007.mp3", "x_008.mp3"})
    test::WriteFileBytes(at(name), {1});
  // An underscore with three digits is counted up even when the given file does not exist: y_007
  // becomes y_008. Other names get _001, as song_7 does, and numbers already taken are skipped.
  struct Case {
    const char* given;
    const char* expected;
  } cases[] = {{"song.mp3", "song_001.mp3"}, {"taken.mp3", "taken_003.mp3"}, {"x_007.mp3", "x_009.mp3"},
               {"y_007.mp3", "y_008.mp3"},   {"song_7.mp3", "song_7_001.mp3"}, {"a_12x.mp3", "a_12x_001.mp3"},
               {"z_999.mp3", "z_1000.mp3"},  {"_123.mp3", "_124.mp3"}};
  for (const auto& c : cases) EXPECT_EQ(AutoRename(at(c.given)), at(c.expected)) << c.given;
  // The dot in dir.d must not be taken for the start of an extension.
  EXPECT_EQ(AutoRename("/no/such/dir.d/noext"), "/no/such/dir.d/noext_001");
}

TEST(ShortenPath, CutsLongPathsInTheMiddle) {
  const std::string p54(54, 'a');
  EXPECT_EQ(ShortenPath(p54), p54);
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

TEST(FormatTimeSpan, PicksTheShortestFittingForm) {
  // Times count units of 100 ns. From 500 ms on they are rounded to whole seconds: 59.499 s stays
  // 00:00:59, while 59.5 s carries into 00:01:00.
  constexpr std::int64_t ms = 10'000;
  constexpr std::int64_t s = 1000 * ms;
  struct Case {
    std::int64_t time;
    const char* expected;
  } cases[] = {{0, "0 ms."},
               {499 * ms, "499 ms."},
               {500 * ms, "00:00:01"},
               {59 * s + 499 * ms, "00:00:59"},
               {59 * s + 500 * ms, "00:01:00"},
               {61 * s, "00:01:01"},
               {3599 * s, "00:59:59"},
               {3600 * s, "01:00:00"},
               {(23 * 3600 + 59 * 60 + 59) * s, "23:59:59"},
               {86400 * s, "1 day 00:00:00"},
               {(2 * 86400 + 3723) * s, "2 days 01:02:03"}};
  for (const auto& c : cases) EXPECT_EQ(FormatTimeSpan(c.time), c.expected) << c.time;
}

}  // namespace
}  // namespace quorvane
