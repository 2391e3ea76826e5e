/*
 * Builds the lines of machine-readable output by joining strings: one JSON object for a finished
 * file, for a batch's totals or for a planned source, each ended by a newline. Text from the
 * records goes through JsonString, which adds the quotes and escapes line breaks, so an object
 * stays on one line whatever a file name holds. The local helpers return fragments that the public
 * functions put between their own keys.
 */
#include "cli/JsonRecords.h"

#include <cstdio>

#include "cli/JsonText.h"
#include "settings/DecibelText.h"
#include "writers/ReplayGainValues.h"

namespace quorvane::cli {
namespace {

// Fixed at three decimals, so 1.5 seconds is written as 1.500.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string StringList(const std::vector<std::string>& items) {
  std::string json = "[";
  // A size of 1 means only the bracket is there, so the comma goes before the second and later
  // items; no items give [].
  for (const auto& item : items) json += (json.size() > 1 ? "," : "") + JsonString(item);
  return json + "]";
}

std::string LoudnessJson(const LoudnessRecord& record) {
  std::string json = "{\"loudness\":" + DecibelText(record.loudness, 2) + ",\"peak\":" + DecibelText(record.peak, 6) +
                     ",\"peak_type\":" + (record.truePeak ? "\"true\"" : "\"sample\"") +
                     ",\"gain\":" + DecibelText(ReplayGainDb(record.loudness), 2) +
                     ",\"applied_gain\":" + DecibelText(record.appliedGain, 2);
  // The album's keys are left out, not written as null, when there is no value. The gain is worked
  // out here from the loudness, and the peak is tested by itself.
  if (record.albumLoudness) {
    json += ",\"album_loudness\":" + DecibelText(*record.albumLoudness, 2) +
            ",\"album_gain\":" + DecibelText(ReplayGainDb(*record.albumLoudness), 2);
  }
  if (record.albumPeak) json += ",\"album_peak\":" + DecibelText(*record.albumPeak, 6);
  return json + "}";
}

std::string LoudnessList(const std::vector<LoudnessRecord>& records) {
  // Without measurements the whole key disappears; otherwise the fragment brings the comma that
  // ties it to the field before it.
  if (records.empty()) return {};
  std::string json = ",\"loudness\":[";
  for (std::size_t index = 0; index < records.size(); ++index) {
    json += (index > 0 ? "," : "") + LoudnessJson(records[index]);
  }
  return json + "]";
}

}  // namespace

std::string FileRecordJson(const FileRecord& record) {
  return "{\"type\":\"file\",\"source\":" + JsonString(record.source) + ",\"outputs\":" + StringList(record.outputs) +
         ",\"status\":" + JsonString(record.status) +
         ",\"reason\":" + (record.reason.empty() ? std::string("null") : JsonString(record.reason)) +
         ",\"warnings\":" + StringList(record.warnings) + ",\"audio_seconds\":" + Number(record.audioSeconds) +
         ",\"wall_seconds\":" + Number(record.wallSeconds) + LoudnessList(record.loudness) + "}\n";
}

std::string SummaryJson(const BatchSummary& summary) {
  return "{\"type\":\"summary\",\"completed\":" + std::to_string(summary.completed) +
         ",\"failed\":" + std::to_string(summary.failed) + ",\"stopped_files\":" + std::to_string(summary.stopped) +
         ",\"skipped\":" + std::to_string(summary.skipped) + ",\"left_out\":" + std::to_string(summary.leftOut) +
         ",\"with_warnings\":" + std::to_string(summary.withWarnings) +
         ",\"stopped\":" + (summary.stopRequested ? "true" : "false") + "}\n";
}

std::string PlanRecordJson(const std::string& source, bool skipped, const std::vector<PlannedRecordOutput>& outputs) {
  std::string list = "[";
  for (const auto& output : outputs) {
    list += (list.size() > 1 ? "," : "");
    list += "{\"path\":" + JsonString(output.path) + ",\"action\":" + JsonString(output.action);
    // The key is present only when a name was given, so a reader has to treat it as optional.
    if (!output.asked.empty()) list += ",\"asked\":" + JsonString(output.asked);
    list += "}";
  }
  return "{\"type\":\"plan\",\"source\":" + JsonString(source) + ",\"status\":" +
         (skipped ? "\"skipped\"" : "\"planned\"") + ",\"outputs\":" + list + "]}\n";
}

}  // namespace quorvane::cli
