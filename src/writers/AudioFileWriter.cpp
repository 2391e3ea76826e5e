#include "writers/AudioFileWriter.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>


namespace quorvane {
namespace {
// Large enough that the streaming thread's small buffers reach the disk in few system calls.
constexpr std::size_t kFileBufferBytes = 256 * 1024;
// How often the disk is asked to take what was written: the output's sync at its end then
// waits for little, yet the requests stay few.
constexpr std::size_t kWritebackBytes = 8 * 1024 * 1024;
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
  if (!output_) {
    OutputStatus status;
    output_ = OutputFile::CreateReplacing(outputFileName_, status);
    ownsOutput_ = output_ != nullptr;
    if (!output_) {
      outputProblem_ = status.reason;
      return WriterResult::CreateFailed;
    }
  }
  // The stream gets its own descriptor: closing the stream leaves the output open.
  const int descriptor = fcntl(output_->Descriptor(), F_DUPFD_CLOEXEC, 0);
  outputFile_.reset(descriptor < 0 ? nullptr : fdopen(descriptor, "wb"));
  if (!outputFile_) {
    outputProblem_ = std::string("cannot write \"") + output_->FinalPath() + "\": " + std::strerror(errno);
    if (descriptor >= 0) close(descriptor);
    return WriterResult::CreateFailed;
  }
  std::setvbuf(outputFile_.get(), nullptr, _IOFBF, kFileBufferBytes);
  return WriterResult::Ok;
}

std::int32_t AudioFileWriter::WriteBytes(const void* bytes, std::size_t count) {
  if (!outputFile_) return WriterResult::WriteFailed;
  if (count == 0) return WriterResult::Ok;
  if (std::fwrite(bytes, 1, count, outputFile_.get()) == count) {
    writtenSinceWriteback_ += count;
    if (writtenSinceWriteback_ >= kWritebackBytes) {
      output_->StartWriteback();
      writtenSinceWriteback_ = 0;
    }
    return WriterResult::Ok;
  }
  NoteWriteError(errno);
  return WriterResult::WriteFailed;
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
  const int flushError = errno;
  // fclose writes nothing more after the flush, but it can still report a delayed error.
  const bool closed = std::fclose(file) == 0;
  if (!flushed || !closed) {
    NoteWriteError(flushed ? errno : flushError);
    return WriterResult::CloseFailed;
  }
  return WriterResult::Ok;
}

std::int32_t AudioFileWriter::FinishOutputFile(std::int32_t result) {
  const std::shared_ptr<OutputFile> output = std::move(output_);
  if (!output || !ownsOutput_) return result;
  ownsOutput_ = false;
  // A file that failed halfway is still a valid, shorter file, but it never replaces another.
  if (result < 0 && output->Replaces()) {
    output->Discard();
    return result;
  }
  const OutputStatus published = output->Publish();
  if (published.Ok()) return result;
  outputProblem_ = published.reason;
  return WriterResult::CloseFailed;
}

void AudioFileWriter::NoteWriteError(int error) {
  if (outputProblem_.empty() && error != 0 && output_)
    outputProblem_ = "cannot write \"" + output_->FinalPath() + "\": " + std::strerror(error);
}

void AudioFileWriter::NoteProblem(const std::string& problem) {
  if (outputProblem_.empty()) outputProblem_ = problem;
}

}  // namespace quorvane
