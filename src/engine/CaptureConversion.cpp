#include "engine/CaptureConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "settings/DecibelText.h"
#include "engine/LoudnessScanInPieces.h"
#include "engine/ReportingConverter.h"
#include "engine/converters/LoudnessScan.h"
#include "engine/converters/Mp3Converter.h"
#include "settings/DecimalText.h"

namespace quorvane {
namespace {

// The audio streams converted in one run over a source: each has its decoder, encoder and
// queues open for the run, about 7 MiB for FLAC (the most of any output), so a source of
// hundreds of streams took gigabytes at once. The groups' threads leave freed memory in
// different allocator arenas, so what groups of eight keep (140 MiB for 300 FLAC streams)
// varies less than with larger groups (16: 170 to 210 MiB), for 10 % more time.
constexpr int kStreamsAtOnce = 8;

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

PiecewiseScan ScanWhole(const ConversionTask& task, const AudioRequest& request) {
  ReportingConverter<LoudnessScan> scan(task.progressReceiver, request, LoudnessMeter::Peak::True);
  scan.RenderSource(task.sourcePath, task.sourceReadPath);
  ApplyTaskRange(scan, task);
  scan.Run();
  return PiecewiseScan{scan.Meters(), scan.Stopped(), scan.Account()};
}

void Configure(Mp3Converter& converter, const CaptureOutput& output) {
  converter.SetMp3Output(output.mp3 != nullptr);
  if (output.mp3) converter.SetMp3Settings(*output.mp3);
  if (output.encoded) converter.SetEncodedOutput(*output.encoded);
  converter.SetEncoderInstances(output.encoderInstances);
}

void AddOnce(std::vector<std::string>& texts, const std::vector<std::string>& more) {
  for (const auto& text : more) {
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
  }
}

// One group's run into the account of the whole source: its notes and warnings once each, how
// far it got (the last group's run tells, as each runs over the whole range).
void AddGroupAccount(RunAccount& account, const RunAccount& group) {
  AddOnce(account.notes, group.notes);
  AddOnce(account.warnings, group.warnings);
  account.reached = group.reached;
  account.length = group.length;
}

}  // namespace

RunAccount RunCaptureConversion(const ConversionTask& task, const CaptureOutput& output) {
  Mp3Converter shape;
  Configure(shape, output);

  std::vector<double> gains;
  std::vector<std::string> gainNotes;
  if (task.loudness.targetLufs) {
    // The first pass only decodes, into the same shape the encoders will receive.
    std::optional<PiecewiseScan> scan = ScanInPieces(task, shape.StreamRequest(), output.encoderInstances);
    if (!scan) scan = ScanWhole(task, shape.StreamRequest());
    if (scan->stopped) {
      RunAccount account = scan->account;
      account.stopped = true;
      return account;
    }
    const std::string target = DecibelText(*task.loudness.targetLufs, 1) + " LUFS";
    const bool lossless = output.encoded ? output.encoded->encoderName == "flac" : output.mp3 == nullptr;
    const double peakMargin = lossless ? kLosslessPeakMarginDb : kLossyPeakMarginDb;
    for (const auto& meter : scan->meters) {
      const NormalisingGain gain = GainToTarget(*meter, *task.loudness.targetLufs, peakMargin);
      gains.push_back(gain.decibels);
      gainNotes.push_back(gain.heldByPeak ? "gain " + DecibelText(gain.decibels, 2, true) +
                                                " dB toward " + target + ", held so the true peak stays at -1 dBTP"
                                          : "normalised to " + target + ": gain " +
                                                DecibelText(gain.decibels, 2, true) + " dB");
    }
  }

  // The streams are converted a group at a time, each group in a run of its own over the
  // source, so the encoders open at once stay bounded whatever the stream count.
  RunAccount account;
  std::vector<std::shared_ptr<LoudnessMeter>> meters;
  // A group whose streams decode to nothing fails the file only when every group does, as one
  // run over all streams would.
  std::optional<CTVException> nothingDecoded;
  bool anyDecoded = false;
  for (int group = 0;; ++group) {
    ReportingConverter<Mp3Converter> converter(task.progressReceiver);
    Configure(converter, output);
    converter.SetLoudness(task.loudness, gains);
    converter.RenderSource(task.sourcePath, task.sourceReadPath);
    const int streams = converter.AudioStreamCount();
    const int groups = (streams + kStreamsAtOnce - 1) / kStreamsAtOnce;
    converter.SetStreamGroup(1 + group * kStreamsAtOnce, kStreamsAtOnce);
    converter.ReportAsPart(group, groups);
    converter.SetOutputPath(task.destinationPath);
    converter.SetOutputs(task.outputs);
    ApplyTaskRange(converter, task);
    try {
      converter.Run();
      anyDecoded = true;
    } catch (const CTVException& failure) {
      if (failure.kind != ExceptionKind::NothingDecoded) throw;
      nothingDecoded = failure;
    }
    AddGroupAccount(account, converter.Account());
    account.stopped = converter.Stopped();
    meters.insert(meters.end(), converter.Meters().begin(), converter.Meters().end());
    if (account.stopped || group + 1 >= groups) break;
  }
  if (!anyDecoded && nothingDecoded) throw *nothingDecoded;
  for (const auto& note : gainNotes) account.notes.push_back(note);
  for (std::size_t stream = 0; stream < meters.size(); ++stream) {
    account.loudness.push_back(StreamLoudness{meters[stream], stream < gains.size() ? gains[stream] : 0.0});
  }
  return account;
}

}  // namespace quorvane
