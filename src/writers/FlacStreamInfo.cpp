/*
 * Gathers the figures of a whole FLAC stream and writes them into a copy of an encoder's
 * STREAMINFO. AddSamples feeds a running MD5 and AddFrame tracks the frame sizes, in any order
 * between them. Build finishes the MD5, so it comes once, after the last samples.
 */
#include "writers/FlacStreamInfo.h"

extern "C" {
#include <libavutil/md5.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>

namespace quorvane {
namespace {

constexpr std::size_t kStreamInfoBytes = 34;

}  // namespace

void FlacStreamInfo::Md5Freer::operator()(AVMD5* md5) const { av_free(md5); }

// If the allocation fails, md5_ stays null: AddSamples then does nothing and Build returns the
// encoder's block unchanged.
FlacStreamInfo::FlacStreamInfo(int bitsPerSample) : bitsPerSample_(bitsPerSample), md5_(av_md5_alloc()) {
  if (md5_) av_md5_init(md5_.get());
}

FlacStreamInfo::~FlacStreamInfo() = default;
FlacStreamInfo::FlacStreamInfo(FlacStreamInfo&&) noexcept = default;
FlacStreamInfo& FlacStreamInfo::operator=(FlacStreamInfo&&) noexcept = default;

void FlacStreamInfo::AddSamples(const std::uint8_t* samples, std::size_t count) {
  if (!md5_) return;
  if (bitsPerSample_ <= 16) {
    av_md5_update(md5_.get(), samples, count * 2);
    return;
  }
  // FLAC checks 24-bit samples as three little-endian bytes each.
  packed_.resize(count * 3);
  // Skips the unused low byte: 0x12345600 lies in memory as 00 56 34 12, and 56 34 12 is hashed.
  for (std::size_t i = 0; i < count; ++i) std::memcpy(&packed_[3 * i], samples + 4 * i + 1, 3);
  av_md5_update(md5_.get(), packed_.data(), packed_.size());
}

void FlacStreamInfo::AddFrame(std::size_t bytes) {
  // Zero means no frame yet; a plain minimum would stay at zero.
  smallestFrame_ = smallestFrame_ == 0 ? bytes : std::min(smallestFrame_, bytes);
  largestFrame_ = std::max(largestFrame_, bytes);
}

std::vector<std::uint8_t> FlacStreamInfo::Build(const std::vector<std::uint8_t>& encoderInfo,
                                                std::uint64_t sampleFrames) {
  std::vector<std::uint8_t> info = encoderInfo;
  if (info.size() < kStreamInfoBytes || !md5_) return info;
  // Without a frame the encoder's own figures stand.
  if (largestFrame_ > 0) {
    // Three bytes each, high byte first: 1200 becomes 00 04 B0.
    for (int i = 0; i < 3; ++i) {
      const int shift = 16 - 8 * i;
      info[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(smallestFrame_ >> shift);
      info[7 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(largestFrame_ >> shift);
    }
  }
  // The low four bits of byte 13 and the four bytes after it: 36 bits of length.
  info[13] = static_cast<std::uint8_t>((info[13] & 0xF0) | ((sampleFrames >> 32) & 0x0F));
  // With 10000000000 samples (0x2540BE400), byte 13 ends in 2 and these become 54 0B E4 00.
  for (int i = 0; i < 4; ++i) info[14 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sampleFrames >> (24 - 8 * i));
  av_md5_final(md5_.get(), info.data() + 18);
  return info;
}

}  // namespace quorvane
