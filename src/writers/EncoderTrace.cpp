#include "writers/EncoderTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <map>
#include <string>
#include <system_error>

#include "writers/FileDescriptor.h"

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

// The trace stays open for appending once the process has traced to it: opening and closing
// it for each of the two lines per encoded chunk cost several percent of an encode. The first
// open empties the file; when the folders or the file can't be made, the path is remembered
// as unusable and its lines are dropped.
int TraceDescriptor(const fs::path& path) {
  static std::mutex mutex;
  static std::map<fs::path, FileDescriptor> opened;
  const std::lock_guard<std::mutex> lock(mutex);
  const auto known = opened.find(path);
  if (known != opened.end()) return known->second.get();
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  opened.try_emplace(path, fd);
  return fd;
}

std::string TimeStampedLine(std::string_view text) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%4d-%2d-%2d %2d:%2d:%2d %3d   ", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  std::string line(stamp);
  line.append(text);
  line.push_back('\n');
  return line;
}

}  // namespace

fs::path EncoderTracePath() {
  const fs::path stateHome = StateHome();
  if (stateHome.empty()) return {};
  return stateHome / "Tarvelo" / "Plomex" / "log.txt";
}

void EncoderTrace(std::string_view text) {
  const fs::path path = EncoderTracePath();
  if (path.empty()) return;
  const int fd = TraceDescriptor(path);
  if (fd < 0) return;
  const std::string line = TimeStampedLine(text);
  // One append per line, so lines of writers tracing at the same time don't cut into each other.
  [[maybe_unused]] const auto written = write(fd, line.data(), line.size());
}

}  // namespace quorvane
