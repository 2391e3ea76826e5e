/*
 * Stamps trace lines as they are added and holds them in memory until 64 KiB have gathered, a
 * caller flushes or the object is destroyed. The append itself is left to AppendEncoderTraceLines.
 */
#include "writers/BufferedEncoderTrace.h"

#include <chrono>

#include "writers/EncoderTrace.h"

namespace quorvane {
namespace {

constexpr std::size_t kAppendBytes = 64 * 1024;

}  // namespace

BufferedEncoderTrace::~BufferedEncoderTrace() { Flush(); }

void BufferedEncoderTrace::Add(std::string_view text) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t second = system_clock::to_time_t(now);
  // Local time is worked out once a second; within it only the milliseconds change.
  if (second != stampedSecond_) {
    secondStamp_ = TraceSecondStamp(second);
    stampedSecond_ = second;
  }
  // The stamp goes straight into the buffer, ahead of its text.
  AppendTraceStamp(lines_, secondStamp_,
                   static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000));
  lines_.append(text);
  lines_.push_back('\n');
  if (lines_.size() >= kAppendBytes) Flush();
}

void BufferedEncoderTrace::AddChunk() {
  Add("**********begin*************************");
  // Add ends the line with its own newline, so this one leaves a blank line between chunks.
  Add("**********end*********\n");
}

void BufferedEncoderTrace::Flush() {
  AppendEncoderTraceLines(lines_);
  lines_.clear();
}

}  // namespace quorvane
