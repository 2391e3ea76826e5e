#pragma once
#include <cstdint>

#include "writers/AudioFileWriter.h"

namespace quorvane {

// Writes the PCM it receives, unchanged, as a RIFF/WAVE file: "fmt " holds the format block
// byte for byte, "data" the PCM. The header is written at Close.
//
// A RIFF file counts its size in 32 bits. When the writer expects the data to come near that
// (ParamExpectedDataBytes: half of it or more, or unknown), it keeps room for a "ds64" chunk in
// a "JUNK" chunk before "fmt ", so that a file that passes the limit becomes RF64 (EBU Tech
// 3306) without moving its data; one that stays below it is an ordinary RIFF file. Without
// that room the data stops at the limit and the file counts as failed.
class WavFileWriter : public AudioFileWriter {
 public:
  static constexpr std::uint64_t kRiffSizeLimit = 0xFFFFFFFFu;

  // plainRiffLimit is the largest RIFF size a plain file carries; past it the file is RF64.
  explicit WavFileWriter(std::uint64_t plainRiffLimit = kRiffSizeLimit);
  ~WavFileWriter() override = default;

  WriterStatus Open(const MediaType& type) override;
  WriterStatus Write(const std::uint8_t* bytes, std::uint32_t count) override;
  WriterStatus Close() override;
  void SetNumber(std::uint32_t code, std::int64_t number) override;

 private:
  bool KeepsRoomForRf64() const;
  bool IsRf64() const;
  std::vector<std::uint8_t> BuildHeader() const;
  // Silence becomes a hole in the file rather than written zeros.
  WriterStatus WriteOrSkip(const std::uint8_t* bytes, std::uint64_t count);
  // Trims the data count to what actually reached the file after a failed write.
  void CountOnlyBytesOnDisk();
  // A file whose data ends in skipped silence reaches its full length.
  WriterStatus ExtendOverTrailingHole();

  std::uint64_t plainRiffLimit_;
  std::int64_t expectedDataBytes_ = 0;
  bool roomForRf64_ = false;
  std::uint64_t headerSize_ = 0;
  std::uint64_t dataByteCount_ = 0;
  std::uint64_t maxDataBytes_ = 0;
  // The data skipped as silence since the last bytes written: not yet part of the file.
  std::uint64_t skippedTail_ = 0;
  std::uint16_t blockAlign_ = 1;
  bool writeFailed_ = false;
};

}  // namespace quorvane
