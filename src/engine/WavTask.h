#pragma once
#include "engine/ConversionTask.h"

namespace quorvane {

// Converts to WAV: every audio stream's PCM as the source delivers it.
class WavTask : public ConversionTask {
 public:
  std::string Name() const override { return "WAV"; }
  void Run() override;
};

}  // namespace quorvane
