/*
 * Checks how a naming pattern becomes a relative output path. NamePattern::Parse either returns a
 * pattern or refuses the text and fills in the problem; Expand then puts tags and parts of the
 * source name into the fields. SafePathComponent, tested by itself at the end, cleans one
 * component and cuts it to a number of bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/NamePattern.h"
#include "cli/PathComponent.h"

namespace quorvane::cli {
namespace {

constexpr std::size_t kLimit = 255;

// nameLimit applies to the last component, while folders get kLimit. A pattern that does not parse
// is reported here and yields an empty string, so the caller's comparison fails too instead of
// crashing.
std::string Expand(const std::string& text, const NamingTags& tags, const std::string& source = "/m/a/01 Song.flac",
                   std::size_t nameLimit = kLimit) {
  std::string problem;
  const auto pattern = NamePattern::Parse(text, problem);
  EXPECT_TRUE(pattern) << text << ": " << problem;
  return pattern ? pattern->Expand(tags, source, kLimit, nameLimit) : std::string();
}

TEST(NamePattern, FillsFieldsAndMakesEveryValueOneSafeComponent) {
  NamingTags full;
  full.artist = "Kim";
  full.album = "First";
  full.title = "Song";
  full.genre = "Folk";
  full.year = 1999;
  full.track = 7;
  NamingTags hostile;
  hostile.artist = "..";
  hostile.album = "../../etc";
  // Each control becomes one underscore, and the last two bytes are a single control character in
  // UTF-8, so the result ends in two underscores: one for 0x7F and one for that pair.
  hostile.title = "a/b\nc\x1b[2J\x7f\xc2\x9b";
  hostile.genre = ".";
  hostile.year = 0;
  struct Case {
    const char* pattern;
    // The NamingTags{} written in the list below is bound directly to this reference by brace
    // initialization, so it lives as long as the array.
    const NamingTags& tags;
    const char* expected;
  } cases[] = {
      {"{artist}/{album}/{track:02} {title}", full, "Kim/First/07 Song"},
      {"{year} - {genre} - {track}", full, "1999 - Folk - 7"},
      {"{track:03}", full, "007"},
      {"{name} [{ext}]", full, "01 Song [flac]"},
      {"{{{title}}}", full, "{Song}"},
      {"{artist}/{album}/{track:02} {title}", NamingTags{}, "Unknown Artist/Unknown Album/Unknown Track Unknown Title"},
      {"{year}/{genre}", NamingTags{}, "Unknown Year/Unknown Genre"},
      // "." and ".." are refused as values, "/" and controls never split or leave a component,
      // and no component is hidden.
      {"{artist}/{album}/{title}", hostile, "Unknown Artist/_._.._etc/a_b_c_[2J__"},
      {"{genre}", hostile, "Unknown Genre"},
      {".{title}", full, "_Song"},
      {"x/{album}", hostile, "x/_._.._etc"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.pattern, c.tags), c.expected) << c.pattern;
}

// The title is 600 bytes long. The folder limit of 255 is odd, so 127 whole characters fit, which
// is 254 bytes; the name limit of 200 is met exactly by 100 characters.
TEST(NamePattern, ALongTitleIsCutAtACharacterBoundaryWithinTheLimit) {
  NamingTags tags;
  std::string title;
  for (int i = 0; i < 300; ++i) title += "\xc3\xbc";  // 300 characters of two bytes each
  tags.title = title;
  tags.artist = title;
  const std::string path = Expand("{artist}/{title}", tags, "/m/x.wav", 200);
  const auto slash = path.find('/');
  ASSERT_NE(slash, std::string::npos);
  const std::string folder = path.substr(0, slash);
  const std::string name = path.substr(slash + 1);
  EXPECT_EQ(folder.size(), 254u) << "cut below 255 bytes, never inside a character";
  EXPECT_EQ(name.size(), 200u);
  EXPECT_EQ(title.compare(0, folder.size(), folder), 0);
  EXPECT_EQ(title.compare(0, name.size(), name), 0);
}

// A pattern is refused when it is parsed, before any tags are known. A width is a zero and one
// digit, as in {track:02}, so {track:123} fails with the same message as a width on a text field.
TEST(NamePattern, RefusesPatternsThatAreNoPathBelowTheFolder) {
  struct Case {
    const char* pattern;
    const char* problemPart;
  } cases[] = {
      {"/{title}", "empty"},
      {"{artist}//{title}", "empty"},
      {"{title}/", "empty"},
      {"", "empty"},
      {"../{title}", "\"..\""},
      {"{artist}/./{title}", "\".\""},
      {"{titel}", "unknown field {titel}"},
      {"{title", "not closed"},
      {"title}", "closes no field"},
      {"{title:02}", "only track and year take a width"},
      {"{track:x}", "only track and year take a width"},
      {"{track:123}", "only track and year take a width"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_FALSE(NamePattern::Parse(c.pattern, problem)) << c.pattern;
    EXPECT_NE(problem.find(c.problemPart), std::string::npos) << c.pattern << ": " << problem;
  }
}

// The limit is in bytes: two euro signs take six, so with a limit of 5 only the first stays. Here
// ".." becomes "_." and an empty text stays empty; the "Unknown" names come from the pattern, not
// from this function.
TEST(SafePathComponent, CutsNeverInsideACharacterAndKeepsOtherBytes) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string expected;
  } cases[] = {
      {"\xe2\x82\xac\xe2\x82\xac", 5, "\xe2\x82\xac"},  // two euro signs, the second cut whole
      {"ab\xe2\x82\xac", 3, "ab"},
      {"\xff\xfe name", 100, "\xff\xfe name"},  // bytes of another encoding pass
      {"..", 10, "_."},
      {"", 10, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SafePathComponent(c.text, c.limit), c.expected) << c.text;
}

}  // namespace
}  // namespace quorvane::cli
