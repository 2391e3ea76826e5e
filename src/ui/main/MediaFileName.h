#pragma once
#include <string_view>

namespace quorvane {

// Whether the media list takes a file: its path ends, ignoring case, with "rm", "ra", "rmvb",
// "mpeg", "wma", "mp3", "wav", "mpg", "avi", "wmv", "mov", "asf" or "ram". No dot is needed
// before the ending, so a file named "alarm" is taken.
bool IsMediaFileName(std::string_view path);

// Whether a type text names RealMedia ("rm", "ra", "ram", "rmvb", any case); such rows have
// their own image.
bool IsRealMediaType(std::string_view type);

}  // namespace quorvane
