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
  converter.DisableClock();
  if (profile)
    converter.UseProfile(*profile);
  else
    converter.UseBuiltInProfile("PROFILE_AV9");
  converter.Run();
  account = converter.Account();
  account.stopped = converter.Stopped();
}

}  // namespace quorvane
