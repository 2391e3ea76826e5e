#include "media/FileInput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorvane {
namespace {
constexpr int kBufferBytes = 64 * 1024;
}  // namespace

FileInput::FileInput(RegularFile file)
    : file_(std::move(file)), mask_(FlacPictureMask::OfFile(file_.Descriptor())) {
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferBytes));
  if (!buffer) return;
  context_.reset(avio_alloc_context(buffer, kBufferBytes, 0, this, &FileInput::Read, nullptr, &FileInput::Seek));
  if (!context_) av_free(buffer);
}

int FileInput::Read(void* opaque, std::uint8_t* buffer, int size) {
  const auto& input = *static_cast<FileInput*>(opaque);
  const int descriptor = input.Descriptor();
  const off_t position = ::lseek(descriptor, 0, SEEK_CUR);
  if (position < 0) return AVERROR(errno);
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, static_cast<std::size_t>(size));
    if (count > 0) {
      input.mask_.Apply(static_cast<std::uint64_t>(position), buffer, static_cast<std::size_t>(count));
      return static_cast<int>(count);
    }
    if (count == 0) return AVERROR_EOF;
    if (errno != EINTR) return AVERROR(errno);
  }
}

std::int64_t FileInput::Seek(void* opaque, std::int64_t offset, int whence) {
  const int descriptor = static_cast<FileInput*>(opaque)->Descriptor();
  if (whence == AVSEEK_SIZE) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : AVERROR(errno);
  }
  const off_t position = ::lseek(descriptor, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
  return position < 0 ? AVERROR(errno) : static_cast<std::int64_t>(position);
}

}  // namespace quorvane
