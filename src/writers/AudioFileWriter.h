#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/MediaType.h"
#include "output/OutputFile.h"
#include "writers/WriterCodes.h"

namespace quorvane {

// Base of the writers that turn one PCM stream into one file: writes into its output file, and
// keeps a copy of the media type it was opened with and the keyed parameters. The output is
// either handed over by whoever owns it (who then publishes it), or made by the writer under
// ParamOutputFileName, replacing that file only once the writer has closed it successfully.
class AudioFileWriter {
 public:
  AudioFileWriter() = default;
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;
  // Closes a still open file without writing any header.
  virtual ~AudioFileWriter() = default;

  // Stores a copy of the type; FormatNotAccepted when AcceptsFormat refuses it.
  virtual WriterStatus Open(const MediaType& type);
  virtual WriterStatus Write(const std::uint8_t* bytes, std::uint32_t count) = 0;
  virtual WriterStatus Close();
  virtual bool AcceptsFormat(const MediaType& type) const;

  virtual void SetNumber(std::uint32_t code, std::int64_t number);
  virtual void SetText(std::uint32_t code, const std::string& text);
  virtual WriterStatus SetBlock(std::uint32_t code, const void* bytes, std::size_t size);
  virtual std::int64_t GetNumber(std::uint32_t code) const;
  // The file to write into, owned and published by the caller; set before Open.
  void UseOutputFile(std::shared_ptr<OutputFile> file) { output_ = std::move(file); }
  // Why the output could not be made or finished, in words; empty when it could.
  const std::string& OutputProblem() const { return outputProblem_; }
  virtual std::string GetText(std::uint32_t code) const;
  virtual std::size_t GetBlock(std::uint32_t code, std::vector<std::uint8_t>& destination) const;

 protected:
  // Opens the stream into the output file (making it when none was handed over): CreateFailed on failure.
  WriterStatus CreateOutputFile();
  // WriteFailed on failure.
  WriterStatus WriteBytes(const void* bytes, std::size_t count);
  // SeekFailed on failure.
  WriterStatus SeekTo(std::uint64_t offset);
  // Moves on by `count` bytes without writing them: they read as zeros, and a file system that
  // allows holes gives them no room. The file reaches past them only once something follows,
  // or once it is extended (TruncateTo). SeekFailed on failure.
  WriterStatus SkipBytes(std::uint64_t count);
  // Flushes and closes the stream; the file stays open for OutputDescriptor. CloseFailed on failure.
  WriterStatus CloseOutputFile();
  // Ends the writer's hold on the file. A file the writer made itself is published (an empty
  // one is removed), unless `result` is a failure and publishing would replace a file.
  // Returns `result`, or CloseFailed when publishing failed.
  WriterStatus FinishOutputFile(WriterStatus result);
  // The output's descriptor while the writer holds it; -1 otherwise.
  int OutputDescriptor() const { return output_ ? output_->Descriptor() : -1; }
  // The length the file really has on disk once buffered bytes are flushed; empty on failure.
  std::optional<std::uint64_t> FlushedFileLength();
  // Cuts the file to `length` bytes: what a write that failed halfway left behind.
  WriterStatus TruncateTo(std::uint64_t length);

  // Keeps the first write error's words for OutputProblem.
  void NoteWriteError(int error);
  // Keeps a problem in words (an encoder's message) for OutputProblem, unless one was kept before.
  void NoteProblem(const std::string& problem);

  const std::optional<MediaType>& StoredMediaType() const { return mediaType_; }
  void FreeMediaType() { mediaType_.reset(); }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::string outputFileName_;
  std::shared_ptr<OutputFile> output_;
  bool ownsOutput_ = false;
  std::string outputProblem_;
  std::unique_ptr<std::FILE, FileCloser> outputFile_;
  std::size_t writtenSinceWriteback_ = 0;
  std::optional<MediaType> mediaType_;
};

}  // namespace quorvane
