#include "writers/AudioFileWriter.h"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>


namespace quorvane {
namespace {
// Large enough that the streaming thread's small buffers reach the disk in few system calls.
constexpr std::size_t kFileBufferBytes = 256 * 1024;
}  // namespace

std::int32_t AudioFileWriter::Open(const MediaType& type) {
  if (!AcceptsFormat(type)) return WriterResult::FormatNotAccepted;
  mediaType_ = type;
  return WriterResult::Ok;
}

std::int32_t AudioFileWriter::Close() {
  mediaType_.reset();
  return WriterResult::Ok;
}

bool AudioFileWriter::AcceptsFormat(const MediaType& type) const {
  return type.formatType == FormatType::WaveFormatEx;
}

void AudioFileWriter::SetNumber(std::uint32_t, std::int64_t) {}

void AudioFileWriter::SetText(std::uint32_t code, const std::string& text) {
  if (code == WriterParam::ParamOutputFileName) outputFileName_ = text;
}

std::int32_t AudioFileWriter::SetBlock(std::uint32_t, const void*, std::size_t) { return WriterResult::Ok; }

std::int64_t AudioFileWriter::GetNumber(std::uint32_t) const { return 0; }

std::string AudioFileWriter::GetText(std::uint32_t code) const {
  return code == WriterParam::ParamOutputFileName ? outputFileName_ : std::string();
}

std::size_t AudioFileWriter::GetBlock(std::uint32_t, std::vector<std::uint8_t>&) const { return 0; }

std::int32_t AudioFileWriter::CreateOutputFile() {
  outputFile_.reset(std::fopen(outputFileName_.c_str(), "wb"));
  if (!outputFile_) return WriterResult::CreateFailed;
  std::setvbuf(outputFile_.get(), nullptr, _IOFBF, kFileBufferBytes);
  return WriterResult::Ok;
}

std::int32_t AudioFileWriter::WriteBytes(const void* bytes, std::size_t count) {
  if (!outputFile_) return WriterResult::WriteFailed;
  if (count == 0) return WriterResult::Ok;
  return std::fwrite(bytes, 1, count, outputFile_.get()) == count ? WriterResult::Ok : WriterResult::WriteFailed;
}

std::int32_t AudioFileWriter::SeekTo(std::uint64_t offset) {
  if (!outputFile_) return WriterResult::SeekFailed;
  return fseeko(outputFile_.get(), static_cast<off_t>(offset), SEEK_SET) == 0 ? WriterResult::Ok
                                                                                : WriterResult::SeekFailed;
}

std::optional<std::uint64_t> AudioFileWriter::FlushedFileLength() {
  if (!outputFile_) return std::nullopt;
  std::fflush(outputFile_.get());
  struct stat info {};
  if (fstat(fileno(outputFile_.get()), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

std::int32_t AudioFileWriter::TruncateTo(std::uint64_t length) {
  if (!outputFile_) return WriterResult::WriteFailed;
  // Bytes the stream could not write wait in its buffer; dropped here, they can't land behind
  // the cut once the cut has made room and the next seek flushes.
  __fpurge(outputFile_.get());
  return ftruncate(fileno(outputFile_.get()), static_cast<off_t>(length)) == 0 ? WriterResult::Ok
                                                                                : WriterResult::WriteFailed;
}

std::int32_t AudioFileWriter::CloseOutputFile() {
  if (!outputFile_) return WriterResult::CloseFailed;
  std::FILE* file = outputFile_.release();
  const bool flushed = std::fflush(file) == 0;
  struct stat info {};
  const bool sized = fstat(fileno(file), &info) == 0;
  // fclose writes nothing more after the flush, but it can still report a delayed error.
  const bool closed = std::fclose(file) == 0;
  // Only an empty regular file is removed: the name may be a device the user chose.
  if (sized && S_ISREG(info.st_mode) && info.st_size == 0) unlink(outputFileName_.c_str());
  return flushed && sized && closed ? WriterResult::Ok : WriterResult::CloseFailed;
}

}  // namespace quorvane
