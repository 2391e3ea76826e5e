/*
 * Opens a path for reading, refuses whatever is not a regular file and reads small files whole.
 * Open goes through open, fstat and fcntl in turn, and a failure at any step closes the descriptor
 * and leaves the reason in the returned object. The object owns its descriptor, which moves with
 * it and is closed by its destructor.
 */
#include "media/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quorvane {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "of an unknown type";
}

}  // namespace

RegularFile RegularFile::Open(const std::string& path) {
  RegularFile file;
  // O_CLOEXEC keeps the descriptor out of programs started by exec.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    file.error_ = errno;
    file.failure_ = std::strerror(file.error_);
    return file;
  }
  file.descriptor_ = descriptor;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    // errno is saved before Close, which may overwrite it.
    file.error_ = errno;
    file.failure_ = std::strerror(file.error_);
    file.Close();
    return file;
  }
  if (!S_ISREG(status.st_mode)) {
    file.failure_ = "it is not a regular file (" + KindOf(status.st_mode) + ")";
    file.Close();
    return file;
  }
  // Reads of a regular file wait for the disk as they should.
  const int flags = ::fcntl(descriptor, F_GETFL);
  // Clears O_NONBLOCK alone and keeps the other status flags.
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    file.error_ = errno;
    file.failure_ = std::strerror(file.error_);
    file.Close();
    return file;
  }
  file.size_ = status.st_size;
  return file;
}

// The source is left with -1, so its destructor doesn't close the descriptor that now belongs
// here.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      size_(other.size_),
      error_(other.error_),
      failure_(std::move(other.failure_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far would leak if it were overwritten unclosed.
    Close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    size_ = other.size_;
    error_ = other.error_;
    failure_ = std::move(other.failure_);
  }
  return *this;
}

RegularFile::~RegularFile() { Close(); }

void RegularFile::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  // Makes a second Close harmless, such as the destructor's after a failed Open.
  descriptor_ = -1;
}

// Reads from the descriptor's current position, so a second call goes on where the first stopped.
bool RegularFile::ReadAll(std::size_t maxBytes, std::string& text) {
  text.clear();
  if (!IsOpen()) return false;
  // The size read at the open can be out of date; reading one byte past the limit tells.
  char buffer[16384];
  for (;;) {
    const ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error_ = errno;
      failure_ = std::strerror(error_);
      return false;
    }
    if (count == 0) return true;
    // Tested before the append, so `text` never outgrows the limit: with maxBytes 10, a file of 10
    // bytes passes and one of 11 fails.
    if (text.size() + static_cast<std::size_t>(count) > maxBytes) {
      failure_ = "it is larger than " + std::to_string(maxBytes) + " bytes";
      text.clear();
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace quorvane
