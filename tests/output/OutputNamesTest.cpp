// The names an output takes when its own is taken.
#include <gtest/gtest.h>

#include <string>

#include "output/OutputNames.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

TEST(AutoRename, TakesTheFirstFreeNumber) {
  test::TempDir dir;
  const auto at = [&](const std::string& name) { return dir.File(name); };
  for (const char* name : {"song.mp3", "taken_001.mp3", "taken_002.mp3", "x_007.mp3", "x_008.mp3"})
    test::WriteFileBytes(at(name), {1});
  struct Case {
    const char* given;
    const char* expected;
  } cases[] = {{"song.mp3", "song_001.mp3"}, {"taken.mp3", "taken_003.mp3"}, {"x_007.mp3", "x_009.mp3"},
               {"y_007.mp3", "y_008.mp3"},   {"song_7.mp3", "song_7_001.mp3"}, {"a_12x.mp3", "a_12x_001.mp3"},
               {"z_999.mp3", "z_1000.mp3"},  {"_123.mp3", "_124.mp3"}};
  for (const auto& c : cases) EXPECT_EQ(AutoRename(at(c.given)), at(c.expected)) << c.given;
  EXPECT_EQ(AutoRename("/no/such/dir.d/noext"), "/no/such/dir.d/noext_001");
}

}  // namespace
}  // namespace quorvane
