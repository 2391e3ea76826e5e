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

WriterStatus AudioFileWriter::Open(const MediaType& type) {
  if (!AcceptsFormat(type)) return WriterStatus::FormatNotAccepted;
  mediaType_ = type;
  return WriterStatus::Ok;
}

WriterStatus AudioFileWriter::Close() {
  mediaType_.reset();
  return WriterStatus::Ok;
}

bool AudioFileWriter::AcceptsFormat(const MediaType& type) const {
  return type.formatType == FormatType::WaveFormatEx;
}

void AudioFileWriter::SetNumber(std::uint32_t, std::int64_t) {}

void AudioFileWriter::SetText(std::uint32_t code, const std::string& text) {
  if (code == WriterParam::ParamOutputFileName) outputFileName_ = text;
}

WriterStatus AudioFileWriter::SetBlock(std::uint32_t, const void*, std::size_t) { return WriterStatus::Ok; }

std::int64_t AudioFileWriter::GetNumber(std::uint32_t) const { return 0; }

std::string AudioFileWriter::GetText(std::uint32_t code) const {
  return code == WriterParam::ParamOutputFileName ? outputFileName_ : std::string();
}

std::size_t AudioFileWriter::GetBlock(std::uint32_t, std::vector<std::uint8_t>&) const { return 0; }

WriterStatus AudioFileWriter::CreateOutputFile() {
  if (!output_) {
    OutputStatus status;
    output_ = OutputFile::CreateReplacing(outputFileName_, status);
    ownsOutput_ = output_ != nullptr;
    if (!output_) {
      outputProblem_ = status.reason;
      return WriterStatus::CreateFailed;
    }
  }
  // The stream gets its own descriptor: closing the stream leaves the output open.
  const int descriptor = fcntl(output_->Descriptor(), F_DUPFD_CLOEXEC, 0);
  outputFile_.reset(descriptor < 0 ? nullptr : fdopen(descriptor, "wb"));
  if (!outputFile_) {
    outputProblem_ = std::string("cannot write \"") + output_->FinalPath() + "\": " + std::strerror(errno);
    if (descriptor >= 0) close(descriptor);
    return WriterStatus::CreateFailed;
  }
  std::setvbuf(outputFile_.get(), nullptr, _IOFBF, kFileBufferBytes);
  return WriterStatus::Ok;
}

WriterStatus AudioFileWriter::WriteBytes(const void* bytes, std::size_t count) {
  if (!outputFile_) return WriterStatus::WriteFailed;
  if (count == 0) return WriterStatus::Ok;
  if (std::fwrite(bytes, 1, count, outputFile_.get()) == count) {
    writtenSinceWriteback_ += count;
    if (writtenSinceWriteback_ >= kWritebackBytes) {
      output_->StartWriteback();
      writtenSinceWriteback_ = 0;
    }
    return WriterStatus::Ok;
  }
  NoteWriteError(errno);
  return WriterStatus::WriteFailed;
}

WriterStatus AudioFileWriter::SeekTo(std::uint64_t offset) {
  if (!outputFile_) return WriterStatus::SeekFailed;
  return fseeko(outputFile_.get(), static_cast<off_t>(offset), SEEK_SET) == 0 ? WriterStatus::Ok
                                                                                : WriterStatus::SeekFailed;
}

WriterStatus AudioFileWriter::SkipBytes(std::uint64_t count) {
  if (!outputFile_) return WriterStatus::SeekFailed;
  return fseeko(outputFile_.get(), static_cast<off_t>(count), SEEK_CUR) == 0 ? WriterStatus::Ok
                                                                              : WriterStatus::SeekFailed;
}

std::optional<std::uint64_t> AudioFileWriter::FlushedFileLength() {
  if (!outputFile_) return std::nullopt;
  std::fflush(outputFile_.get());
  struct stat info {};
  if (fstat(fileno(outputFile_.get()), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

WriterStatus AudioFileWriter::TruncateTo(std::uint64_t length) {
  if (!outputFile_) return WriterStatus::WriteFailed;
  // Bytes the stream could not write wait in its buffer; dropped here, they can't land behind
  // the cut once the cut has made room and the next seek flushes.
  __fpurge(outputFile_.get());
  return ftruncate(fileno(outputFile_.get()), static_cast<off_t>(length)) == 0 ? WriterStatus::Ok
                                                                                : WriterStatus::WriteFailed;
}

WriterStatus AudioFileWriter::CloseOutputFile() {
  if (!outputFile_) return WriterStatus::CloseFailed;
  std::FILE* file = outputFile_.release();
  const bool flushed = std::fflush(file) == 0;
  const int flushError = errno;
  // fclose writes nothing more after the flush, but it can still report a delayed error.
  const bool closed = std::fclose(file) == 0;
  if (!flushed || !closed) {
    NoteWriteError(flushed ? errno : flushError);
    return WriterStatus::CloseFailed;
  }
  return WriterStatus::Ok;
}

WriterStatus AudioFileWriter::FinishOutputFile(WriterStatus result) {
  const std::shared_ptr<OutputFile> output = std::move(output_);
  if (!output || !ownsOutput_) return result;
  ownsOutput_ = false;
  // A file that failed halfway is still a valid, shorter file, but it never replaces another.
  if (Failed(result) && output->Replaces()) {
    output->Discard();
    return result;
  }
  const OutputStatus published = output->Publish();
  if (published.Ok()) return result;
  outputProblem_ = published.reason;
  return WriterStatus::CloseFailed;
}

void AudioFileWriter::NoteWriteError(int error) {
  if (outputProblem_.empty() && error != 0 && output_)
    outputProblem_ = "cannot write \"" + output_->FinalPath() + "\": " + std::strerror(error);
}

void AudioFileWriter::NoteProblem(const std::string& problem) {
  if (outputProblem_.empty()) outputProblem_ = problem;
}

}  // namespace quorvane
