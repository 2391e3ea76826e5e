/*
 * Hands itself and its encoder settings to the capture conversion and keeps the account that
 * returns.
 */
#include "engine/Mp3Task.h"

#include "engine/CaptureConversion.h"

namespace quorvane {

Mp3Task::Mp3Task() {
  settings.TargetRate = -1;
  settings.ChannelMode = static_cast<std::int8_t>(255);
}

void Mp3Task::Run() { account = RunCaptureConversion(*this, CaptureOutput{nullptr, &settings, encoderInstances}); }

}  // namespace quorvane
