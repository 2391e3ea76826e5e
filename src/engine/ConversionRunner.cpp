#include "engine/ConversionRunner.h"

#include <unistd.h>

#include <filesystem>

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
  return fs::exists(b, error) && fs::equivalent(a, b, error);
}

// A name beside the destination, for an output that must not replace its source until done.
std::string TemporaryBeside(const std::string& destination) {
  const fs::path path(destination);
  for (int attempt = 0;; ++attempt) {
    const fs::path candidate = path.parent_path() / ("." + path.stem().string() + ".converting-" +
                                                     std::to_string(getpid()) + "-" + std::to_string(attempt) +
                                                     path.extension().string());
    std::error_code error;
    if (!fs::exists(fs::symlink_status(candidate, error))) return candidate.string();
  }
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
  // An output that would replace its own source is made beside it and moved over it only
  // once complete, so a failed or stopped run leaves the source as it was.
  const bool replacesSource = IsSameFile(sourcePath, destinationPath);
  const std::string outputPath = replacesSource ? TemporaryBeside(destinationPath) : destinationPath;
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
  if (lastFailure_) {
    std::error_code ignored;
    if (replacesSource) fs::remove(outputPath, ignored);
    return false;
  }
  std::error_code error;
  if (replacesSource && task->Stopped()) {
    fs::remove(outputPath, error);
    lastFailure_ = CTVException(ExceptionKind::PlatformFailure, E_ABORT, "stopped before the end", CTV_LOCATION());
    return false;
  }
  if (metadataLog_)
    TransferMetadata(sourcePath, outputPath, metadataLog_);
  else
    TransferMetadata(sourcePath, outputPath);
  if (replacesSource) {
    fs::rename(outputPath, destinationPath, error);
    if (error) {
      lastFailure_ = CTVException(ExceptionKind::PlatformFailure, E_FAIL, error.message(), CTV_LOCATION());
      fs::remove(outputPath, error);
      return false;
    }
  }
  return true;
}

}  // namespace quorvane
