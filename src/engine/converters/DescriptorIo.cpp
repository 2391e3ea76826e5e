/*
 * Lets FFmpeg write through an already open file descriptor. The descriptor's number itself
 * travels as the opaque pointer, so there is no state to allocate or free, and both callbacks
 * unpack it. Nothing here closes the descriptor.
 */
#include "engine/converters/DescriptorIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace quorvane {
namespace {

constexpr int kBufferBytes = 256 * 1024;

int DescriptorOf(void* opaque) { return static_cast<int>(reinterpret_cast<std::intptr_t>(opaque)); }

int WritePacket(void* opaque, std::uint8_t* bytes, int size) {
  const int descriptor = DescriptorOf(opaque);
  int written = 0;
  while (written < size) {
    const ssize_t result = write(descriptor, bytes + written, static_cast<std::size_t>(size - written));
    // An interrupted write moved no bytes, so the same range is tried again.
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return AVERROR(errno);
    // Zero progress would otherwise loop forever.
    if (result == 0) return AVERROR(EIO);
    written += static_cast<int>(result);
  }
  return written;
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
  const int descriptor = DescriptorOf(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat info {};
    return fstat(descriptor, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : AVERROR(errno);
  }
  // lseek doesn't know FFmpeg's AVSEEK_FORCE bit, so it is masked out.
  const off_t position = lseek(descriptor, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
  return position < 0 ? AVERROR(errno) : static_cast<std::int64_t>(position);
}

}  // namespace

CustomIoContextPtr OpenDescriptorForWriting(int descriptor) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
  if (!buffer) return nullptr;
  AVIOContext* context = avio_alloc_context(buffer, kBufferBytes, 1, reinterpret_cast<void*>(std::intptr_t{descriptor}),
                                            nullptr, WritePacket, Seek);
  // On success the context holds the buffer; only a failed allocation leaves it to be freed here.
  if (!context) av_free(buffer);
  return CustomIoContextPtr(context);
}

}  // namespace quorvane
