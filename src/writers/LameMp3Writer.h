#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "writers/LameEncoderSetup.h"
#include "writers/Mp3FileWriter.h"

namespace quorvane {

// Encodes one stream of 16-bit PCM (mono or stereo) to an MP3 file with LAME. The PCM is fed
// to the encoder in chunks of one MPEG frame of input (1152 samples per channel for MPEG-1
// output, 576 for MPEG-2 and 2.5); Close encodes what is left, flushes the encoder and ends
// the file with a 128-byte ID3v1 tag. For variable bitrate the first frame is rewritten at
// Close with the encoder's Info header, so decoders know the length and the gapless trim.
class LameMp3Writer : public Mp3FileWriter {
 public:
  std::int32_t Open(const MediaType& type) override;
  // Once an encode or a file write has failed, every later Write and Close report it.
  std::int32_t Write(const std::uint8_t* bytes, std::uint32_t count) override;
  std::int32_t Close() override;

 private:
  std::uint8_t* ChunkBytes() { return reinterpret_cast<std::uint8_t*>(chunk_.data()); }
  std::int32_t EncodeChunk(std::size_t byteCount);
  std::int32_t FlushEncoder();

  LameEncoder encoder_;
  std::uint16_t channels_ = 0;
  std::vector<std::int16_t> chunk_;  // one chunk of interleaved samples
  std::size_t chunkBytes_ = 0;
  std::size_t chunkFill_ = 0;
  std::vector<std::uint8_t> mp3Buffer_;
  std::int32_t streamFailure_ = WriterResult::Ok;
};

}  // namespace quorvane
