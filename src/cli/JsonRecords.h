#pragma once
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchSummary.h"

namespace quorvane::cli {

// What one output measured: "loudness" (LUFS), "peak" (1.0 full scale), "peak_type"
// ("sample" or "true"), "gain" (the ReplayGain track gain, dB), "applied_gain" (dB the audio
// was scaled by before encoding) and, for an album, "album_loudness", "album_peak" and
// "album_gain".
struct LoudnessRecord {
  double loudness = 0;
  double peak = 0;
  bool truePeak = false;
  double appliedGain = 0;
  std::optional<double> albumLoudness;
  std::optional<double> albumPeak;
};

// One finished file as a JSON line: {"type":"file","source":...,"outputs":[...],
// "status":"completed"|"stopped"|"failed"|"skipped","reason":...|null,"warnings":[...],
// "audio_seconds":...,"wall_seconds":...}, and "loudness":[{...}, one per output] when measured.
struct FileRecord {
  std::string source;
  std::vector<std::string> outputs;
  std::string status;
  std::string reason;  // empty: null
  std::vector<std::string> warnings;
  double audioSeconds = 0;
  double wallSeconds = 0;
  std::vector<LoudnessRecord> loudness;
};
std::string FileRecordJson(const FileRecord& record);

// The end of a batch: {"type":"summary","completed":N,"failed":N,"stopped_files":N,
// "skipped":N,"left_out":N,"with_warnings":N,"stopped":true|false}; "stopped" tells whether
// the batch was stopped, "stopped_files" how many files Stop cut short.
std::string SummaryJson(const BatchSummary& summary);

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
