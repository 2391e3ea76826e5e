#pragma once
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace quorvane {

// Collects one writer's trace lines, stamped as EncoderTrace stamps them when they are added,
// and appends them to the trace file in large appends: one system call per 64 KiB of lines
// rather than one per line. Flush appends what is held; destruction flushes too.
class BufferedEncoderTrace {
 public:
  BufferedEncoderTrace() = default;
  BufferedEncoderTrace(const BufferedEncoderTrace&) = delete;
  BufferedEncoderTrace& operator=(const BufferedEncoderTrace&) = delete;
  ~BufferedEncoderTrace();

  void Add(std::string_view text);
  // The two lines around each encoded chunk.
  void AddChunk();
  void Flush();

 private:
  std::string lines_;
  std::time_t stampedSecond_ = -1;
  std::string secondStamp_;
};

}  // namespace quorvane
