/*
 * Copies a file through a temporary neighbour of its destination, and moves one by renaming it or,
 * across file systems, by copying and then deleting. Data flows from the source descriptor through
 * a buffer into the temporary file, which gets the source's mode and times, is synced and closed,
 * and is then renamed over the destination. An early return before that rename destroys the
 * TemporaryCopy, which unlinks the unfinished file. Failures reach the caller as false plus a
 * text.
 */
#include "ui/main/SafeFileMove.h"

#include <QCoreApplication>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ui/common/PathText.h"
#include "media/FileDescriptor.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunkBytes = 1 << 20;

// Callers may pass null when they don't want the reason.
bool Fail(QString* error, const QString& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// Reads errno, so it has to run before another call can change it.
bool FailWithErrno(QString* error) { return Fail(error, QString::fromLocal8Bit(std::strerror(errno))); }

// A hidden file beside the destination that receives the copy; removed unless it took the
// destination's name.
class TemporaryCopy {
 public:
  explicit TemporaryCopy(const fs::path& destination)
      : name_(NameTemplate(destination)), descriptor_(::mkostemp(name_.data(), O_CLOEXEC)) {
    // The path stays empty when creation fails, so IsOpen is false and the destructor removes
    // nothing.
    if (descriptor_.get() >= 0) path_ = name_.data();
  }
  ~TemporaryCopy() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;

  bool IsOpen() const { return !path_.empty(); }
  FileDescriptor& descriptor() { return descriptor_; }
  bool RenameTo(const fs::path& destination) {
    if (::rename(path_.c_str(), destination.c_str()) != 0) return false;
    // With the path forgotten, the destructor leaves the renamed file alone.
    path_.clear();
    return true;
  }

 private:
  // A short name of its own: the destination's name may already be as long as a name can be.
  static std::vector<char> NameTemplate(const fs::path& destination) {
    // The same directory as the destination keeps the later rename within one file system.
    const std::string pattern = (destination.parent_path() / ".quorvane-copy-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return name;
  }

  // Must stay declared before descriptor_: members are initialised in declaration order, and
  // mkostemp needs the finished, zero-terminated template.
  std::vector<char> name_;  // filled in by mkostemp
  FileDescriptor descriptor_;
  std::string path_;
};

// A write may take just part of the data: if 600000 of 1048576 bytes go out, the next pass sends
// the remaining 448576.
bool WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Copies the whole of `input` into `output`; the number of bytes copied, or -1 on an error.
off_t CopyContent(int input, int output) {
  std::vector<char> buffer(kChunkBytes);
  off_t copied = 0;
  for (;;) {
    const ssize_t got = ::read(input, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) return copied;
    if (!WriteAll(output, buffer.data(), static_cast<std::size_t>(got))) return -1;
    copied += got;
  }
}

}  // namespace

bool CopyFileReplacing(const QString& source, const QString& destination, QString* error) {
  const fs::path from = PathBytes(source);
  const fs::path to = PathBytes(destination);
  std::error_code statusError;
  // The test follows symbolic links, so a link to a regular file passes, while a directory
  // doesn't.
  if (!fs::is_regular_file(from, statusError)) return Fail(error, QCoreApplication::translate("quorvane", "It is not a file."));
  FileDescriptor input(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat sourceInfo {};
  if (input.get() < 0 || ::fstat(input.get(), &sourceInfo) != 0) return FailWithErrno(error);

  TemporaryCopy copy(to);
  if (!copy.IsOpen()) return FailWithErrno(error);
  const int output = copy.descriptor().get();
  const off_t copied = CopyContent(input.get(), output);
  if (copied < 0) return FailWithErrno(error);
  // The expected size was taken before reading: a source that grows from 1000 to 1200 bytes
  // meanwhile gives 1200 here and fails.
  if (copied != sourceInfo.st_size) return Fail(error, QCoreApplication::translate("quorvane", "The file changed while it was copied."));
  // The source's permissions and, to the nanosecond, its modification time, as a rename keeps them.
  const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
  // Done after the last write, since a later one would update the modification time again.
  if (::fchmod(output, sourceInfo.st_mode & 07777) != 0 || ::futimens(output, times) != 0) return FailWithErrno(error);
  // The data must reach the disk before the name changes, or a crash could leave the destination's
  // name on a partial file.
  if (::fsync(output) != 0 || !copy.descriptor().Close()) return FailWithErrno(error);
  if (!copy.RenameTo(to)) return FailWithErrno(error);
  std::error_code sizeError;
  if (fs::file_size(to, sizeError) != static_cast<std::uintmax_t>(copied) || sizeError) {
    return Fail(error, QCoreApplication::translate("quorvane", "The copy is incomplete."));
  }
  return true;
}

bool MoveFileReplacing(const QString& source, const QString& destination, QString* error) {
  const fs::path from = PathBytes(source);
  std::error_code statusError;
  if (!fs::is_regular_file(from, statusError)) return Fail(error, QCoreApplication::translate("quorvane", "It is not a file."));
  std::error_code renameError;
  fs::rename(from, PathBytes(destination), renameError);
  if (!renameError) return true;
  // A copy helps just when the two paths are on different file systems; other errors, such as a
  // missing permission, are reported as they are.
  if (renameError != std::errc::cross_device_link) {
    return Fail(error, QString::fromStdString(renameError.message()));
  }
  if (!CopyFileReplacing(source, destination, error)) return false;
  std::error_code removeError;
  if (!fs::remove(from, removeError)) {
    return Fail(error, QCoreApplication::translate("quorvane", "It was copied, but the original could not be removed: %1")
                           .arg(QString::fromStdString(removeError.message())));
  }
  return true;
}

}  // namespace quorvane
