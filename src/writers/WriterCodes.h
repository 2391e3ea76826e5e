#pragma once
#include <cstdint>

namespace quorvane {

// Keyed writer parameters: the high 16 bits give the kind (1 text, 2 number, 3 block).
namespace WriterParam {
constexpr std::uint32_t ParamOutputFileName = 0x10001u;
constexpr std::uint32_t ParamId3v1Tag = 0x30001u;
constexpr std::uint32_t ParamMp3Settings = 0x30002u;
}  // namespace WriterParam

// Writer results; negative means failure.
namespace WriterResult {
constexpr std::int32_t Ok = 0;
constexpr std::int32_t CreateFailed = static_cast<std::int32_t>(0x80000001u);
constexpr std::int32_t WriteFailed = static_cast<std::int32_t>(0x80000002u);
constexpr std::int32_t SeekFailed = static_cast<std::int32_t>(0x80000003u);
constexpr std::int32_t CloseFailed = static_cast<std::int32_t>(0x80000004u);
constexpr std::int32_t FormatNotAccepted = static_cast<std::int32_t>(0x80000006u);
// The MP3 encoder's failures.
constexpr std::int32_t EncoderInitFailed = static_cast<std::int32_t>(0x80000007u);
constexpr std::int32_t NoOutputBuffer = static_cast<std::int32_t>(0x80000008u);
constexpr std::int32_t EncodeFailed = static_cast<std::int32_t>(0x80000009u);
constexpr std::int32_t FlushFailed = static_cast<std::int32_t>(0x8000000Au);
}  // namespace WriterResult

}  // namespace quorvane
