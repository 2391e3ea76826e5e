/*
 * Serves reads, writes and block replacements on an existing file through positional system calls,
 * so the current offset lives in `position_` and not in the descriptor. Replacing a block is the
 * central path: `insert` has `MoveTail` shift what follows, fills the gap with `WriteAt`, then
 * cuts off any surplus with `truncate`. Failures set `failed_`, which nothing here clears, and
 * `MoveTail` moves nothing once it is set.
 */
#include "writers/OutputTagStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>
#include <vector>

namespace quorvane {
namespace {

constexpr std::uint64_t kMovePieceBytes = 1 << 20;

}  // namespace

// Without `O_CREAT`, a missing file is not created and `isOpen` stays false.
OutputTagStream::OutputTagStream(std::string path)
    : path_(std::move(path)), file_(::open(path_.c_str(), O_RDWR | O_CLOEXEC)) {}

// Asks the system on each call, so the result follows every insert and truncate. A 0 can mean an
// empty file or a failure; `failed_` tells them apart.
std::uint64_t OutputTagStream::Size() {
  struct stat status {};
  if (!isOpen() || ::fstat(file_.get(), &status) != 0) {
    failed_ = true;
    return 0;
  }
  return static_cast<std::uint64_t>(status.st_size);
}

TagLib::ByteVector OutputTagStream::readBlock(unsigned long length) {
  const std::uint64_t size = Size();
  // A length read from a damaged field may pass the file's end by far: nothing is allocated
  // for bytes that are not there.
  const std::uint64_t count = position_ >= size ? 0
                              : std::min<std::uint64_t>({length, size - position_, std::numeric_limits<unsigned int>::max()});
  TagLib::ByteVector bytes(static_cast<unsigned int>(count), '\0');
  std::uint64_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(file_.get(), bytes.data() + done, count - done, static_cast<off_t>(position_ + done));
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 bytes means the file ended early: the block is shortened, with no failure noted.
    if (got <= 0) {
      if (got < 0) failed_ = true;
      break;
    }
    done += static_cast<std::uint64_t>(got);
  }
  bytes.resize(static_cast<unsigned int>(done));
  position_ += done;
  return bytes;
}

bool OutputTagStream::WriteAt(std::uint64_t offset, const char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t wrote = ::pwrite(file_.get(), bytes + done, count - done, static_cast<off_t>(offset + done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      failed_ = true;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

void OutputTagStream::writeBlock(const TagLib::ByteVector& data) {
  // After a failure the position stays put, though some bytes may have been written.
  if (WriteAt(position_, data.data(), data.size())) position_ += data.size();
}

bool OutputTagStream::MoveTail(std::uint64_t from, std::uint64_t to) {
  const std::uint64_t size = Size();
  if (failed_ || from >= size || from == to) return !failed_;
  const std::uint64_t bytes = size - from;
  std::vector<char> piece(static_cast<std::size_t>(std::min(bytes, kMovePieceBytes)));
  // Moving towards the end, the last piece goes first so that no byte is overwritten unread.
  const bool backwards = to > from;
  for (std::uint64_t moved = 0; moved < bytes;) {
    const std::uint64_t count = std::min<std::uint64_t>(piece.size(), bytes - moved);
    // For 2.5 MiB moved towards the end, the pieces start at 1.5, 0.5 and 0 MiB.
    const std::uint64_t at = backwards ? bytes - moved - count : moved;
    if (::pread(file_.get(), piece.data(), count, static_cast<off_t>(from + at)) != static_cast<ssize_t>(count)) {
      failed_ = true;
      return false;
    }
    if (!WriteAt(to + at, piece.data(), static_cast<std::size_t>(count))) return false;
    moved += count;
  }
  return true;
}

void OutputTagStream::insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace) {
  const std::uint64_t size = Size();
  // The replaced range is clamped to the file's end, and `tail` is never below `start`, so `tail -
  // start` can't wrap.
  const std::uint64_t tail = std::max<std::uint64_t>(start, std::min<std::uint64_t>(size, std::uint64_t{start} + replace));
  // The tail must move before the data is written, or longer data would overwrite it.
  if (!MoveTail(tail, std::uint64_t{start} + data.size())) return;
  if (!WriteAt(start, data.data(), data.size())) return;
  // Replacing 50 bytes with 20 in a file of 1000 leaves 30 stale bytes at the end, so it is cut to
  // 970.
  if (data.size() < tail - start) truncate(static_cast<long>(size - (tail - start - data.size())));
  position_ = std::uint64_t{start} + data.size();
}

void OutputTagStream::removeBlock(unsigned long start, unsigned long length) {
  insert(TagLib::ByteVector(), start, length);
}

void OutputTagStream::seek(long offset, Position from) {
  std::int64_t base = 0;
  if (from == Current) base = static_cast<std::int64_t>(position_);
  if (from == End) base = static_cast<std::int64_t>(Size());
  const std::int64_t target = base + offset;
  // As a stdio stream does, a seek before the start leaves the position where it was.
  if (target >= 0) position_ = static_cast<std::uint64_t>(target);
}

long OutputTagStream::length() { return static_cast<long>(Size()); }

void OutputTagStream::truncate(long length) {
  if (length < 0 || ::ftruncate(file_.get(), length) != 0) failed_ = true;
}

}  // namespace quorvane
