#pragma once
#include <cstdint>

#include "media/FFmpegHandles.h"
#include "media/FlacPictureMask.h"
#include "media/RegularFile.h"

namespace quorvane {

// An I/O context that libavformat reads a regular file through, by the file's own descriptor,
// so no protocol is ever opened for it. A FLAC stream's picture blocks read as padding: our
// own walk reads the pictures, and libavformat would keep every one of them whole.
class FileInput {
 public:
  explicit FileInput(RegularFile file);
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;

  // Null when FFmpeg could not allocate it.
  AVIOContext* Context() const { return context_.get(); }
  int Descriptor() const { return file_.Descriptor(); }

 private:
  static int Read(void* opaque, std::uint8_t* buffer, int size);
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

  RegularFile file_;
  FlacPictureMask mask_;
  CustomIoContextPtr context_;
};

}  // namespace quorvane
