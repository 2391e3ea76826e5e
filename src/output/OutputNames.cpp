#include "output/OutputNames.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace quorvane {
namespace fs = std::filesystem;
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where a path's extension starts: its last dot within the file name, or its end.
std::size_t ExtensionStart(const std::string& path) {
  const auto nameStart = path.find_last_of('/') + 1;
  const auto dot = path.rfind('.');
  return dot == std::string::npos || dot < nameStart ? path.size() : dot;
}

// The longest file name, in bytes, the folder's file system takes.
std::size_t NameLimit(const std::string& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// stem + tail, where stem is a path up to the point the tail is added (a number, a stream
// mark, the extension): the stem's name part is cut, at a character boundary, so that the
// whole name fits the folder's limit.
std::string JoinWithinNameLimit(std::string stem, const std::string& tail) {
  const auto nameStart = stem.find_last_of('/') + 1;
  const std::size_t limit = NameLimit(FolderOf(stem));
  const std::size_t nameBytes = stem.size() - nameStart + tail.size();
  if (nameBytes > limit && tail.size() < limit) {
    std::size_t keep = stem.size() - (nameBytes - limit);
    while (keep > nameStart && IsContinuationByte(stem[keep])) --keep;
    stem.resize(keep);
  }
  return stem + tail;
}

}  // namespace

bool PathExists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

std::string AutoRename(const std::string& path) { return AutoRename(path, PathExists); }

std::string AutoRename(const std::string& path, const std::function<bool(const std::string&)>& taken) {
  const auto nameStart = path.find_last_of('/') + 1;
  const auto dot = ExtensionStart(path);
  const std::string extension = path.substr(dot);
  std::string stem = path.substr(0, dot);
  int number = 0;
  const std::size_t n = stem.size();
  if (n >= nameStart + 4 && stem[n - 4] == '_' && IsDigit(stem[n - 3]) && IsDigit(stem[n - 2]) &&
      IsDigit(stem[n - 1])) {
    number = (stem[n - 3] - '0') * 100 + (stem[n - 2] - '0') * 10 + (stem[n - 1] - '0');
    stem.resize(n - 4);
  }
  std::string candidate;
  do {
    ++number;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    candidate = JoinWithinNameLimit(stem, "_" + std::string(digits) + extension);
  } while (taken(candidate));
  return candidate;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string StreamOutputName(const std::string& firstOutput, int streamNumber) {
  const auto dot = ExtensionStart(firstOutput);
  return JoinWithinNameLimit(firstOutput.substr(0, dot),
                             "(" + std::to_string(streamNumber) + ")" + firstOutput.substr(dot));
}

}  // namespace quorvane
