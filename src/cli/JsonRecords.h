#pragma once
#include <string>
#include <vector>

namespace quorvane::cli {

// One finished file as a JSON line: {"type":"file","source":...,"outputs":[...],
// "status":"completed"|"failed"|"skipped","reason":...|null,"audio_seconds":...,
// "wall_seconds":...}.
struct FileRecord {
  std::string source;
  std::vector<std::string> outputs;
  std::string status;
  std::string reason;  // empty: null
  double audioSeconds = 0;
  double wallSeconds = 0;
};
std::string FileRecordJson(const FileRecord& record);

// The end of a batch: {"type":"summary","completed":N,"failed":N,"skipped":N,"left_out":N,
// "stopped":true|false}.
std::string SummaryJson(int completed, int failed, std::size_t skipped, std::size_t leftOut, bool stopped);

// One output of a planned source: its path and what happens there ("new", "replace", or
// "rename" when the name asked for is taken).
struct PlannedRecordOutput {
  std::string path;
  std::string action;
  std::string asked;  // the name asked for, when renamed
};
// {"type":"plan","source":...,"status":"planned"|"skipped","outputs":[{"path":...,
// "action":...,"asked":...}]}.
std::string PlanRecordJson(const std::string& source, bool skipped, const std::vector<PlannedRecordOutput>& outputs);

}  // namespace quorvane::cli
