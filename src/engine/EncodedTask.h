#pragma once
#include "engine/ConversionTask.h"
#include "writers/EncodedFormat.h"

namespace quorvane {

// Converts to a format encoded with FFmpeg (Ogg Vorbis, FLAC, Opus, M4A): every audio stream
// to a file of its own, as the MP3 and WAV tasks do.
class EncodedTask : public ConversionTask {
 public:
  explicit EncodedTask(EncodedFormat format) : format_(std::move(format)) {}
  std::string Name() const override { return format_.displayName; }
  void Run() override;

  // Encoders that may encode the output at once, where the format allows; one is the serial writer.
  unsigned encoderInstances = 1;

 private:
  EncodedFormat format_;
};

}  // namespace quorvane
