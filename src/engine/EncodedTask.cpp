#include "engine/EncodedTask.h"

#include "engine/CaptureConversion.h"

namespace quorvane {

void EncodedTask::Run() { stopped = RunCaptureConversion(*this, CaptureOutput{&format_}, notes); }

}  // namespace quorvane
