#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct AVMD5;

namespace quorvane {

// The STREAMINFO of a FLAC stream whose frames were encoded apart: its checksum of every
// sample in order, its smallest and largest frames and its length, which no one of the encoders saw whole.
class FlacStreamInfo {
 public:
  // Samples come as the FLAC encoder takes them: 16-bit, or 24-bit at the top of 32 bits.
  explicit FlacStreamInfo(int bitsPerSample);
  ~FlacStreamInfo();
  FlacStreamInfo(FlacStreamInfo&&) noexcept;
  FlacStreamInfo& operator=(FlacStreamInfo&&) noexcept;

  // Interleaved samples in stream order: `count` samples over all channels.
  void AddSamples(const std::uint8_t* samples, std::size_t count);
  void AddFrame(std::size_t bytes);
  // The 34 bytes of `encoderInfo` (the STREAMINFO an encoder at the stream's settings ends an
  // empty stream with) with this stream's smallest and largest frames, `sampleFrames` samples
  // per channel and checksum.
  std::vector<std::uint8_t> Build(const std::vector<std::uint8_t>& encoderInfo, std::uint64_t sampleFrames);

 private:
  struct Md5Freer {
    void operator()(AVMD5* md5) const;
  };
  int bitsPerSample_;
  std::unique_ptr<AVMD5, Md5Freer> md5_;
  std::vector<std::uint8_t> packed_;
  std::size_t smallestFrame_ = 0;
  std::size_t largestFrame_ = 0;
};

}  // namespace quorvane
