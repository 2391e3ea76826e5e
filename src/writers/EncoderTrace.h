#pragma once
#include <filesystem>
#include <string_view>

namespace quorvane {

// The MP3 writer's trace file: $XDG_STATE_HOME/Tarvelo/Plomex/log.txt, or
// $HOME/.local/state/Tarvelo/Plomex/log.txt when XDG_STATE_HOME is unset or not absolute.
// Empty when neither variable gives a folder. Read from the environment on every call.
std::filesystem::path EncoderTracePath();

// Appends "yyyy-mm-dd hh:mm:ss mmm   text" (fields space-padded, local time) as one line to
// the trace file. The first line traced to a path in this process empties the file first and
// creates its folders. A trace that can't be written is dropped silently. Safe to call from
// several threads; each line reaches the file in one append.
void EncoderTrace(std::string_view text);

}  // namespace quorvane
