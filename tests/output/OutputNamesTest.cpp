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

// A renamed name must still fit the file system's 255-byte limit: the stem is cut, never in
// the middle of a character, before the number or the stream mark goes on.
TEST(AutoRename, CutsTheStemToFitTheNameLimit) {
  test::TempDir dir;
  const std::string e = "\xc3\xa9";  // é, two bytes
  struct Case {
    std::string stem;
    std::string renamed;
    std::string secondStream;
  } cases[] = {
      {std::string(251, 'a'), std::string(247, 'a') + "_001.mp3", std::string(248, 'a') + "(2).mp3"},
      {std::string(246, 'a') + e + "bb", std::string(246, 'a') + "_001.mp3", std::string(246, 'a') + e + "(2).mp3"},
      {std::string(200, 'a'), std::string(200, 'a') + "_001.mp3", std::string(200, 'a') + "(2).mp3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AutoRename(dir.File(c.stem + ".mp3")), dir.File(c.renamed)) << c.stem.size();
    EXPECT_EQ(StreamOutputName(dir.File(c.stem + ".mp3"), 2), dir.File(c.secondStream)) << c.stem.size();
  }
}

}  // namespace
}  // namespace quorvane
