#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane {

// Follows the audio frames of an MP3 stream as they are written and builds the stream's
// Info (or Xing) frame for them: frame and byte counts, the seek table, the encoder delay and
// padding, the music length and both checksums. The other fields come from a template: the
// Info frame an encoder with the same settings gave for part of the stream.
class Mp3InfoFrame {
 public:
  // Counts one audio frame; the Info frame itself is never counted.
  void AddFrame(const std::uint8_t* frame, std::size_t size);
  std::size_t FrameCount() const { return frameSizes_.size(); }

  // The template with the whole stream's fields filled in; empty when the template holds no
  // Info or Xing header.
  std::vector<std::uint8_t> Build(std::vector<std::uint8_t> infoTemplate, int encoderDelay, int padding) const;

 private:
  std::vector<std::uint16_t> frameSizes_;
  std::uint64_t audioBytes_ = 0;
  std::uint16_t musicCrc_ = 0;
};

// CRC-16 (polynomial 0x8005, reflected, starting at `crc`): the checksum of the LAME header.
std::uint16_t UpdateCrc16(std::uint16_t crc, const std::uint8_t* bytes, std::size_t size);

// The length in bytes of the MPEG audio layer III frame whose 4-byte header `header` holds;
// 0 when it is not a valid header.
std::size_t Mp3FrameLength(const std::uint8_t* header);

}  // namespace quorvane
