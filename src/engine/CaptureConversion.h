#pragma once
#include "engine/ConversionTask.h"
#include "writers/Mp3EncoderSettings.h"

namespace quorvane {

// Runs the WAV/MP3 converter with a task's paths and range: MP3 output with the given
// settings, WAV output without. Returns true when the receiver stopped the run early.
bool RunCaptureConversion(const ConversionTask& task, const Mp3EncoderSettings* mp3Settings);

}  // namespace quorvane
