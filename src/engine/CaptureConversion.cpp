#include "engine/CaptureConversion.h"

#include "engine/ReportingConverter.h"
#include "engine/converters/Mp3Converter.h"
#include "settings/DecimalText.h"

namespace quorvane {

RunAccount RunCaptureConversion(const ConversionTask& task, const CaptureOutput& output) {
  ReportingConverter<Mp3Converter> converter(task.progressReceiver);
  converter.SetMp3Output(output.mp3 != nullptr);
  if (output.mp3) converter.SetMp3Settings(*output.mp3);
  if (output.encoded) converter.SetEncodedOutput(*output.encoded);
  converter.SetEncoderInstances(output.encoderInstances);
  converter.RenderSource(task.sourcePath, task.sourceReadPath);
  converter.SetOutputPath(task.destinationPath);
  converter.SetOutputs(task.outputs);
  converter.SetRange(ParseInt64(task.rangeBegin), ParseInt64(task.rangeEnd));
  converter.SetTimes(task.startTime, task.endTime);
  converter.DisableClock();
  converter.Run();
  RunAccount account = converter.Account();
  account.stopped = converter.Stopped();
  return account;
}

}  // namespace quorvane
