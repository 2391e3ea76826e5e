#include "writers/WavFileWriter.h"

#include <algorithm>
#include <cstring>

namespace quorvane {
namespace {

void PutTag(std::uint8_t* at, const char* tag) { std::memcpy(at, tag, 4); }
void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

WavFileWriter::WavFileWriter(std::uint32_t maxRiffSize) : maxRiffSize_(maxRiffSize) {}

WriterStatus WavFileWriter::Open(const MediaType& type) {
  const WriterStatus accepted = AudioFileWriter::Open(type);
  if (Failed(accepted)) return accepted;
  if (Failed(CreateOutputFile())) {
    FreeMediaType();
    return WriterStatus::CreateFailed;
  }
  const auto formatBytes = static_cast<std::uint32_t>(type.format.size());
  headerSize_ = formatBytes + 28;
  // The header area stays unwritten until Close knows the data length.
  SeekTo(headerSize_);
  dataByteCount_ = 0;
  writeFailed_ = false;
  const auto wave = ReadWaveFormat(type);
  blockAlign_ = wave && wave->blockAlign > 0 ? wave->blockAlign : 1;
  const std::uint32_t room = maxRiffSize_ - (headerSize_ - 8);
  maxDataBytes_ = room - room % blockAlign_;
  return WriterStatus::Ok;
}

WriterStatus WavFileWriter::Write(const std::uint8_t* bytes, std::uint32_t count) {
  if (writeFailed_) return WriterStatus::WriteFailed;
  const std::uint32_t fits = std::min(count, maxDataBytes_ - dataByteCount_);
  if (Failed(WriteBytes(bytes, fits))) {
    writeFailed_ = true;
    return WriterStatus::WriteFailed;
  }
  dataByteCount_ += fits;
  if (fits < count) {
    // The size fields can't count more: the file ends here and counts as failed.
    writeFailed_ = true;
    return WriterStatus::WriteFailed;
  }
  return WriterStatus::Ok;
}

std::vector<std::uint8_t> WavFileWriter::BuildHeader() const {
  const auto& format = StoredMediaType()->format;
  const auto formatBytes = static_cast<std::uint32_t>(format.size());
  std::vector<std::uint8_t> header((headerSize_ + 3) / 4 * 4, 0);
  std::uint8_t* h = header.data();
  PutTag(h, "RIFF");
  PutU32(h + 4, dataByteCount_ + headerSize_ - 8);
  PutTag(h + 8, "WAVE");
  PutTag(h + 12, "fmt ");
  PutU32(h + 16, formatBytes);
  std::copy(format.begin(), format.end(), h + 20);
  PutTag(h + 20 + formatBytes, "data");
  PutU32(h + 24 + formatBytes, dataByteCount_);
  header.resize(headerSize_);
  return header;
}

void WavFileWriter::CountOnlyBytesOnDisk() {
  const auto length = FlushedFileLength();
  const std::uint64_t onDisk = length && *length > headerSize_ ? *length - headerSize_ : 0;
  const auto kept = static_cast<std::uint32_t>(std::min<std::uint64_t>(dataByteCount_, onDisk));
  dataByteCount_ = kept - kept % blockAlign_;
  // A write that failed halfway may have left part of its bytes behind the counted data;
  // the file must end where its data chunk says.
  TruncateTo(headerSize_ + dataByteCount_);
}

WriterStatus WavFileWriter::Close() {
  if (!StoredMediaType()) return AudioFileWriter::Close();
  if (writeFailed_) CountOnlyBytesOnDisk();
  const auto header = BuildHeader();
  WriterStatus headerResult = SeekTo(0);
  if (!Failed(headerResult)) headerResult = WriteBytes(header.data(), header.size());
  const WriterStatus closeResult = CloseOutputFile();
  AudioFileWriter::Close();
  WriterStatus result = writeFailed_ ? WriterStatus::WriteFailed : WriterStatus::Ok;
  if (Failed(closeResult)) result = closeResult;
  if (Failed(headerResult)) result = headerResult;
  return FinishOutputFile(result);
}

}  // namespace quorvane
