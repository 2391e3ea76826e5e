#pragma once
#include "engine/ConversionTask.h"
#include "writers/Mp3EncoderSettings.h"

namespace quorvane {

// Converts to MP3 with the task's encoder settings.
class Mp3Task : public ConversionTask {
 public:
  Mp3Task();
  std::string Name() const override { return "MP3"; }
  void Run() override;

  Mp3EncoderSettings settings;
  // LAME instances that may encode the output at once; one is the serial writer.
  unsigned encoderInstances = 1;
};

}  // namespace quorvane
