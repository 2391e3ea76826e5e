#include "engine/WmaTask.h"

#include "engine/ReportingConverter.h"
#include "engine/converters/AsfConverter.h"
#include "engine/converters/WmProfileManager.h"
#include "settings/DecimalText.h"

namespace quorvane {

void WmaTask::Run() {
  WmProfileManager profileManager;
  ReportingConverter<AsfConverter> converter(progressReceiver);
  converter.SetProfileManager(&profileManager);
  converter.RenderSource(sourcePath, sourceReadPath);
  converter.SetOutputPath(destinationPath);
  converter.SetOutputs(outputs);
  converter.SetRange(ParseInt64(rangeBegin), ParseInt64(rangeEnd));
  converter.SetTimes(startTime, endTime);
  converter.AudioOnly = audioOnly;
  // The profile fixes the encoder's rate and channels only once the graph is built, so no
  // decode-only pass can measure the same samples first.
  if (loudness.targetLufs) CTV_RAISE_KIND(ExceptionKind::AudioUnsupported, "WMA outputs can't be normalised");
  if (loudness.measure) {
    converter.MeasureLoudness(loudness.truePeak ? LoudnessMeter::Peak::True : LoudnessMeter::Peak::Sample);
  }
  converter.DisableClock();
  if (profile)
    converter.UseProfile(*profile);
  else
    converter.UseBuiltInProfile("PROFILE_AV9");
  converter.Run();
  account = converter.Account();
  account.stopped = converter.Stopped();
  if (converter.Meter()) account.loudness.push_back(StreamLoudness{converter.Meter(), 0.0});
}

}  // namespace quorvane
