#include "writers/EncoderTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

namespace quorvane {
namespace {
namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

fs::path StateHome() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && fs::path(state).is_absolute()) return state;
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "state";
  return {};
}

// Empties the file the first time the process traces to it, once only: when the folders or
// the file can't be made, the appends that follow fail as well and are dropped.
void StartFileOnce(const fs::path& path) {
  static std::mutex mutex;
  static std::set<fs::path> started;
  const std::lock_guard<std::mutex> lock(mutex);
  if (!started.insert(path).second) return;
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  const File emptied(std::fopen(path.c_str(), "w"));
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
  StartFileOnce(path);
  const std::string line = TimeStampedLine(text);
  // One fwrite into the stream's buffer, written by fclose in one append, so lines of
  // writers tracing at the same time don't cut into each other.
  const File file(std::fopen(path.c_str(), "a"));
  if (!file) return;
  std::fwrite(line.data(), 1, line.size(), file.get());
}

}  // namespace quorvane
