/*
 * Decodes header numbers by shifting in one byte at a time; neither function checks the range, so
 * the caller must.
 */
#include "writers/Id3v2Numbers.h"

namespace quorvane {

std::uint32_t BigEndian(const TagLib::ByteVector& bytes, unsigned at, unsigned count) {
  std::uint32_t value = 0;
  for (unsigned i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::optional<std::uint32_t> SyncSafe(const TagLib::ByteVector& bytes, unsigned at) {
  std::uint32_t value = 0;
  for (unsigned i = 0; i < 4; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + i]);
    if (byte & 0x80) return std::nullopt;
    // Bytes 00 00 02 01 give 2 * 128 + 1 = 257, where BigEndian gives 513.
    value = value << 7 | byte;
  }
  return value;
}

}  // namespace quorvane
