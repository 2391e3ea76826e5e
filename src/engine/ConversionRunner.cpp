/*
 * Runs one conversion from the settings to finished output files. The output format picks a task,
 * which reads the source and fills the shared outputs; its account and any exception are then kept
 * in members. Those members steer the finishing step, which tags, discards, holds back or
 * publishes the files, so they are reset at the start of each conversion. Failures of a conversion
 * are reported through a false result and lastFailure_, and a failure in the finishing step counts
 * like one in the run.
 */
#include "engine/ConversionRunner.h"

#include <iostream>

#include "media/FormatLookup.h"
#include "media/FormatTable.h"
#include "engine/EncodedTask.h"
#include "engine/FailureReason.h"
#include "engine/Mp3Task.h"
#include "engine/Mp3WholeFrames.h"
#include "engine/OutputDecodeCheck.h"
#include "engine/WavTask.h"
#include "engine/WmaTask.h"
#include "engine/converters/WmConstants.h"
#include "engine/converters/WmProfileManager.h"
#include "media/RegularFile.h"
#include "output/OutputNames.h"
#include "output/OutputPlan.h"
#include "writers/LoudnessTags.h"

namespace quorvane {

// The settings store rates and bitrates as table indexes, which are resolved to real values here.
Mp3EncoderSettings Mp3SettingsFrom(const EncoderSettings::Mp3Options& options) {
  Mp3EncoderSettings settings;
  settings.TargetRate = SampleRateFromIndex(options.SampleRate);
  settings.ChannelMode = options.Mode;
  settings.Quality = options.Quality;
  settings.MpegRow = 0;
  // CBR_VBR of 0 gives Method 1 with a single bitrate and no maximum; any other value gives Method
  // 0 with the VBR minimum as Bitrate and the VBR maximum as its upper bound.
  if (options.CBR_VBR == 0) {
    settings.Method = 1;
    settings.Bitrate = KbpsFromIndex(options.CBR);
    settings.MaxBitrate = 0;
  } else {
    settings.Method = 0;
    settings.Bitrate = KbpsFromIndex(options.VBRMin);
    settings.MaxBitrate = KbpsFromIndex(options.VBRMax);
  }
  settings.VbrQuality = options.VBRQuality;
  settings.ForcedMidSide = options.Forced != 0;
  settings.Copyright = options.BitCopyright != 0;
  settings.Original = options.BitOriginal != 0;
  settings.Private = options.BitPrivate != 0;
  settings.Crc = options.BitCRC != 0;
  return settings;
}

// The nominal bitrate comes from the MP3 section's CBR index, while the minimum and maximum come
// from the OGG section, so changing the MP3 bitrate also changes this one.
VorbisRateControl VorbisRateFrom(const EncoderSettings& settings) {
  VorbisRateControl rate;
  rate.byQuality = settings.OGG.MODE == 1;
  rate.quality = settings.OGG.QUALITY;
  rate.nominalKbps = KbpsFromIndex(settings.MP3.CBR);
  rate.minKbps = KbpsFromIndex(settings.OGG.VBRMIN);
  rate.maxKbps = KbpsFromIndex(settings.OGG.VBRMAX);
  return rate;
}

// targetLufs stays empty unless normalising is on, and its presence is what makes a capture
// conversion run a measuring pass first.
LoudnessRequest LoudnessRequestFrom(const EncoderSettings& settings) {
  LoudnessRequest request;
  request.measure = settings.LOUDNESS.GAIN != 0;
  request.truePeak = settings.LOUDNESS.TRUEPEAK != 0;
  if (settings.LOUDNESS.NORMALIZE != 0) request.targetLufs = settings.LOUDNESS.TARGET;
  return request;
}

// One file's failure doesn't stop the others from being published. The first failure is the one
// returned, and `written` receives the final paths of just those files that report themselves
// published.
std::optional<CTVException> PublishOutputs(const std::vector<std::shared_ptr<OutputFile>>& files,
                                           std::vector<std::string>& written) {
  std::optional<CTVException> failure;
  for (const auto& file : files) {
    const OutputStatus published = file->Publish();
    if (!published.Ok()) {
      if (!failure) {
        failure = CTVException(ExceptionKind::OutputFailed, published.error, published.reason, CTV_LOCATION());
      }
      continue;
    }
    if (file->Published()) written.push_back(file->FinalPath());
  }
  return failure;
}

ConversionRunner::ConversionRunner(const EncoderSettings& settings, ProgressReceiver* receiver)
    : settings_(settings), receiver_(receiver) {}

// Returns null for a code without a row and for a row without a task; ConvertInto turns that into
// a failure. Encoder instances are passed on for MP3, FLAC and Opus alone.
std::unique_ptr<ConversionTask> ConversionRunner::CreateTask(int outputFormat) const {
  const FormatRow* row = FormatRowOfCode(outputFormat);
  if (row == nullptr) return nullptr;
  switch (row->task) {
    case FormatTask::Wav:
      return std::make_unique<WavTask>();
    case FormatTask::Wma: {
      auto task = std::make_unique<WmaTask>();
      // A profile that can't be loaded leaves the task on the built-in one.
      WmProfileManager().LoadSystemProfile(settings_.WMA.SYSTEMPROFILE, WMT_VER_8_0, &task->profile);
      return task;
    }
    case FormatTask::Mp3: {
      auto task = std::make_unique<Mp3Task>();
      task->settings = Mp3SettingsFrom(settings_.MP3);
      task->encoderInstances = encoderInstances_;
      return task;
    }
    case FormatTask::OggVorbis:
      return std::make_unique<EncodedTask>(OggVorbisFormat(VorbisRateFrom(settings_)));
    case FormatTask::Flac: {
      auto task = std::make_unique<EncodedTask>(FlacFormat(settings_.FLAC.LEVEL));
      task->encoderInstances = encoderInstances_;
      return task;
    }
    case FormatTask::Opus: {
      auto task = std::make_unique<EncodedTask>(OpusFormat(settings_.OPUS.BITRATE));
      task->encoderInstances = encoderInstances_;
      return task;
    }
    case FormatTask::M4a:
      return std::make_unique<EncodedTask>(M4aFormat(settings_.M4A.BITRATE));
    case FormatTask::None:
      return nullptr;
  }
  return nullptr;
}

bool ConversionRunner::ConvertFile(const std::string& sourcePath, const std::string& destinationPath,
                                   const std::string& rangeBegin, const std::string& rangeEnd) {
  // The caller chose the destination, so it is replaced; later streams take free names.
  OutputPlan plan([](const std::string&) { return ExistingChoice::Rename; });
  PlannedOutput first{destinationPath, PathExists(destinationPath), {}};
  // The callback refers to the local plan, which stays alive until ConvertInto has returned.
  const auto outputs = std::make_shared<SourceOutputs>(std::vector<PlannedOutput>{first},
                                                       [&plan](const std::string& path) { return plan.Claim(path); });
  return ConvertInto(sourcePath, outputs, rangeBegin, rangeEnd);
}

bool ConversionRunner::ConvertInto(const std::string& sourcePath, const std::shared_ptr<SourceOutputs>& outputs,
                                   const std::string& rangeBegin, const std::string& rangeEnd) {
  // Clears what the previous conversion left, so an early return can't show old results.
  lastFailure_.reset();
  written_.clear();
  outputsHeld_ = false;
  account_ = RunAccount{};
  auto task = CreateTask(settings_.General.OutputFormat);
  if (!task) {
    lastFailure_ = CTVException(ExceptionKind::PlatformFailure, E_NOTIMPL, "no task writes this output format",
                                CTV_LOCATION());
    return false;
  }
  // The source is held open for the run: its audio, then its tags and pictures (once for all
  // its outputs) are read from that one file, whatever becomes of its name meanwhile.
  const RegularFile source = RegularFile::Open(sourcePath);
  // On Linux this path leads to the open descriptor, for example "/proc/self/fd/7", so it works
  // only while `source` lives, which covers the task and the reading of tags. If opening failed,
  // the plain path is passed on and the task meets the problem itself.
  const std::string readPath = source.IsOpen() ? "/proc/self/fd/" + std::to_string(source.Descriptor()) : sourcePath;
  task->sourcePath = sourcePath;
  task->sourceReadPath = readPath;
  task->destinationPath = outputs->Planned().empty() ? std::string() : outputs->Planned().front().path;
  task->rangeBegin = rangeBegin;
  task->rangeEnd = rangeEnd;
  task->startTime = startTime_;
  task->endTime = endTime_;
  task->progressReceiver = receiver_;
  task->outputs = outputs;
  task->loudness = LoudnessRequestFrom(settings_);
  // The more specific type is caught first, which keeps its kind, code and location; any other
  // standard exception is wrapped as a PlatformFailure with only its text.
  try {
    task->Run();
  } catch (const CTVException& failure) {
    lastFailure_ = failure;
  } catch (const std::exception& failure) {
    lastFailure_ = CTVException(ExceptionKind::PlatformFailure, E_FAIL, failure.what(), CTV_LOCATION());
  }
  // Taken after a failed run as well, and before the task is destroyed, because finishing needs to
  // know whether the run was stopped and what loudness it measured.
  account_ = task->Account();
  task.reset();
  // A track of a disc image comes with its own tags; other sources' tags are read here.
  std::optional<SourceMetadata> metadata;
  // Given metadata is used even after a failure, though FinishOutputs then writes no tags. Tags
  // that can't be read cause a warning, not a failure.
  if (given_) {
    metadata = *given_;
  } else if (!lastFailure_ && FormatTakesTags(settings_.General.OutputFormat) && source.IsOpen()) {
    metadata = ReadSourceMetadata({sourcePath, readPath});
    if (!metadata->tags) account_.warnings.push_back("its tags could not be read, so the output has none");
  }
  // Finishing can itself set lastFailure_, so the result is worked out only afterwards.
  FinishOutputs(metadata, *outputs);
  return !lastFailure_;
}

// What a failed run wrote is kept only when a player can use it to its end: a container left
// without its index, a last frame cut short or a file without a sample is removed, and the
// reason says so.
void ConversionRunner::DiscardBrokenOutputs(const std::vector<std::shared_ptr<OutputFile>>& files) {
  // Needs lastFailure_ to be set, since the new failure is built from it. Files that would replace
  // an existing one are skipped, as FinishOutputs discards them anyway after a failed run.
  std::string removed;
  for (const auto& file : files) {
    if (file->Replaces()) continue;
    // An MP3 cut off mid-frame keeps the frames before the cut.
    if (settings_.General.OutputFormat == FormatCode::Mp3) CutAfterLastWholeMp3Frame(file->DescriptorPath());
    if (const auto why = WhyOutputDoesNotDecodeWhole(file->DescriptorPath(), settings_.General.OutputFormat)) {
      file->Discard();
      removed = *why;
    }
  }
  if (removed.empty()) return;
  // The kind and code stay those of the original failure; only the message grows. With several
  // files removed, it names the reason of the last one.
  lastFailure_ = CTVException(lastFailure_->kind, lastFailure_->code,
                              FailureReason(*lastFailure_) + "; the part written was removed, since " + removed,
                              lastFailure_->location);
}

// Files and measurements are matched by position, so both must be in stream order; the loop ends
// with the shorter list. It returns false at the first file that can't be tagged, and the caller
// then discards them all.
bool ConversionRunner::TagLoudness(const std::vector<std::shared_ptr<OutputFile>>& files, const MetadataLog& log) {
  if (settings_.LOUDNESS.GAIN == 0) return true;
  const auto& measured = account_.loudness;
  for (std::size_t index = 0; index < files.size() && index < measured.size(); ++index) {
    const LoudnessMeter& meter = *measured[index].meter;
    const LoudnessTagValues values{meter.IntegratedLoudness(), meter.PeakLevel(), std::nullopt, std::nullopt};
    if (!WriteLoudnessTags(files[index]->DescriptorPath(), settings_.General.OutputFormat, values, log)) {
      lastFailure_ = CTVException(ExceptionKind::OutputFailed, E_FAIL,
                                  "writing the loudness tags into \"" + files[index]->FinalPath() + "\" failed",
                                  CTV_LOCATION());
      return false;
    }
  }
  return true;
}

// The order matters: tags are written through the descriptor path while the files are still
// unpublished, broken parts are removed next, and final names are taken last. A failed tag write
// therefore leaves no output behind under its final name.
void ConversionRunner::FinishOutputs(const std::optional<SourceMetadata>& metadata, SourceOutputs& outputs) {
  const auto& files = outputs.Opened();
  // A stopped run isn't a failure, but it is incomplete: its new files are still tagged and
  // published, while files that would replace something are not.
  const bool complete = !lastFailure_ && !account_.stopped;
  // Nothing of a source without a single decoded sample is kept: an empty file is no output.
  if (lastFailure_ && lastFailure_->kind == ExceptionKind::NothingDecoded) {
    for (const auto& file : files) file->Discard();
    return;
  }
  bool keptReplaced = false;
  // Tags go in before any output takes its name; a file whose tags could not be written is
  // not trusted, and neither are the other outputs of that run.
  if (!lastFailure_) {
    const MetadataLog log =
        metadataLog_ ? metadataLog_ : [](const std::string& message) { std::cout << message << std::flush; };
    for (const auto& file : files) {
      // This file is discarded further down, so tagging it would be wasted work.
      if (!complete && file->Replaces()) continue;
      if (metadata && !TransferMetadataInto(*metadata, file->DescriptorPath(), settings_.General.OutputFormat, log)) {
        lastFailure_ = CTVException(ExceptionKind::OutputFailed, E_FAIL,
                                    "writing the tags into \"" + file->FinalPath() + "\" failed", CTV_LOCATION());
        for (const auto& each : files) each->Discard();
        return;
      }
    }
    if (!TagLoudness(files, log)) {
      for (const auto& each : files) each->Discard();
      return;
    }
  }
  // Failures in tagging have already returned, so a failure seen here comes from the run itself.
  if (lastFailure_) DiscardBrokenOutputs(files);
  // Held files are complete and tagged but not yet published; outputsHeld_ tells the caller that
  // publishing is still to be done. Incomplete runs are never held.
  if (complete && holdComplete_) {
    outputsHeld_ = true;
    return;
  }
  std::vector<std::shared_ptr<OutputFile>> publishing;
  for (const auto& file : files) {
    if (file->Discarded()) continue;
    // An incomplete result must not overwrite a finished file, so the new one is dropped and the
    // existing one stays.
    if (!complete && file->Replaces()) {
      file->Discard();
      keptReplaced = true;
      continue;
    }
    publishing.push_back(file);
  }
  const auto failure = PublishOutputs(publishing, written_);
  // An earlier failure of the run takes precedence over one from publishing.
  if (failure && !lastFailure_) lastFailure_ = failure;
  // Reached without a failure only when the run was stopped; the conversion then counts as failed,
  // because the requested file wasn't replaced.
  if (keptReplaced && !lastFailure_) {
    lastFailure_ = CTVException(ExceptionKind::OutputStopped, E_ABORT,
                                "stopped before the end; the existing file was kept as it was", CTV_LOCATION());
  }
}

}  // namespace quorvane
