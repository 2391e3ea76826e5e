#include "writers/TagBlock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>

#include "media/FileDescriptor.h"
#include "media/FormatLookup.h"

namespace quorvane {
namespace {

// Reads a file's bytes at any offset; a read past its end or a failing one gives none.
class FileBytes {
 public:
  FileBytes(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

  template <std::size_t N>
  std::optional<std::array<std::uint8_t, N>> At(std::uint64_t offset) const {
    std::array<std::uint8_t, N> bytes{};
    if (offset > size_ || size_ - offset < N) return std::nullopt;
    if (pread(descriptor_, bytes.data(), N, static_cast<off_t>(offset)) != static_cast<ssize_t>(N)) return std::nullopt;
    return bytes;
  }
  std::uint64_t Size() const { return size_; }

 private:
  int descriptor_;
  std::uint64_t size_;
};

template <std::size_t N>
std::uint64_t BigEndian(const std::array<std::uint8_t, N>& bytes, std::size_t at, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value << 8 | bytes[at + i];
  return value;
}

std::uint64_t Id3v2Bytes(const FileBytes& file) {
  const auto head = file.At<10>(0);
  if (!head || (*head)[0] != 'I' || (*head)[1] != 'D' || (*head)[2] != '3') return 0;
  const auto& h = *head;
  const std::uint64_t size = static_cast<std::uint64_t>(h[6] & 0x7F) << 21 | static_cast<std::uint64_t>(h[7] & 0x7F) << 14 |
                             static_cast<std::uint64_t>(h[8] & 0x7F) << 7 | (h[9] & 0x7F);
  const bool hasFooter = (h[5] & 0x10) != 0;
  return 10 + size + (hasFooter ? 10 : 0);
}

// An ID3v1 block is the file's last 128 bytes, starting "TAG".
std::uint64_t Id3v1Bytes(const FileBytes& file) {
  constexpr std::uint64_t kBlockBytes = 128;
  if (file.Size() < kBlockBytes) return 0;
  const auto marker = file.At<3>(file.Size() - kBlockBytes);
  return marker && (*marker)[0] == 'T' && (*marker)[1] == 'A' && (*marker)[2] == 'G' ? kBlockBytes : 0;
}

// The header object's size follows its 16-byte GUID, little-endian.
std::optional<std::uint64_t> AsfHeaderBytes(const FileBytes& file) {
  const auto head = file.At<24>(0);
  if (!head) return std::nullopt;
  std::uint64_t size = 0;
  for (int i = 7; i >= 0; --i) size = size << 8 | (*head)[16 + static_cast<std::size_t>(i)];
  return size;
}

// "fLaC", then metadata blocks of a 4-byte header (last-block flag, type, 24-bit length).
std::optional<std::uint64_t> FlacMetadataBytes(const FileBytes& file) {
  const auto marker = file.At<4>(0);
  if (!marker || *marker != std::array<std::uint8_t, 4>{'f', 'L', 'a', 'C'}) return std::nullopt;
  std::uint64_t offset = 4;
  for (;;) {
    const auto header = file.At<4>(offset);
    if (!header) return std::nullopt;
    offset += 4 + BigEndian(*header, 1, 3);
    if ((*header)[0] & 0x80) return offset;
  }
}

// The pages up to the one where the last header packet ends (Vorbis has three header packets,
// Opus two); the first audio packet starts on a page of its own.
std::optional<std::uint64_t> OggHeaderBytes(const FileBytes& file, int headerPackets) {
  constexpr std::uint64_t kPageHeaderBytes = 27;
  std::uint64_t offset = 0;
  int packetsEnded = 0;
  while (packetsEnded < headerPackets) {
    const auto header = file.At<kPageHeaderBytes>(offset);
    if (!header || (*header)[0] != 'O' || (*header)[1] != 'g' || (*header)[2] != 'g' || (*header)[3] != 'S') {
      return std::nullopt;
    }
    const unsigned segments = (*header)[26];
    std::uint64_t bodyBytes = 0;
    for (unsigned segment = 0; segment < segments; ++segment) {
      const auto lacing = file.At<1>(offset + kPageHeaderBytes + segment);
      if (!lacing) return std::nullopt;
      bodyBytes += (*lacing)[0];
      if ((*lacing)[0] < 255) ++packetsEnded;  // a segment shorter than 255 bytes ends its packet
    }
    offset += kPageHeaderBytes + segments + bodyBytes;
  }
  return offset <= file.Size() ? std::optional<std::uint64_t>(offset) : std::nullopt;
}

// The top-level atoms are walked to the movie atom: a 32-bit size and a type, the size 1 for a
// 64-bit size that follows, 0 for an atom that runs to the end of the file.
std::optional<std::uint64_t> Mp4MovieBytes(const FileBytes& file) {
  std::uint64_t offset = 0;
  while (offset < file.Size()) {
    const auto header = file.At<8>(offset);
    if (!header) return std::nullopt;
    std::uint64_t size = BigEndian(*header, 0, 4);
    if (size == 1) {
      const auto largeSize = file.At<8>(offset + 8);
      if (!largeSize) return std::nullopt;
      size = BigEndian(*largeSize, 0, 8);
    }
    if (size == 0) size = file.Size() - offset;
    if (size < 8) return std::nullopt;
    if (std::string(header->begin() + 4, header->end()) == "moov") return size;
    offset += size;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> TagBlockBytes(const FileBytes& file, int outputFormat) {
  switch (outputFormat) {
    case FormatCode::Mp3: return Id3v2Bytes(file) + Id3v1Bytes(file);
    case FormatCode::Wma: return AsfHeaderBytes(file);
    case FormatCode::Flac: return FlacMetadataBytes(file);
    case FormatCode::Ogg: return OggHeaderBytes(file, 3);
    case FormatCode::Opus: return OggHeaderBytes(file, 2);
    case FormatCode::M4a: return Mp4MovieBytes(file);
    default: return 0;
  }
}

}  // namespace

std::optional<TagBlock> ReadTagBlock(const std::string& path, int outputFormat) {
  const FileDescriptor descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (descriptor.get() < 0 || fstat(descriptor.get(), &info) != 0) return std::nullopt;
  const FileBytes file(descriptor.get(), static_cast<std::uint64_t>(info.st_size));
  const auto blockBytes = TagBlockBytes(file, outputFormat);
  if (!blockBytes) return std::nullopt;
  return TagBlock{*blockBytes, file.Size()};
}

bool OnlyTheTagBlockChanged(const TagBlock& before, const TagBlock& after) {
  return before.fileBytes - before.blockBytes == after.fileBytes - after.blockBytes &&
         after.blockBytes <= after.fileBytes;
}

}  // namespace quorvane
