/*
 * Checks with tables of cases how a path's ending gives a format code and a type text, and how a
 * code gives a name.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "media/FormatLookup.h"
#include "media/MediaInfo.h"

namespace quorvane {
namespace {

TEST(FormatLookup, CodeAndTypeTextOfPaths) {
  // The last three characters decide the code, in either case and even without a dot, but only in
  // a path of more than four characters, so ".mp3" stays unknown. The type text keeps the path's
  // case for OGG and unknown endings.
  const struct {
    const char* path;
    int code;
    const char* typeText;
  } cases[] = {
      {"a.WMA", FormatCode::Wma, "wma"},
      {"/music/x.MP3", FormatCode::Mp3, "mp3"},
      {"/music/Tape.wav", FormatCode::Wav, "wav"},
      {"alarmwav", FormatCode::Wav, "wav"},
      {"clip.OGG", FormatCode::Ogg, "OGG"},
      {"b.Rm", FormatCode::Unknown, "Rm"},
      {"c.rmvb", FormatCode::Unknown, "rmvb"},
      {"song.flac", FormatCode::Unknown, "flac"},
      {"x.mp", FormatCode::Unknown, "mp"},
      {".mp3", FormatCode::Unknown, "mp3"},
      {"\xC3\xA9wav", FormatCode::Unknown, ""},  // four characters in five bytes
      {"/home/u/a.b/README", FormatCode::Unknown, ""},
      {"", FormatCode::Unknown, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatCodeOfPath(c.path), c.code) << c.path;
    EXPECT_EQ(ReadMediaInfo(c.path), c.typeText) << c.path;
  }
}

TEST(FormatLookup, NameOfCode) {
  // Code 99 has a name of its own, while other codes outside 0 to 6 give an empty text.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "wav"}, {1, "wma"}, {2, "mp3"}, {3, "ogg"}, {4, "flac"}, {5, "opus"}, {6, "m4a"}, {99, "UNKNOWN"}, {-1, ""}, {7, ""}, {98, ""}};
  for (const auto& [code, name] : cases) EXPECT_EQ(FormatName(code), name) << code;
}

}  // namespace
}  // namespace quorvane
