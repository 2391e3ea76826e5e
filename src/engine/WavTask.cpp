/*
 * Runs the shared capture conversion with default output settings, keeping its account.
 */
#include "engine/WavTask.h"

#include "engine/CaptureConversion.h"

namespace quorvane {

void WavTask::Run() { account = RunCaptureConversion(*this, CaptureOutput{}); }

}  // namespace quorvane
