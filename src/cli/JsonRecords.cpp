#include "cli/JsonRecords.h"

#include <cstdio>

#include "cli/JsonText.h"

namespace quorvane::cli {
namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string StringList(const std::vector<std::string>& items) {
  std::string json = "[";
  for (const auto& item : items) json += (json.size() > 1 ? "," : "") + JsonString(item);
  return json + "]";
}

}  // namespace

std::string FileRecordJson(const FileRecord& record) {
  return "{\"type\":\"file\",\"source\":" + JsonString(record.source) + ",\"outputs\":" + StringList(record.outputs) +
         ",\"status\":" + JsonString(record.status) +
         ",\"reason\":" + (record.reason.empty() ? std::string("null") : JsonString(record.reason)) +
         ",\"warnings\":" + StringList(record.warnings) + ",\"audio_seconds\":" + Number(record.audioSeconds) +
         ",\"wall_seconds\":" + Number(record.wallSeconds) + "}\n";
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
    if (!output.asked.empty()) list += ",\"asked\":" + JsonString(output.asked);
    list += "}";
  }
  return "{\"type\":\"plan\",\"source\":" + JsonString(source) + ",\"status\":" +
         (skipped ? "\"skipped\"" : "\"planned\"") + ",\"outputs\":" + list + "]}\n";
}

}  // namespace quorvane::cli
