#include "engine/CaptureConversion.h"

#include <cmath>
#include <limits>

#include "settings/DecibelText.h"
#include "engine/ReportingConverter.h"
#include "engine/converters/LoudnessScan.h"
#include "engine/converters/Mp3Converter.h"
#include "settings/DecimalText.h"

namespace quorvane {
namespace {

struct NormalisingGain {
  double decibels = 0;
  bool heldByPeak = false;
};

// The gain that brings a measured stream to the target, lowered so its true peak stays at the
// ceiling: no limiter runs, so nothing may pass full scale.
NormalisingGain GainToTarget(const LoudnessMeter& meter, double targetLufs, double peakMarginDb) {
  NormalisingGain gain{targetLufs - meter.IntegratedLoudness(), false};
  const double peak = meter.PeakLevel();
  const double peakDb = peak > 0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
  if (peakDb + gain.decibels > kNormalisedPeakCeilingDb - peakMarginDb) {
    gain.decibels = kNormalisedPeakCeilingDb - peakMarginDb - peakDb;
    gain.heldByPeak = true;
  }
  return gain;
}

template <typename Configured>
void ApplyTaskRange(Configured& converter, const ConversionTask& task) {
  converter.SetRange(ParseInt64(task.rangeBegin), ParseInt64(task.rangeEnd));
  converter.SetTimes(task.startTime, task.endTime);
  converter.DisableClock();
}

}  // namespace

RunAccount RunCaptureConversion(const ConversionTask& task, const CaptureOutput& output) {
  ReportingConverter<Mp3Converter> converter(task.progressReceiver);
  converter.SetMp3Output(output.mp3 != nullptr);
  if (output.mp3) converter.SetMp3Settings(*output.mp3);
  if (output.encoded) converter.SetEncodedOutput(*output.encoded);
  converter.SetEncoderInstances(output.encoderInstances);

  std::vector<double> gains;
  std::vector<std::string> gainNotes;
  if (task.loudness.targetLufs) {
    // The first pass only decodes, into the same shape the encoders will receive.
    ReportingConverter<LoudnessScan> scan(task.progressReceiver, converter.StreamRequest(), LoudnessMeter::Peak::True);
    scan.RenderSource(task.sourcePath, task.sourceReadPath);
    ApplyTaskRange(scan, task);
    scan.Run();
    if (scan.Stopped()) {
      RunAccount account = scan.Account();
      account.stopped = true;
      return account;
    }
    const std::string target = DecibelText(*task.loudness.targetLufs, 1) + " LUFS";
    const bool lossless = output.encoded ? output.encoded->encoderName == "flac" : output.mp3 == nullptr;
    const double peakMargin = lossless ? kLosslessPeakMarginDb : kLossyPeakMarginDb;
    for (const auto& meter : scan.Meters()) {
      const NormalisingGain gain = GainToTarget(*meter, *task.loudness.targetLufs, peakMargin);
      gains.push_back(gain.decibels);
      gainNotes.push_back(gain.heldByPeak ? "gain " + DecibelText(gain.decibels, 2, true) +
                                                " dB toward " + target + ", held so the true peak stays at -1 dBTP"
                                          : "normalised to " + target + ": gain " +
                                                DecibelText(gain.decibels, 2, true) + " dB");
    }
  }

  converter.SetLoudness(task.loudness, gains);
  converter.RenderSource(task.sourcePath, task.sourceReadPath);
  converter.SetOutputPath(task.destinationPath);
  converter.SetOutputs(task.outputs);
  ApplyTaskRange(converter, task);
  converter.Run();
  RunAccount account = converter.Account();
  account.stopped = converter.Stopped();
  for (const auto& note : gainNotes) account.notes.push_back(note);
  const auto& meters = converter.Meters();
  for (std::size_t stream = 0; stream < meters.size(); ++stream) {
    account.loudness.push_back(StreamLoudness{meters[stream], stream < gains.size() ? gains[stream] : 0.0});
  }
  return account;
}

}  // namespace quorvane
