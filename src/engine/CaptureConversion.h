#pragma once
#include <string>
#include <vector>

#include "engine/ConversionTask.h"
#include "writers/EncodedFormat.h"
#include "writers/Mp3EncoderSettings.h"

namespace quorvane {

// What a capture conversion writes for each audio stream: a format encoded with FFmpeg when
// `encoded` is set, else MP3 when `mp3` is set, else WAV. MP3, FLAC and Opus are encoded by up to
// `encoderInstances` encoders at once.
struct CaptureOutput {
  const EncodedFormat* encoded = nullptr;
  const Mp3EncoderSettings* mp3 = nullptr;
  unsigned encoderInstances = 1;
};

// Runs the capture converter with a task's paths and range and tells what the run did.
RunAccount RunCaptureConversion(const ConversionTask& task, const CaptureOutput& output);

}  // namespace quorvane
