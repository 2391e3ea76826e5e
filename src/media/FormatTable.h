#pragma once
#include <string_view>
#include <vector>

namespace quorvane {

// Which task writes a format; None for a format the settings know but nothing writes yet.
enum class FormatTask { None, Wav, Wma, Mp3, OggVorbis, Flac, Opus, M4a };

// Which option dialog "More" opens for a format.
enum class FormatDialog { None, Wma, Mp3, Ogg, Flac, Opus, M4a };

// One output format: everything the runner, the window, the command line and the format
// lookups need to know about it, so adding a format is adding a row.
struct FormatRow {
  int code;                     // as stored in the settings (OutputFormat)
  std::string_view name;        // also the output files' extension, without the dot
  FormatTask task;
  FormatDialog dialog;
  bool choosesBitrate;          // the window's bitrate list applies to it
  std::string_view commandLineName;  // the -f value; empty when the command line can't write it
};

// Every row, in code order.
const std::vector<FormatRow>& AllFormats();

// The row of a code, or nullptr for a code no format has.
const FormatRow* FormatRowOfCode(int code);

// The row whose name is `name` (lower-case), or nullptr.
const FormatRow* FormatRowOfName(std::string_view name);

// The row whose command-line name is `name` (lower-case), or nullptr.
const FormatRow* FormatRowOfCommandLineName(std::string_view name);

}  // namespace quorvane
