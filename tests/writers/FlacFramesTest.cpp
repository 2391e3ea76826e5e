#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "writers/FlacFrames.h"

namespace quorvane {
namespace {

// The checksums as FLAC defines them, a bit at a time, apart from the code under test.
std::uint16_t BitwiseCrc(const std::vector<std::uint8_t>& bytes, std::size_t size, int width, std::uint16_t polynomial) {
  const std::uint32_t top = 1u << (width - 1);
  const std::uint32_t mask = (1u << width) - 1;
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<std::uint32_t>(bytes[i]) << (width - 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & top) ? ((crc << 1) ^ polynomial) & mask : (crc << 1) & mask;
  }
  return static_cast<std::uint16_t>(crc);
}

std::vector<std::uint8_t> CodedNumber(std::uint64_t number) {
  if (number < 0x80) return {static_cast<std::uint8_t>(number)};
  std::size_t continuation = 1;
  while (number >> (6 * continuation + 6 - continuation)) ++continuation;
  std::vector<std::uint8_t> coded{static_cast<std::uint8_t>((0xFF00u >> (continuation + 1)) | (number >> (6 * continuation)))};
  for (std::size_t i = continuation; i-- > 0;) coded.push_back(static_cast<std::uint8_t>(0x80 | ((number >> (6 * i)) & 0x3F)));
  return coded;
}

// A frame of a fixed-blocksize stream numbered `number`, with `blockRateCodes` (its third
// byte: block size code 7 and rate code 12 add a 16-bit and an 8-bit field to the header), a
// body of `bodySize` random bytes (the same for every frame of that size) and both checksums.
std::vector<std::uint8_t> Frame(std::uint64_t number, std::uint8_t blockRateCodes, std::size_t bodySize) {
  std::vector<std::uint8_t> frame{0xFF, 0xF8, blockRateCodes, 0x18};
  const auto coded = CodedNumber(number);
  frame.insert(frame.end(), coded.begin(), coded.end());
  if ((blockRateCodes >> 4) == 7) frame.insert(frame.end(), {0x11, 0xFF});
  if ((blockRateCodes & 0x0F) == 12) frame.push_back(96);
  frame.push_back(static_cast<std::uint8_t>(BitwiseCrc(frame, frame.size(), 8, 0x07)));
  std::mt19937 random(static_cast<unsigned>(bodySize));
  for (std::size_t i = 0; i < bodySize; ++i) frame.push_back(static_cast<std::uint8_t>(random()));
  const std::uint16_t crc = BitwiseCrc(frame, frame.size(), 16, 0x8005);
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  return frame;
}

struct RenumberCase {
  const char* name;
  std::uint64_t from;
  std::uint64_t to;
  std::uint8_t blockRateCodes;
  std::size_t bodySize;
};

// Renumbered, a frame is the frame built with the new number: the same header but for the
// number and its CRC-8, the same body, and a CRC-16 (derived from the old one) that matches
// the one computed over the whole new frame, whether the number grows, shrinks or keeps its
// length and whatever the body's length.
TEST(FlacFrames, RenumberedFrameIsTheFrameBuiltWithTheNewNumber) {
  const RenumberCase cases[] = {
      {"same length", 3, 100, 0xC9, 4000},
      {"one byte to two", 5, 200, 0xC9, 9000},
      {"two bytes to three", 1500, 2100, 0xC9, 13},
      {"three bytes to two", 3000, 130, 0xC9, 777},
      {"three bytes to one", 65535, 0, 0xC9, 1},
      {"one byte to seven", 0, (std::uint64_t{1} << 36) - 1, 0xC9, 5000},
      {"seven bytes to one", std::uint64_t{1} << 35, 9, 0xC9, 65537},
      {"empty body", 127, 128, 0xC9, 0},
      {"16-bit block size and 8-bit rate", 40, 5000, 0x7C, 3210},
      {"16-bit block size, four bytes to one", 100000, 64, 0x79, 256},
  };
  for (const RenumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> frame = Frame(c.from, c.blockRateCodes, c.bodySize);
    const std::size_t size = frame.size();
    frame.resize(size + kFlacRenumberGrowth, 0xEE);
    const std::size_t renumbered = RenumberFlacFrame(frame.data(), size, c.to);
    frame.resize(renumbered);
    const std::vector<std::uint8_t> expected = Frame(c.to, c.blockRateCodes, c.bodySize);
    EXPECT_TRUE(frame == expected) << "size " << renumbered << ", expected " << expected.size();
    EXPECT_EQ(BitwiseCrc(frame, frame.size(), 16, 0x8005), 0) << "the CRC-16 doesn't check";
  }
}

// What isn't a frame of a fixed-blocksize stream is refused and left as it was.
TEST(FlacFrames, RefusesWhatIsNoWholeFrame) {
  struct Refused {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  auto variableBlockSize = Frame(1, 0xC9, 10);
  variableBlockSize[1] = 0xF9;
  auto badNumber = Frame(1, 0xC9, 10);
  badNumber[4] = 0xBF;
  auto cutShort = Frame(1, 0x7C, 0);
  cutShort.resize(8);
  const Refused cases[] = {
      {"no sync code", {0x00, 0xF8, 0xC9, 0x18, 0x01, 0x00, 0x00, 0x00, 0x00}},
      {"variable block size", variableBlockSize},
      {"invalid coded number", badNumber},
      {"header cut short", cutShort},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = c.bytes;
    bytes.resize(bytes.size() + kFlacRenumberGrowth);
    const std::vector<std::uint8_t> before = bytes;
    EXPECT_EQ(RenumberFlacFrame(bytes.data(), c.bytes.size(), 7), 0u);
    EXPECT_TRUE(bytes == before);
  }
}

}  // namespace
}  // namespace quorvane
