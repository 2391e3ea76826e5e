#include "engine/Mp3WholeFrames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "media/FileDescriptor.h"

namespace quorvane {
namespace {

// The length in bytes of the layer III frame whose header is `header`; 0 when it is none (or
// a free-format frame, whose length the header does not give).
std::uint32_t LayerThreeFrameBytes(const std::array<unsigned char, 4>& header) {
  static constexpr std::uint32_t kMpeg1Kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static constexpr std::uint32_t kMpeg2Kbps[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
  static constexpr std::uint32_t kMpeg1Hz[3] = {44100, 48000, 32000};
  if (header[0] != 0xFF || (header[1] & 0xE0) != 0xE0) return 0;
  const unsigned version = (header[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const unsigned layer = (header[1] >> 1) & 3;    // 1: III
  const unsigned bitrateIndex = header[2] >> 4;
  const unsigned rateIndex = (header[2] >> 2) & 3;
  if (version == 1 || layer != 1 || rateIndex == 3) return 0;
  const bool mpeg1 = version == 3;
  const std::uint32_t kbps = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[bitrateIndex];
  const std::uint32_t hz = kMpeg1Hz[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  if (kbps == 0) return 0;
  return (mpeg1 ? 144000 : 72000) * kbps / hz + ((header[2] >> 1) & 1);
}

bool ReadAt(int descriptor, std::int64_t offset, void* buffer, std::size_t count) {
  return pread(descriptor, buffer, count, offset) == static_cast<ssize_t>(count);
}

// Where the frames start: after the ID3v2 tag at the start, if there is one.
std::int64_t FirstFrame(int descriptor) {
  std::array<unsigned char, 10> tag{};
  if (!ReadAt(descriptor, 0, tag.data(), tag.size()) || std::memcmp(tag.data(), "ID3", 3) != 0) return 0;
  const std::int64_t size = (tag[6] & 0x7F) << 21 | (tag[7] & 0x7F) << 14 | (tag[8] & 0x7F) << 7 | (tag[9] & 0x7F);
  return 10 + size + ((tag[5] & 0x10) ? 10 : 0);
}

}  // namespace

bool CutAfterLastWholeMp3Frame(const std::string& path) {
  const FileDescriptor file(open(path.c_str(), O_RDWR | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || fstat(file.get(), &info) != 0) return false;
  const std::int64_t size = info.st_size;
  std::int64_t offset = FirstFrame(file.get());
  std::array<unsigned char, 4> header{};
  while (offset + 4 <= size) {
    if (!ReadAt(file.get(), offset, header.data(), header.size())) return false;
    const std::uint32_t bytes = LayerThreeFrameBytes(header);
    // Anything else (an ID3v1 or APE tag, or data that is no frame) ends the walk.
    if (bytes == 0) return true;
    if (offset + bytes > size) break;
    offset += bytes;
  }
  return offset == size || ftruncate(file.get(), offset) == 0;
}

}  // namespace quorvane
