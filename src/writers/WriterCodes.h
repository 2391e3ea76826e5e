#pragma once
#include <cstdint>

namespace quorvane {

// Keyed writer parameters: the high 16 bits give the kind (1 text, 2 number, 3 block).
namespace WriterParam {
constexpr std::uint32_t ParamOutputFileName = 0x10001u;
// How many PCM bytes the writer is likely to receive; -1 when nobody knows.
constexpr std::uint32_t ParamExpectedDataBytes = 0x20001u;
constexpr std::uint32_t ParamId3v1Tag = 0x30001u;
constexpr std::uint32_t ParamMp3Settings = 0x30002u;
}  // namespace WriterParam

// How a writer's call ended. A type of its own, not a number: a writer's failure is never
// mistaken for a platform result or an engine error, and never reaches the user as a code.
enum class WriterStatus {
  Ok,
  CreateFailed,
  WriteFailed,
  SeekFailed,
  CloseFailed,
  FormatNotAccepted,
  // An encoder's failures.
  EncoderInitFailed,
  NoOutputBuffer,
  EncodeFailed,
  FlushFailed,
};

inline bool Failed(WriterStatus status) { return status != WriterStatus::Ok; }

// The status in plain words, for a failure whose writer knows no better reason.
const char* WriterStatusText(WriterStatus status);

}  // namespace quorvane
