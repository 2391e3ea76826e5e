#pragma once
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane {

// The MP3 writer's trace file: $XDG_STATE_HOME/Tarvelo/Plomex/log.txt, or
// $HOME/.local/state/Tarvelo/Plomex/log.txt when XDG_STATE_HOME is unset or not absolute.
// Empty when neither variable gives a folder. Read from the environment on every call.
std::filesystem::path EncoderTracePath();

// Appends "yyyy-mm-dd hh:mm:ss mmm   text" (fields space-padded, local time) as one line to
// the trace file, creating its folders first. Earlier lines stay; past 8 MiB the file becomes
// "log.txt.1" (replacing the one before) and a new "log.txt" begins. Only a regular file is
// written: a link, FIFO or folder in its place is left alone. The trace is a diagnostic aid,
// so a line that can't be written is dropped without a word. Safe to call from several
// threads and processes; each line reaches the file in one append.
void EncoderTrace(std::string_view text);

// Appends whole lines, already stamped, to the trace file in one append, as EncoderTrace does.
void AppendEncoderTraceLines(std::string_view lines);

// The stamp of a trace line up to its milliseconds: "yyyy-mm-dd hh:mm:ss " in local time.
std::string TraceSecondStamp(std::time_t seconds);
// Appends `secondStamp` and the milliseconds field ("%3d   ") that follows it.
void AppendTraceStamp(std::string& out, const std::string& secondStamp, int milliseconds);

}  // namespace quorvane
