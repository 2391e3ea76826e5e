#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "media/FFmpegHandles.h"
#include "media/RegularFile.h"
#include "media/SourceView.h"

namespace quorvane {

// An I/O context that libavformat reads a regular file through, by the file's own descriptor,
// so no protocol is ever opened for it. It reads the file as SourceView shows it: without the
// pictures of FLAC picture blocks and APE tags, which libavformat would keep whole.
class FileInput {
 public:
  explicit FileInput(RegularFile file);
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;

  // Null when FFmpeg could not allocate it.
  AVIOContext* Context() const { return context_.get(); }
  // libavformat opened on this input, starting `skippedLeadingBytes` into it (`path` only
  // names the file for the demuxers' guesses); null when it can't be. The input must outlive it.
  FormatContextPtr OpenFormat(const std::string& path, std::uint64_t skippedLeadingBytes = 0) const;
  int Descriptor() const { return file_.Descriptor(); }

 private:
  static int Read(void* opaque, std::uint8_t* buffer, int size);
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

  RegularFile file_;
  SourceView view_;
  std::uint64_t position_ = 0;  // in the view
  // Where a read last found the end; reset by any seek. libavformat reads on at the end once
  // per entry of a count a damaged header gives, tens of thousands of times: those reads are
  // answered without asking the system again.
  std::optional<std::uint64_t> endFoundAt_;
  CustomIoContextPtr context_;
};

}  // namespace quorvane
