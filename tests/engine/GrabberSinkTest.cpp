#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/converters/GrabberSink.h"

namespace quorvane {
namespace {

// Fails its Write or its Close as told, giving the reason it is told (none when empty).
class FailingWriter : public AudioFileWriter {
 public:
  FailingWriter(WriterStatus write, WriterStatus close, const std::string& reason)
      : write_(write), close_(close), reason_(reason) {}
  WriterStatus Write(const std::uint8_t*, std::uint32_t) override { return Report(write_); }
  WriterStatus Close() override { return Report(close_); }

 private:
  WriterStatus Report(WriterStatus status) {
    if (Failed(status)) NoteProblem(reason_);
    return status;
  }

  WriterStatus write_;
  WriterStatus close_;
  std::string reason_;
};

// A writer's failure reaches the converter as a failure in words: the writer's own reason,
// or the status's words when it has none; never as the status's number.
TEST(GrabberSink, KeepsTheFirstWriterFailureInWords) {
  struct Case {
    const char* name;
    WriterStatus write;
    WriterStatus close;
    const char* reason;
    HRESULT delivered;
    const char* problem;
  } cases[] = {
      {"WriteWithItsReason", WriterStatus::WriteFailed, WriterStatus::WriteFailed,
       "cannot write \"x.wav\": No space left on device", E_FAIL, "cannot write \"x.wav\": No space left on device"},
      {"EncodeWithoutAReason", WriterStatus::EncodeFailed, WriterStatus::EncodeFailed, "", E_FAIL,
       "encoding the audio failed"},
      {"CloseWithoutAReason", WriterStatus::Ok, WriterStatus::FlushFailed, "", S_OK,
       "the encoder could not finish the audio"},
      {"NoFailure", WriterStatus::Ok, WriterStatus::Ok, "", S_OK, ""},
  };
  for (const auto& c : cases) {
    const auto failure = std::make_shared<WriterFailure>();
    {
      GrabberSink sink(std::make_unique<FailingWriter>(c.write, c.close, c.reason), AudioRequest{}, failure);
      const std::uint8_t pcm[4] = {};
      EXPECT_EQ(sink.BufferCB(0.0, pcm, sizeof pcm), c.delivered) << c.name;
    }
    EXPECT_EQ(failure->Occurred(), *c.problem != '\0') << c.name;
    EXPECT_EQ(failure->Problem(), c.problem) << c.name;
  }
}

}  // namespace
}  // namespace quorvane
