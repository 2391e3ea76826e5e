// Preloaded into a program (LD_PRELOAD) to make one file fail as a dying disk would: once
// QUORVANE_READ_FAULT_AFTER bytes of the file named by QUORVANE_READ_FAULT_PATH have been
// read, through any descriptor, every further read(2) or pread(2) of it fails with EIO. The
// read that crosses the limit returns the bytes up to it. Without both variables nothing
// changes. A source is read with those two calls alone (stdio's reads never reach them).
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);
using PositionedReadFunction = ssize_t (*)(int, void*, size_t, off_t);

struct Fault {
  const char* path = nullptr;
  long long limit = -1;
};

Fault FaultFromEnvironment() {
  Fault fault;
  const char* path = std::getenv("QUORVANE_READ_FAULT_PATH");
  const char* limit = std::getenv("QUORVANE_READ_FAULT_AFTER");
  if (!path || !*path || !limit || !*limit) return fault;
  char* end = nullptr;
  const long long bytes = std::strtoll(limit, &end, 10);
  if (*end != '\0' || bytes < 0) return fault;
  fault.path = path;
  fault.limit = bytes;
  return fault;
}

const Fault& TheFault() {
  static const Fault fault = FaultFromEnvironment();
  return fault;
}

ReadFunction RealRead() {
  static const auto real = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
  return real;
}

PositionedReadFunction RealPositionedRead() {
  static const auto real = reinterpret_cast<PositionedReadFunction>(dlsym(RTLD_NEXT, "pread"));
  return real;
}

bool ReadsFaultyFile(int fd, const char* faultyPath) {
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  const ssize_t length = readlink(link, target, sizeof target - 1);
  if (length < 0) return false;
  target[length] = '\0';
  return std::strcmp(target, faultyPath) == 0;
}

// Bytes of the faulty file handed out so far; one reader at a time is all the programs have.
std::atomic<long long> bytesRead{0};

// Reads `count` bytes by `read` (which reads at most the count it is given) unless the file is
// the faulty one and its limit is reached.
template <typename Read>
ssize_t ReadUpToTheFault(int fd, size_t count, Read read) {
  const Fault& fault = TheFault();
  if (!fault.path || !ReadsFaultyFile(fd, fault.path)) return read(count);
  const long long left = fault.limit - bytesRead.load();
  if (left <= 0) {
    errno = EIO;
    return -1;
  }
  const ssize_t got = read(count < static_cast<size_t>(left) ? count : static_cast<size_t>(left));
  if (got > 0) bytesRead += got;
  return got;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  return ReadUpToTheFault(fd, count, [&](size_t allowed) { return RealRead()(fd, buffer, allowed); });
}

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  return ReadUpToTheFault(fd, count,
                          [&](size_t allowed) { return RealPositionedRead()(fd, buffer, allowed, offset); });
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
  return pread(fd, buffer, count, offset);
}
