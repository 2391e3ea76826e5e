#pragma once
#include <taglib/tbytevector.h>

#include <cstdint>
#include <optional>

namespace quorvane {

// The numbers of ID3v2 headers: `count` bytes, most significant first.
std::uint32_t BigEndian(const TagLib::ByteVector& bytes, unsigned at, unsigned count);
// A 28-bit number stored seven bits to a byte; none when a byte has its top bit set.
std::optional<std::uint32_t> SyncSafe(const TagLib::ByteVector& bytes, unsigned at);

}  // namespace quorvane
