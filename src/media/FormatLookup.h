#pragma once
#include <string>
#include <string_view>

namespace quorvane {

// Format codes of output formats and of files; the same numbers as OutputFormat.
namespace FormatCode {
constexpr int Wav = 0;
constexpr int Wma = 1;
constexpr int Mp3 = 2;
constexpr int Ogg = 3;
constexpr int Flac = 4;
constexpr int Opus = 5;
constexpr int M4a = 6;
constexpr int Unknown = 99;
}  // namespace FormatCode

// The code from a path's last three characters, lower-cased: "wav", "wma", "mp3", "ogg";
// anything else, and any path of four characters or fewer, is Unknown. No dot is looked for,
// so "alarmwav" is a WAV path.
int FormatCodeOfPath(std::string_view path);

// "wav", "wma", "mp3", "ogg" for codes 0 to 3, "UNKNOWN" for 99, and the empty text for any
// other code.
std::string FormatName(int code);

}  // namespace quorvane
