#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

// A cue sheet's time: frames of 1/75 s from the start of its file.
using CueFrames = std::int64_t;
constexpr CueFrames kCueFramesPerSecond = 75;

struct CueFileEntry {
  std::string name;  // as the sheet writes it
  int line = 0;
};

struct CueTrackEntry {
  int number = 0;
  bool audio = true;  // a data track (MODE1/2352, ...) holds no audio to convert
  std::string title, performer, songwriter, isrc;
  std::size_t file = 0;      // the FILE its INDEX 01 lies in
  CueFrames start = -1;      // its INDEX 01
  int line = 0;              // its TRACK command
  int startLine = 0;         // its INDEX 01 command
};

struct CueSheet {
  std::string title, performer, songwriter, date, genre, comment;
  int disc = 0;
  int discTotal = 0;
  std::vector<CueFileEntry> files;
  std::vector<CueTrackEntry> tracks;
};

// What is wrong with a sheet and where; line 0 is the sheet as a whole.
struct CueSheetError {
  int line = 0;
  std::string message;
};

// Reads a sheet's UTF-8 text. Commands are taken in any case, values quoted or not; commands
// that change nothing here (CATALOG, FLAGS, PREGAP, ...) and unknown REM fields are passed
// over. A sheet fails on the first line that can't be read: a TRACK before any FILE, an INDEX
// outside a TRACK, a time that is not minutes:seconds:frames, an INDEX earlier than the one
// before it in the same file, a TRACK without INDEX 01, or no TRACK at all.
bool ParseCueSheet(const std::string& text, CueSheet& sheet, CueSheetError& error);

// "mm:ss:ff" for a time in frames.
std::string CueTimeText(CueFrames frames);

}  // namespace quorvane
