#include "engine/ConversionRunner.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/BatchNaming.h"
#include "engine/Mp3Task.h"
#include "engine/WavTask.h"
#include "engine/WmaTask.h"
#include "engine/converters/WmConstants.h"
#include "engine/converters/WmProfileManager.h"

namespace quorvane {
namespace fs = std::filesystem;
namespace {

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

// A free hidden name beside the destination that keeps its extension, which the writers'
// stream numbering and the tag transfer go by.
std::string TemporaryBeside(const std::string& destination) {
  const fs::path path(destination);
  for (int attempt = 0;; ++attempt) {
    const fs::path candidate = path.parent_path() / ("." + path.stem().string() + ".converting-" +
                                                     std::to_string(getpid()) + "-" + std::to_string(attempt) +
                                                     path.extension().string());
    if (!PathExists(candidate.string())) return candidate.string();
  }
}

// The name of the n-th stream's output, as the converters number them: "name(n).ext".
std::string StreamOutput(const std::string& path, int stream) {
  const fs::path p(path);
  return (p.parent_path() / (p.stem().string() + "(" + std::to_string(stream) + ")" + p.extension().string()))
      .string();
}

// Every output of a run made under a temporary name: the first stream's and the numbered ones.
std::vector<std::string> OutputsOf(const std::string& temporary) {
  std::vector<std::string> outputs{temporary};
  for (int stream = 2; PathExists(StreamOutput(temporary, stream)); ++stream)
    outputs.push_back(StreamOutput(temporary, stream));
  return outputs;
}

void RemoveOutputs(const std::string& temporary) {
  std::error_code ignored;
  for (const auto& output : OutputsOf(temporary)) fs::remove(output, ignored);
}

// Moves every output of the run over its final name; the reason when a move failed.
std::string MoveOutputs(const std::string& temporary, const std::string& destination) {
  const auto outputs = OutputsOf(temporary);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string target = i == 0 ? destination : StreamOutput(destination, static_cast<int>(i) + 1);
    std::error_code error;
    fs::rename(outputs[i], target, error);
    if (error) return error.message();
  }
  return {};
}

}  // namespace

Mp3EncoderSettings Mp3SettingsFrom(const EncoderSettings::Mp3Options& options) {
  Mp3EncoderSettings settings;
  settings.TargetRate = SampleRateFromIndex(options.SampleRate);
  settings.ChannelMode = options.Mode;
  settings.Quality = options.Quality;
  settings.MpegRow = 0;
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

ConversionRunner::ConversionRunner(const EncoderSettings& settings, ProgressReceiver* receiver)
    : settings_(settings), receiver_(receiver) {}

std::unique_ptr<ConversionTask> ConversionRunner::CreateTask(int outputFormat) const {
  switch (outputFormat) {
    case 0:
      return std::make_unique<WavTask>();
    case 1: {
      auto task = std::make_unique<WmaTask>();
      // A profile that can't be loaded leaves the task on the built-in one.
      WmProfileManager().LoadSystemProfile(settings_.WMA.SYSTEMPROFILE, WMT_VER_8_0, &task->profile);
      return task;
    }
    case 2: {
      auto task = std::make_unique<Mp3Task>();
      task->settings = Mp3SettingsFrom(settings_.MP3);
      return task;
    }
    default:
      return nullptr;
  }
}

bool ConversionRunner::ConvertFile(const std::string& sourcePath, const std::string& destinationPath,
                                   const std::string& rangeBegin, const std::string& rangeEnd) {
  lastFailure_.reset();
  auto task = CreateTask(settings_.General.OutputFormat);
  if (!task) {
    lastFailure_ = CTVException(ExceptionKind::PlatformFailure, E_NOTIMPL, "no task writes this output format",
                                CTV_LOCATION());
    return false;
  }
  // A file that exists already (the source itself, or an output being overwritten) is
  // replaced only by a finished output: the new one is made beside it and moved over it at
  // the end, so a failed run leaves it as it was. A stopped run never replaces its source.
  const bool replacesExisting = PathExists(destinationPath);
  const bool replacesSource = replacesExisting && IsSameFile(sourcePath, destinationPath);
  const std::string outputPath = replacesExisting ? TemporaryBeside(destinationPath) : destinationPath;
  task->sourcePath = sourcePath;
  task->destinationPath = outputPath;
  task->rangeBegin = rangeBegin;
  task->rangeEnd = rangeEnd;
  task->progressReceiver = receiver_;
  try {
    task->Run();
  } catch (const CTVException& failure) {
    lastFailure_ = failure;
  } catch (const std::exception& failure) {
    lastFailure_ = CTVException(ExceptionKind::PlatformFailure, E_FAIL, failure.what(), CTV_LOCATION());
  }
  if (!lastFailure_ && replacesSource && task->Stopped())
    lastFailure_ = CTVException(ExceptionKind::PlatformFailure, E_ABORT, "stopped before the end", CTV_LOCATION());
  if (lastFailure_) {
    if (replacesExisting) RemoveOutputs(outputPath);
    return false;
  }
  if (metadataLog_)
    TransferMetadata(sourcePath, outputPath, metadataLog_);
  else
    TransferMetadata(sourcePath, outputPath);
  if (replacesExisting) {
    if (const std::string problem = MoveOutputs(outputPath, destinationPath); !problem.empty()) {
      lastFailure_ = CTVException(ExceptionKind::PlatformFailure, E_FAIL, problem, CTV_LOCATION());
      RemoveOutputs(outputPath);
      return false;
    }
  }
  return true;
}

}  // namespace quorvane
