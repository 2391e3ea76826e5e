/*
 * Works out where Config.ini lives and where an installed program keeps its data. ProgramFolder
 * and InstalledDataFolder report failure as an empty path, and ConfigIniPath relies on that: an
 * empty program folder leads to the user's file, while an empty data folder is one condition for
 * the portable one.
 */
#include "settings/ConfigLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quorvane {
namespace fs = std::filesystem;
namespace {

const char* const kFileName = "Config.ini";

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives a return of 0 with `found` null, so both are checked. The
  // strings of `entry` lie in `buffer`; the returned path copies the folder before that goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

fs::path ProgramFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

fs::path InstalledDataFolder(const fs::path& programFolder) {
  if (programFolder.empty()) return {};
  std::error_code error;
  const fs::path folder = (programFolder / QUORVANE_DATA_FROM_PROGRAM).lexically_normal();
  return fs::is_directory(folder, error) ? folder : fs::path();
}

fs::path UserConfigIniPath() {
  fs::path configHome;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute()) {
    configHome = xdg;
  } else {
    configHome = HomeFolder() / ".config";
  }
  return configHome / "Tarvelo" / "Plomex" / kFileName;
}

fs::path ConfigIniPath(const fs::path& programFolder) {
  std::error_code error;
  // Creating a file in a folder takes both write and search permission.
  const bool writable = !programFolder.empty() && fs::is_directory(programFolder, error) &&
                        access(programFolder.c_str(), W_OK | X_OK) == 0;
  const bool portable = writable && InstalledDataFolder(programFolder).empty();
  return portable ? programFolder / kFileName : UserConfigIniPath();
}

}  // namespace quorvane
