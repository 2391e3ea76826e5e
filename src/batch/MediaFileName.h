#pragma once
#include <string_view>

namespace quorvane {

// Whether a file is media, which the window lists and the command line takes from a folder:
// its extension, the text after the last dot of its name, is, ignoring case, one of the
// classic types below or one of "flac", "ogg", "oga", "opus", "m4a", "m4b", "mp4", "aac",
// "mka", "mkv", "webm", "aif", "aiff", "aifc", "ape", "wv", "tta", "ac3", "dts", "mp2",
// "mpc", "amr", "3gp", "flv", "ts", "m2ts", "vob", "caf", "w64", "au" and "voc".
// A name that merely ends so ("alarm", /usr/bin/rm) is no media file.
bool IsMediaFileName(std::string_view path);

// Whether a file is of the types the window has always listed, with the images of its own:
// "rm", "ra", "rmvb", "mpeg", "wma", "mp3", "wav", "mpg", "avi", "wmv", "mov", "asf", "ram".
bool IsClassicMediaFileName(std::string_view path);

// Whether a type text names RealMedia ("rm", "ra", "ram", "rmvb", any case); such rows have
// their own image.
bool IsRealMediaType(std::string_view type);

}  // namespace quorvane
