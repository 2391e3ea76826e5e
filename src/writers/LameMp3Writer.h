#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "writers/BufferedEncoderTrace.h"
#include "writers/LameEncoderSetup.h"
#include "writers/Mp3FileWriter.h"

namespace quorvane {

// Encodes one stream of PCM (mono or stereo; 16-bit or 32-bit integers or 32-bit float) to
// an MP3 file with LAME. The PCM is fed to the encoder in chunks of one MPEG frame of input
// (1152 samples per channel for MPEG-1 output, 576 for MPEG-2 and 2.5), read where it lies
// in the buffers handed to Write; only a chunk split between two buffers is gathered first.
// Close encodes what is left, flushes the encoder and ends the file with a 128-byte ID3v1
// tag. For variable bitrate the first frame is rewritten at Close with the encoder's Info
// header, so decoders know the length and the gapless trim.
class LameMp3Writer : public Mp3FileWriter {
 public:
  WriterStatus Open(const MediaType& type) override;
  // Once an encode or a file write has failed, every later Write and Close report it.
  WriterStatus Write(const std::uint8_t* bytes, std::uint32_t count) override;
  WriterStatus Close() override;

 private:
  WriterStatus EncodeChunk(const std::uint8_t* pcm, std::size_t byteCount);
  WriterStatus FlushEncoder();

  LameEncoder encoder_;
  LameSamples samples_ = LameSamples::Int16;
  std::uint16_t channels_ = 0;
  std::size_t bytesPerSample_ = 0;
  std::vector<std::uint8_t> chunk_;  // a chunk split between two Writes, gathered
  std::size_t chunkBytes_ = 0;
  std::size_t chunkFill_ = 0;
  std::vector<std::uint8_t> mp3Buffer_;
  std::vector<float> limited_;  // float samples limited to full scale, when a chunk needs it
  BufferedEncoderTrace trace_;
  WriterStatus streamFailure_ = WriterStatus::Ok;
};

}  // namespace quorvane
