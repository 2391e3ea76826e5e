#pragma once
#include <cstdint>
#include <string>

namespace quorvane {

// A regular file opened for reading. Opening never blocks and never reads: the descriptor is
// opened without waiting (a FIFO without a writer would wait forever), and what fstat says
// about that very descriptor decides, so a FIFO, device, folder or socket is refused before
// anything is read and no other file can be swapped in between the check and the read.
class RegularFile {
 public:
  // Follows symbolic links. On failure the file is not open and Failure() tells why.
  static RegularFile Open(const std::string& path);

  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  bool IsOpen() const { return descriptor_ >= 0; }
  int Descriptor() const { return descriptor_; }
  // The size when it was opened.
  std::int64_t Size() const { return size_; }
  // The errno of a failed open; 0 when the file opened or is no regular file.
  int Error() const { return error_; }
  // The system's text for the error ("No such file or directory"), or "it is not a regular
  // file (a FIFO)" and the like.
  const std::string& Failure() const { return failure_; }

  // Reads the whole file when it holds at most maxBytes; false (with Failure() set) otherwise.
  bool ReadAll(std::size_t maxBytes, std::string& text);

 private:
  RegularFile() = default;
  void Close();

  int descriptor_ = -1;
  std::int64_t size_ = 0;
  int error_ = 0;
  std::string failure_;
};

}  // namespace quorvane
