#pragma once
#include <string_view>

namespace quorvane {

// Whether the media list takes a file: its extension, the text after the last dot of its name,
// is, ignoring case, "rm", "ra", "rmvb", "mpeg", "wma", "mp3", "wav", "mpg", "avi", "wmv",
// "mov", "asf" or "ram". A name that merely ends so ("alarm", /usr/bin/rm) is no media file.
bool IsMediaFileName(std::string_view path);

// Whether a type text names RealMedia ("rm", "ra", "ram", "rmvb", any case); such rows have
// their own image.
bool IsRealMediaType(std::string_view type);

}  // namespace quorvane
