#pragma once
#include <string>

#include "batch/FileResult.h"

namespace quorvane {

// The words both front ends use for a file's end, so a file is told the same everywhere.

// "completed", "stopped", "failed", "skipped", "left_out": the status scripts read.
const char* StatusWord(FileOutcome outcome);

// The lines a log shows under the file's "From:"/"To:" lines, each ending in a newline: the
// status ("Converting complete!", "Converting failed! (Unknown reason!)" with the reason on
// the line below, "Stopped at ..."), then one line per warning and per note.
std::string LogLines(const FileResult& result);

// The status on one line, after "source -> output: ": "Converting complete!" with notes in
// brackets and warnings after it, "Converting failed: <reason>", "Stopped at ...",
// "skipped: <reason>".
std::string OneLineStatus(const FileResult& result);

}  // namespace quorvane
