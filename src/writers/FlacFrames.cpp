#include "writers/FlacFrames.h"

extern "C" {
#include <libavutil/bswap.h>
#include <libavutil/crc.h>
}

namespace quorvane {
namespace {

// The checksums FLAC frames carry: CRC-8 (polynomial 0x07) over the header and CRC-16
// (polynomial 0x8005) over the whole frame, both most significant bit first, from zero.
// FFmpeg's tables are the FLAC encoder's own: the CRC-16 one works a word at a time, which
// matters as every byte of the file passes through it again.
std::uint8_t Crc8(const std::uint8_t* bytes, std::size_t size) {
  return static_cast<std::uint8_t>(av_crc(av_crc_get_table(AV_CRC_8_ATM), 0, bytes, size));
}

std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t size) {
  return av_bswap16(static_cast<std::uint16_t>(av_crc(av_crc_get_table(AV_CRC_16_ANSI), 0, bytes, size)));
}

// The length of the number coded at `lead`'s byte in FLAC's extended UTF-8; 0 when invalid.
std::size_t CodedNumberLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  std::size_t ones = 0;
  while (ones < 8 && (lead & (0x80u >> ones))) ++ones;
  return ones >= 2 && ones <= 7 ? ones : 0;
}

void AppendCodedNumber(std::uint64_t number, std::vector<std::uint8_t>& out) {
  if (number < 0x80) {
    out.push_back(static_cast<std::uint8_t>(number));
    return;
  }
  // Each continuation byte holds six bits; the lead byte holds what is left after its marks.
  std::size_t continuation = 1;
  while (continuation < 6 && number >= (std::uint64_t{1} << (6 * continuation + 6 - continuation))) ++continuation;
  const auto marks = static_cast<std::uint8_t>(0xFF00u >> (continuation + 1));
  out.push_back(static_cast<std::uint8_t>(marks | (number >> (6 * continuation))));
  for (std::size_t i = continuation; i-- > 0;)
    out.push_back(static_cast<std::uint8_t>(0x80 | ((number >> (6 * i)) & 0x3F)));
}

}  // namespace

bool AppendRenumberedFlacFrame(const std::uint8_t* frame, std::size_t size, std::uint64_t number,
                               std::vector<std::uint8_t>& out) {
  // Sync code, fixed block size, then the block size, rate, channel and depth codes.
  if (size < 8 || frame[0] != 0xFF || frame[1] != 0xF8) return false;
  const std::size_t numberLength = CodedNumberLength(frame[4]);
  if (numberLength == 0) return false;
  const unsigned blockCode = frame[2] >> 4;
  const unsigned rateCode = frame[2] & 0x0F;
  const std::size_t extraBlock = blockCode == 6 ? 1 : blockCode == 7 ? 2 : 0;
  const std::size_t extraRate = rateCode == 12 ? 1 : rateCode == 13 || rateCode == 14 ? 2 : 0;
  const std::size_t headerEnd = 4 + numberLength + extraBlock + extraRate;  // where its CRC-8 is
  if (headerEnd + 1 + 2 > size) return false;

  const std::size_t start = out.size();
  out.insert(out.end(), frame, frame + 4);
  AppendCodedNumber(number, out);
  out.insert(out.end(), frame + 4 + numberLength, frame + headerEnd);
  out.push_back(Crc8(out.data() + start, out.size() - start));
  out.insert(out.end(), frame + headerEnd + 1, frame + size - 2);
  const std::uint16_t crc = Crc16(out.data() + start, out.size() - start);
  out.push_back(static_cast<std::uint8_t>(crc >> 8));
  out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  return true;
}

}  // namespace quorvane
