#pragma once
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "media/FileDescriptor.h"

namespace quorvane {

// A log that only grows by appends and keeps itself near a size limit. Once the file has
// reached the limit it is renamed to "<name>.1", replacing the older generation, and a new
// file is begun. Only a regular file is ever written: a link, a FIFO, a device or a folder at
// the path is refused without waiting, and nothing is ever truncated. Several processes may
// append to the same path at once. Not safe for several threads: callers serialise.
class RotatingLogFile {
 public:
  RotatingLogFile(std::filesystem::path path, std::uintmax_t sizeLimit);

  // Appends the bytes with one write. False when no regular file can be opened at the path,
  // when the full file could not be rotated, or when the write fails.
  bool Append(std::string_view bytes);

 private:
  bool UsableFile(struct stat& info);
  bool Reopen(struct stat& info);
  bool StillAtPath(const struct stat& info) const;
  void Rotate(const struct stat& info);

  const std::filesystem::path path_;
  const std::filesystem::path olderGeneration_;
  const std::uintmax_t sizeLimit_;
  std::optional<FileDescriptor> file_;
  std::chrono::steady_clock::time_point nextPathCheck_;
};

}  // namespace quorvane
