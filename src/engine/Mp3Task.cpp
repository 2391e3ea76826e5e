#include "engine/Mp3Task.h"

#include "engine/ReportingConverter.h"
#include "engine/converters/Mp3Converter.h"
#include "settings/DecimalText.h"

namespace quorvane {

Mp3Task::Mp3Task() {
  settings.TargetRate = -1;
  settings.ChannelMode = static_cast<std::int8_t>(255);
}

void Mp3Task::Run() {
  ReportingConverter<Mp3Converter> converter(progressReceiver);
  converter.SetMp3Output(true);
  converter.SetMp3Settings(settings);
  converter.RenderSource(sourcePath);
  converter.SetOutputPath(destinationPath);
  converter.SetRange(ParseInt64(rangeBegin), ParseInt64(rangeEnd));
  converter.DisableClock();
  converter.Run();
  stopped = converter.Stopped();
}

}  // namespace quorvane
