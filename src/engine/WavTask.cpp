#include "engine/WavTask.h"

#include "engine/ReportingConverter.h"
#include "engine/converters/Mp3Converter.h"
#include "settings/DecimalText.h"

namespace quorvane {

void WavTask::Run() {
  ReportingConverter<Mp3Converter> converter(progressReceiver);
  converter.SetMp3Output(false);
  converter.RenderSource(sourcePath);
  converter.SetOutputPath(destinationPath);
  converter.SetRange(ParseInt64(rangeBegin), ParseInt64(rangeEnd));
  converter.DisableClock();
  converter.Run();
  stopped = converter.Stopped();
}

}  // namespace quorvane
