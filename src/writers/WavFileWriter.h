#pragma once
#include <cstdint>

#include "writers/AudioFileWriter.h"

namespace quorvane {

// Writes the PCM it receives, unchanged, as a RIFF/WAVE file: "fmt " holds the format block
// byte for byte, "data" the PCM. The header is written at Close.
class WavFileWriter : public AudioFileWriter {
 public:
  // maxRiffSize bounds the RIFF size field; the data stops growing before it would pass it.
  explicit WavFileWriter(std::uint32_t maxRiffSize = 0xFFFFFFFFu);
  ~WavFileWriter() override = default;

  WriterStatus Open(const MediaType& type) override;
  WriterStatus Write(const std::uint8_t* bytes, std::uint32_t count) override;
  WriterStatus Close() override;

 private:
  std::vector<std::uint8_t> BuildHeader() const;
  // Trims the data count to what actually reached the file after a failed write.
  void CountOnlyBytesOnDisk();

  std::uint32_t maxRiffSize_;
  std::uint32_t headerSize_ = 0;
  std::uint32_t dataByteCount_ = 0;
  std::uint32_t maxDataBytes_ = 0;
  std::uint16_t blockAlign_ = 1;
  bool writeFailed_ = false;
};

}  // namespace quorvane
