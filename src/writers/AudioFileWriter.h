#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/MediaType.h"
#include "writers/WriterCodes.h"

namespace quorvane {

// Base of the writers that turn one PCM stream into one file: owns the output file, a copy
// of the media type it was opened with and the keyed parameters.
class AudioFileWriter {
 public:
  AudioFileWriter() = default;
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;
  // Closes a still open file without writing any header.
  virtual ~AudioFileWriter() = default;

  // Stores a copy of the type; FormatNotAccepted when AcceptsFormat refuses it.
  virtual std::int32_t Open(const MediaType& type);
  virtual std::int32_t Write(const std::uint8_t* bytes, std::uint32_t count) = 0;
  virtual std::int32_t Close();
  virtual bool AcceptsFormat(const MediaType& type) const;

  virtual void SetNumber(std::uint32_t code, std::int64_t number);
  virtual void SetText(std::uint32_t code, const std::string& text);
  virtual std::int32_t SetBlock(std::uint32_t code, const void* bytes, std::size_t size);
  virtual std::int64_t GetNumber(std::uint32_t code) const;
  virtual std::string GetText(std::uint32_t code) const;
  virtual std::size_t GetBlock(std::uint32_t code, std::vector<std::uint8_t>& destination) const;

 protected:
  // Creates or truncates the output file: CreateFailed on failure.
  std::int32_t CreateOutputFile();
  // WriteFailed on failure.
  std::int32_t WriteBytes(const void* bytes, std::size_t count);
  // SeekFailed on failure.
  std::int32_t SeekTo(std::uint64_t offset);
  // Flushes and closes; an empty file is deleted. CloseFailed on failure.
  std::int32_t CloseOutputFile();
  // The length the file really has on disk once buffered bytes are flushed; empty on failure.
  std::optional<std::uint64_t> FlushedFileLength();
  // Cuts the file to `length` bytes: what a write that failed halfway left behind.
  std::int32_t TruncateTo(std::uint64_t length);

  const std::optional<MediaType>& StoredMediaType() const { return mediaType_; }
  void FreeMediaType() { mediaType_.reset(); }
  const std::string& OutputFileName() const { return outputFileName_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::string outputFileName_;
  std::unique_ptr<std::FILE, FileCloser> outputFile_;
  std::optional<MediaType> mediaType_;
};

}  // namespace quorvane
