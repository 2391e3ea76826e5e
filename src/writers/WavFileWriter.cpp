#include "writers/WavFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace quorvane {
namespace {

// "RIFF" or "RF64", its size and "WAVE".
constexpr std::uint64_t kRiffHeaderBytes = 12;
// A chunk's id and size.
constexpr std::uint64_t kChunkHeaderBytes = 8;
// The ds64 chunk's body: RIFF size, data size and sample count in 64 bits, and an empty table.
constexpr std::uint32_t kDs64BodyBytes = 28;
// Where a size field says "see ds64".
constexpr std::uint32_t kSizeInDs64 = 0xFFFFFFFFu;

void PutTag(std::uint8_t* at, const char* tag) { std::memcpy(at, tag, 4); }
void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void PutU64(std::uint8_t* at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool AllZero(const std::uint8_t* bytes, std::uint64_t count) {
  return count > 0 && bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0;
}

}  // namespace

WavFileWriter::WavFileWriter(std::uint64_t plainRiffLimit) : plainRiffLimit_(plainRiffLimit) {}

void WavFileWriter::SetNumber(std::uint32_t code, std::int64_t number) {
  if (code == WriterParam::ParamExpectedDataBytes) expectedDataBytes_ = number;
}

bool WavFileWriter::KeepsRoomForRf64() const {
  // An estimate may fall short (a variable bit rate source's length is a guess), so the room is
  // kept well before the limit.
  return expectedDataBytes_ < 0 || static_cast<std::uint64_t>(expectedDataBytes_) >= plainRiffLimit_ / 2;
}

WriterStatus WavFileWriter::Open(const MediaType& type) {
  const WriterStatus accepted = AudioFileWriter::Open(type);
  if (Failed(accepted)) return accepted;
  if (Failed(CreateOutputFile())) {
    FreeMediaType();
    return WriterStatus::CreateFailed;
  }
  roomForRf64_ = KeepsRoomForRf64();
  const std::uint64_t reserved = roomForRf64_ ? kChunkHeaderBytes + kDs64BodyBytes : 0;
  headerSize_ = kRiffHeaderBytes + reserved + kChunkHeaderBytes + type.format.size() + kChunkHeaderBytes;
  // The header area stays unwritten until Close knows the data length.
  SeekTo(headerSize_);
  dataByteCount_ = 0;
  skippedTail_ = 0;
  writeFailed_ = false;
  const auto wave = ReadWaveFormat(type);
  blockAlign_ = wave && wave->blockAlign > 0 ? wave->blockAlign : 1;
  const std::uint64_t room = roomForRf64_ ? std::numeric_limits<std::int64_t>::max() - headerSize_
                                          : plainRiffLimit_ - (headerSize_ - kChunkHeaderBytes);
  maxDataBytes_ = room - room % blockAlign_;
  return WriterStatus::Ok;
}

WriterStatus WavFileWriter::WriteOrSkip(const std::uint8_t* bytes, std::uint64_t count) {
  if (AllZero(bytes, count)) {
    const WriterStatus skipped = SkipBytes(count);
    if (!Failed(skipped)) skippedTail_ += count;
    return skipped;
  }
  const WriterStatus written = WriteBytes(bytes, count);
  if (!Failed(written)) skippedTail_ = 0;
  return written;
}

WriterStatus WavFileWriter::Write(const std::uint8_t* bytes, std::uint32_t count) {
  if (writeFailed_) return WriterStatus::WriteFailed;
  const std::uint64_t fits = std::min<std::uint64_t>(count, maxDataBytes_ - dataByteCount_);
  if (Failed(WriteOrSkip(bytes, fits))) {
    writeFailed_ = true;
    return WriterStatus::WriteFailed;
  }
  dataByteCount_ += fits;
  if (fits < count) {
    // The size fields can't count more: the file ends here and counts as failed.
    NoteProblem("the audio is longer than a WAV file without room for 64-bit sizes can hold");
    writeFailed_ = true;
    return WriterStatus::WriteFailed;
  }
  return WriterStatus::Ok;
}

bool WavFileWriter::IsRf64() const {
  return roomForRf64_ && headerSize_ - kChunkHeaderBytes + dataByteCount_ > plainRiffLimit_;
}

std::vector<std::uint8_t> WavFileWriter::BuildHeader() const {
  const auto& format = StoredMediaType()->format;
  const auto formatBytes = static_cast<std::uint32_t>(format.size());
  const std::uint64_t riffSize = headerSize_ - kChunkHeaderBytes + dataByteCount_;
  const bool rf64 = IsRf64();
  std::vector<std::uint8_t> header(headerSize_, 0);
  std::uint8_t* h = header.data();
  PutTag(h, rf64 ? "RF64" : "RIFF");
  PutU32(h + 4, rf64 ? kSizeInDs64 : static_cast<std::uint32_t>(riffSize));
  PutTag(h + 8, "WAVE");
  h += kRiffHeaderBytes;
  if (roomForRf64_) {
    // Below the limit the room stays a JUNK chunk that readers step over.
    PutTag(h, rf64 ? "ds64" : "JUNK");
    PutU32(h + 4, kDs64BodyBytes);
    if (rf64) {
      PutU64(h + 8, riffSize);
      PutU64(h + 16, dataByteCount_);
      PutU64(h + 24, dataByteCount_ / blockAlign_);
    }
    h += kChunkHeaderBytes + kDs64BodyBytes;
  }
  PutTag(h, "fmt ");
  PutU32(h + 4, formatBytes);
  std::copy(format.begin(), format.end(), h + kChunkHeaderBytes);
  h += kChunkHeaderBytes + formatBytes;
  PutTag(h, "data");
  PutU32(h + 4, rf64 ? kSizeInDs64 : static_cast<std::uint32_t>(dataByteCount_));
  return header;
}

void WavFileWriter::CountOnlyBytesOnDisk() {
  const auto length = FlushedFileLength();
  std::uint64_t onDisk = length && *length > headerSize_ ? *length - headerSize_ : 0;
  // Silence skipped after the last bytes that reached the file is kept once the file reaches over it.
  if (onDisk + skippedTail_ == dataByteCount_ && !Failed(ExtendOverTrailingHole())) onDisk = dataByteCount_;
  const std::uint64_t kept = std::min(dataByteCount_, onDisk);
  dataByteCount_ = kept - kept % blockAlign_;
  // A write that failed halfway may have left part of its bytes behind the counted data;
  // the file must end where its data chunk says.
  TruncateTo(headerSize_ + dataByteCount_);
}

WriterStatus WavFileWriter::ExtendOverTrailingHole() {
  const auto length = FlushedFileLength();
  if (!length) return WriterStatus::WriteFailed;
  if (*length >= headerSize_ + dataByteCount_) return WriterStatus::Ok;
  const WriterStatus extended = TruncateTo(headerSize_ + dataByteCount_);
  if (Failed(extended)) NoteWriteError(errno);
  return extended;
}

WriterStatus WavFileWriter::Close() {
  if (!StoredMediaType()) return AudioFileWriter::Close();
  WriterStatus extendResult = WriterStatus::Ok;
  if (writeFailed_) {
    CountOnlyBytesOnDisk();
  } else {
    extendResult = ExtendOverTrailingHole();
  }
  const auto header = BuildHeader();
  WriterStatus headerResult = SeekTo(0);
  if (!Failed(headerResult)) headerResult = WriteBytes(header.data(), header.size());
  const WriterStatus closeResult = CloseOutputFile();
  AudioFileWriter::Close();
  WriterStatus result = writeFailed_ ? WriterStatus::WriteFailed : WriterStatus::Ok;
  if (Failed(closeResult)) result = closeResult;
  if (Failed(headerResult)) result = headerResult;
  if (Failed(extendResult)) result = extendResult;
  return FinishOutputFile(result);
}

}  // namespace quorvane
