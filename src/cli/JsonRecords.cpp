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
         ",\"audio_seconds\":" + Number(record.audioSeconds) + ",\"wall_seconds\":" + Number(record.wallSeconds) +
         "}\n";
}

std::string SummaryJson(int completed, int failed, std::size_t skipped, std::size_t leftOut, bool stopped) {
  return "{\"type\":\"summary\",\"completed\":" + std::to_string(completed) + ",\"failed\":" + std::to_string(failed) +
         ",\"skipped\":" + std::to_string(skipped) + ",\"left_out\":" + std::to_string(leftOut) +
         ",\"stopped\":" + (stopped ? "true" : "false") + "}\n";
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
