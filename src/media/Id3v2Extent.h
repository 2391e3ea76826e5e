#pragma once
#include <cstdint>
#include <string>

namespace quorvane {

// The bytes the ID3v2 tags at the start of a file take, back to back (headers and footers
// included); 0 when it starts with none or can't be read, the whole file when a tag claims
// more than the file holds. A reader that walks those tags itself lets the others start
// behind them, so none of them reads the tags' pictures.
std::uint64_t LeadingId3v2Bytes(int descriptor);
// Leading tags of this size or more hold pictures: libavformat, which reads every picture
// whole, starts behind them. Smaller ones it reads as ever.
constexpr std::uint64_t kPictureTagBytes = 1024 * 1024;
std::uint64_t LeadingId3v2Bytes(const std::string& path);

}  // namespace quorvane
