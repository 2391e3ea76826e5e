/*
 * Runs the shared capture conversion with an FFmpeg format and keeps its account.
 */
#include "engine/EncodedTask.h"

#include "engine/CaptureConversion.h"

namespace quorvane {

void EncodedTask::Run() { account = RunCaptureConversion(*this, CaptureOutput{&format_, nullptr, encoderInstances}); }

}  // namespace quorvane
