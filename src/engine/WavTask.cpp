#include "engine/WavTask.h"

#include "engine/CaptureConversion.h"

namespace quorvane {

void WavTask::Run() { stopped = RunCaptureConversion(*this, CaptureOutput{}, notes); }

}  // namespace quorvane
