#include "writers/RotatingLogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvane {
namespace {

// How long a file renamed away by another process may still take our lines (they then land in
// the older generation), and how often a path that could not be opened is tried again.
constexpr auto kPathCheckInterval = std::chrono::seconds(1);

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

RotatingLogFile::RotatingLogFile(std::filesystem::path path, std::uintmax_t sizeLimit)
    : path_(std::move(path)), olderGeneration_(path_.string() + ".1"), sizeLimit_(sizeLimit) {}

bool RotatingLogFile::Append(std::string_view bytes) {
  struct stat info {};
  if (!UsableFile(info)) return false;
  const auto full = [&] { return static_cast<std::uintmax_t>(info.st_size) >= sizeLimit_; };
  // Twice: the full file held may be one another process rotated already, and the file at the
  // path then be full as well, filled by that process and not yet rotated.
  for (int attempt = 0; attempt < 2 && full(); ++attempt) {
    Rotate(info);
    if (!UsableFile(info)) return false;
  }
  // A file that could not be renamed (a folder in the older generation's place) drops lines
  // rather than growing without bound.
  if (full()) return false;
  const auto written = write(file_->get(), bytes.data(), bytes.size());
  return written == static_cast<ssize_t>(bytes.size());
}

// The open file while it is still the one at the path, else the file now there. A file
// unlinked by another process's rotation is noticed at once (no more links); one renamed to
// the older generation within a second.
bool RotatingLogFile::UsableFile(struct stat& info) {
  const auto now = std::chrono::steady_clock::now();
  const bool checkPath = now >= nextPathCheck_;
  if (checkPath) nextPathCheck_ = now + kPathCheckInterval;
  if (file_ && fstat(file_->get(), &info) == 0 && info.st_nlink > 0 && (!checkPath || StillAtPath(info)))
    return true;
  if (!file_ && !checkPath) return false;
  return Reopen(info);
}

// Never follows a link at the path, and opens without blocking so that a FIFO without a
// reader can't hold the encoder up; whatever turns out not to be a regular file is closed
// unwritten. Appends only: lines of other processes in the file stay.
bool RotatingLogFile::Reopen(struct stat& info) {
  file_.emplace(open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                     0644));
  if (file_->get() < 0 || fstat(file_->get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    file_.reset();
    return false;
  }
  return true;
}

bool RotatingLogFile::StillAtPath(const struct stat& info) const {
  struct stat atPath {};
  return lstat(path_.c_str(), &atPath) == 0 && SameFile(atPath, info);
}

// Of several processes that find the same file full, only the first to hold its lock renames
// it; the others then find another file at the path and only reopen. The lock goes with the
// descriptor, which is closed here in every case.
void RotatingLogFile::Rotate(const struct stat& info) {
  if (flock(file_->get(), LOCK_EX) == 0 && StillAtPath(info)) rename(path_.c_str(), olderGeneration_.c_str());
  file_.reset();
  nextPathCheck_ = {};
}

}  // namespace quorvane
