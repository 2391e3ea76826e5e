/*
 * Turns the text of a cue sheet into its files and tracks, or stops at the first bad line with its
 * number and a message. ParseCueSheet splits the text and hands each line to a SheetReader, which
 * dispatches on the first word and remembers the open track and the last index time between lines.
 * Finish must follow the last line, because a track is only checked for its INDEX 01 when the next
 * TRACK or the end of the sheet closes it. After a failure the sheet keeps whatever was read up to
 * then.
 */
#include "batch/CueSheet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace quorvane {
namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::toupper(letter)); });
  return text;
}

// A line's words; a quoted value is one word without its quotes.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t index = 0;
  while (index < line.size()) {
    while (index < line.size() && std::isspace(static_cast<unsigned char>(line[index]))) ++index;
    if (index >= line.size()) break;
    if (line[index] == '"') {
      const std::size_t close = line.find('"', index + 1);
      // An unclosed quote takes the rest of the line; index then lands past the end and stops the
      // loop.
      const std::size_t end = close == std::string::npos ? line.size() : close;
      words.push_back(line.substr(index + 1, end - index - 1));
      index = end + 1;
    } else {
      const std::size_t start = index;
      while (index < line.size() && !std::isspace(static_cast<unsigned char>(line[index]))) ++index;
      words.push_back(line.substr(start, index - start));
    }
  }
  return words;
}

// Everything after the first `skip` words, so that an unquoted value keeps its spaces.
std::string ValueAfter(const std::string& line, std::size_t skip) {
  std::size_t index = 0;
  for (std::size_t word = 0; word < skip; ++word) {
    while (index < line.size() && std::isspace(static_cast<unsigned char>(line[index]))) ++index;
    while (index < line.size() && !std::isspace(static_cast<unsigned char>(line[index]))) ++index;
  }
  while (index < line.size() && std::isspace(static_cast<unsigned char>(line[index]))) ++index;
  std::string value = line.substr(index);
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

// The whole text must be a decimal number: "01" gives 1, while "12x" fails because parsing stops
// before the end. A minus sign is accepted, so callers check for negative values themselves.
bool ParseNumber(const std::string& text, long long& number) {
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, number);
  return failure == std::errc() && stop == end && !text.empty();
}

// Exactly two colons can pass, since a third would end up in the frames part and fail as a number.
// "03:25:40" gives (3 * 60 + 25) * 75 + 40 = 15415 frames.
bool ParseTime(const std::string& text, CueFrames& frames) {
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  if (second == std::string::npos) return false;
  long long minutes = 0;
  long long seconds = 0;
  long long rest = 0;
  if (!ParseNumber(text.substr(0, first), minutes) || !ParseNumber(text.substr(first + 1, second - first - 1), seconds) ||
      !ParseNumber(text.substr(second + 1), rest))
    return false;
  // The cap on minutes also keeps the multiplication below far from overflow.
  if (minutes < 0 || minutes > 100000 || seconds < 0 || seconds >= 60 || rest < 0 || rest >= kCueFramesPerSecond)
    return false;
  frames = (minutes * 60 + seconds) * kCueFramesPerSecond + rest;
  return true;
}

// Holds the parsing state between lines and writes straight into the caller's sheet and error,
// which must outlive it. Its handlers return false only after Fail has filled in the error.
class SheetReader {
 public:
  SheetReader(CueSheet& sheet, CueSheetError& error) : sheet_(sheet), error_(error) {}

  bool Line(int number, const std::string& line) {
    line_ = number;
    const std::vector<std::string> words = Words(line);
    if (words.empty()) return true;
    const std::string command = Upper(words[0]);
    if (command == "REM") return Remark(line, words);
    if (command == "FILE") return File(words);
    if (command == "TRACK") return Track(words);
    if (command == "INDEX") return Index(words);
    if (command == "TITLE") Text(line, &CueSheet::title, &CueTrackEntry::title);
    else if (command == "PERFORMER") Text(line, &CueSheet::performer, &CueTrackEntry::performer);
    else if (command == "SONGWRITER") Text(line, &CueSheet::songwriter, &CueTrackEntry::songwriter);
    else if (command == "ISRC" && Current()) Current()->isrc = ValueAfter(line, 1);
    return true;
  }

  bool Finish(int lastLine) {
    // No further TRACK follows the last one, so its INDEX 01 is checked here.
    if (!EndTrack()) return false;
    if (sheet_.tracks.empty()) return Fail(lastLine, "the sheet has no TRACK");
    return true;
  }

 private:
  bool Fail(int line, std::string message) {
    error_.line = line;
    error_.message = std::move(message);
    return false;
  }

  // The same command describes the album before the first TRACK and the open track after it; the
  // member pointers name the field for each case.
  void Text(const std::string& line, std::string CueSheet::*album, std::string CueTrackEntry::*track) {
    if (Current()) Current()->*track = ValueAfter(line, 1);
    else sheet_.*album = ValueAfter(line, 1);
  }

  bool Remark(const std::string& line, const std::vector<std::string>& words) {
    // Remarks inside a track are passed over, so they can't overwrite the album's fields.
    if (words.size() < 2 || Current()) return true;
    const std::string field = Upper(words[1]);
    const std::string value = ValueAfter(line, 2);
    long long number = 0;
    if (field == "DATE") sheet_.date = value;
    else if (field == "GENRE") sheet_.genre = value;
    else if (field == "COMMENT") sheet_.comment = value;
    else if (field == "DISCNUMBER" && ParseNumber(value, number) && number > 0 && number < 1000)
      sheet_.disc = static_cast<int>(number);
    else if ((field == "TOTALDISCS" || field == "DISCTOTAL") && ParseNumber(value, number) && number > 0 &&
             number < 1000)
      sheet_.discTotal = static_cast<int>(number);
    return true;
  }

  bool File(const std::vector<std::string>& words) {
    if (words.size() < 2 || words[1].empty()) return Fail(line_, "FILE names no file");
    sheet_.files.push_back({words[1], line_});
    // Times start again with each file, and -1 lets a first index of 00:00:00 through. The open
    // track stays open, so its INDEX 00 may lie in one file and its INDEX 01 in the next.
    lastTime_ = -1;
    return true;
  }

  bool Track(const std::vector<std::string>& words) {
    // The previous track must be checked before the push below, which makes the new one current.
    if (!EndTrack()) return false;
    if (sheet_.files.empty()) return Fail(line_, "TRACK comes before any FILE");
    long long number = 0;
    if (words.size() < 2 || !ParseNumber(words[1], number) || number < 0 || number > 99)
      return Fail(line_, "TRACK needs a number from 1 to 99");
    CueTrackEntry track;
    track.number = static_cast<int>(number);
    // A track without a type counts as audio.
    track.audio = words.size() < 3 || Upper(words[2]) == "AUDIO";
    track.line = line_;
    sheet_.tracks.push_back(track);
    inTrack_ = true;
    return true;
  }

  bool Index(const std::vector<std::string>& words) {
    if (!Current()) return Fail(line_, "INDEX comes outside a TRACK");
    long long number = 0;
    CueFrames time = 0;
    if (words.size() < 3 || !ParseNumber(words[1], number) || number < 0 || number > 99)
      return Fail(line_, "INDEX needs a number from 0 to 99 and a time");
    if (!ParseTime(words[2], time))
      return Fail(line_, "\"" + words[2] + "\" is not a time of minutes:seconds:frames (75 frames a second)");
    // Equal times pass; only a step backwards within the file fails.
    if (time < lastTime_)
      return Fail(line_, "INDEX " + words[1] + " " + CueTimeText(time) + " comes before the time above it (" +
                             CueTimeText(lastTime_) + ")");
    lastTime_ = time;
    // Other index numbers take part in the order check but are not stored.
    if (number == 1) {
      // There is at least one file here, since Track refuses to open a track before any FILE.
      Current()->file = sheet_.files.size() - 1;
      Current()->start = time;
      Current()->startLine = line_;
    }
    return true;
  }

  bool EndTrack() {
    // A start below zero means no INDEX 01 was seen, as ParseTime never yields a negative time.
    // The error points at the track's own line, not the line that closed it.
    if (Current() && Current()->start < 0)
      return Fail(Current()->line, "TRACK " + std::to_string(Current()->number) + " has no INDEX 01");
    return true;
  }

  // Looked up afresh each time, because adding a track may move the vector's elements and leave an
  // older pointer dangling.
  CueTrackEntry* Current() { return inTrack_ ? &sheet_.tracks.back() : nullptr; }

  CueSheet& sheet_;
  CueSheetError& error_;
  bool inTrack_ = false;
  CueFrames lastTime_ = -1;
  int line_ = 0;
};

}  // namespace

bool ParseCueSheet(const std::string& text, CueSheet& sheet, CueSheetError& error) {
  sheet = CueSheet{};
  SheetReader reader(sheet, error);
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    // Blank lines count too, so that reported numbers match the file's lines.
    ++number;
    if (!reader.Line(number, text.substr(start, end - start))) return false;
    // "\r\n" is one line end.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return reader.Finish(number);
}

// Minutes are not wrapped into hours and may exceed two digits. 4576 frames give 4576 / 4500 = 1
// minute, 61 % 60 = 1 second and 1 frame: "01:01:01".
std::string CueTimeText(CueFrames frames) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(frames / (60 * kCueFramesPerSecond)),
                static_cast<long long>(frames / kCueFramesPerSecond % 60),
                static_cast<long long>(frames % kCueFramesPerSecond));
  return text;
}

}  // namespace quorvane
