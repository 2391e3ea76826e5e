#pragma once
#include "engine/ConversionTask.h"
#include "writers/Mp3EncoderSettings.h"

namespace quorvane {

// Runs the WAV/MP3 converter with a task's paths and range: MP3 output with the given
// settings, WAV output without; each MP3 output encoded by up to `encoderInstances` LAME
// instances at once. Returns true when the receiver stopped the run early; `notes` receives
// the converter's notes.
bool RunCaptureConversion(const ConversionTask& task, const Mp3EncoderSettings* mp3Settings, unsigned encoderInstances,
                          std::vector<std::string>& notes);

}  // namespace quorvane
