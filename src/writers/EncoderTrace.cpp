#include "writers/EncoderTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <map>
#include <string>
#include <system_error>

#include "writers/RotatingLogFile.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;

fs::path StateHome() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && fs::path(state).is_absolute()) return state;
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "state";
  return {};
}

constexpr std::uintmax_t kTraceSizeLimit = 8 * 1024 * 1024;

// The trace stays open for appending once the process has traced to it: opening and closing
// it for each of the two lines per encoded chunk cost several percent of an encode.
void AppendToTrace(const fs::path& path, std::string_view lines) {
  static std::mutex mutex;
  static std::map<fs::path, RotatingLogFile> files;
  const std::lock_guard<std::mutex> lock(mutex);
  auto known = files.find(path);
  if (known == files.end()) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    known = files.try_emplace(path, path, kTraceSizeLimit).first;
  }
  // Whole lines in one append, so lines of writers tracing at the same time don't cut into each other.
  known->second.Append(lines);
}

}  // namespace

fs::path EncoderTracePath() {
  const fs::path stateHome = StateHome();
  if (stateHome.empty()) return {};
  return stateHome / "Tarvelo" / "Plomex" / "log.txt";
}

std::string TraceSecondStamp(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%4d-%2d-%2d %2d:%2d:%2d ", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return stamp;
}

void AppendTraceStamp(std::string& out, const std::string& secondStamp, int milliseconds) {
  char millis[16];
  std::snprintf(millis, sizeof millis, "%3d   ", milliseconds);
  out.append(secondStamp);
  out.append(millis);
}

void AppendEncoderTraceLines(std::string_view lines) {
  if (lines.empty()) return;
  const fs::path path = EncoderTracePath();
  if (path.empty()) return;
  AppendToTrace(path, lines);
}

void EncoderTrace(std::string_view text) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::string line;
  AppendTraceStamp(line, TraceSecondStamp(system_clock::to_time_t(now)), millis);
  line.append(text);
  line.push_back('\n');
  AppendEncoderTraceLines(line);
}

}  // namespace quorvane
