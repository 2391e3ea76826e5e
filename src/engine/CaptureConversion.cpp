#include "engine/CaptureConversion.h"

#include "engine/ReportingConverter.h"
#include "engine/converters/Mp3Converter.h"
#include "settings/DecimalText.h"

namespace quorvane {

bool RunCaptureConversion(const ConversionTask& task, const Mp3EncoderSettings* mp3Settings, unsigned encoderInstances,
                          std::vector<std::string>& notes) {
  ReportingConverter<Mp3Converter> converter(task.progressReceiver);
  converter.SetMp3Output(mp3Settings != nullptr);
  if (mp3Settings) converter.SetMp3Settings(*mp3Settings);
  converter.SetEncoderInstances(encoderInstances);
  converter.RenderSource(task.sourcePath);
  converter.SetOutputPath(task.destinationPath);
  converter.SetOutputs(task.outputs);
  converter.SetRange(ParseInt64(task.rangeBegin), ParseInt64(task.rangeEnd));
  converter.SetTimes(task.startTime, task.endTime);
  converter.DisableClock();
  converter.Run();
  notes = converter.Notes();
  return converter.Stopped();
}

}  // namespace quorvane
