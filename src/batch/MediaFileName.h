#pragma once
#include <string_view>

namespace quorvane {

// Whether a file is media, which the window lists and the command line takes from a folder:
// its extension, the text after the last dot of its name, is, ignoring case, "rm", "ra",
// "rmvb", "mpeg", "wma", "mp3", "wav", "mpg", "avi", "wmv", "mov", "asf" or "ram".
// A name that merely ends so ("alarm", /usr/bin/rm) is no media file.
bool IsMediaFileName(std::string_view path);

// Whether a type text names RealMedia ("rm", "ra", "ram", "rmvb", any case); such rows have
// their own image.
bool IsRealMediaType(std::string_view type);

}  // namespace quorvane
