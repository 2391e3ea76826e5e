#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/CTVException.h"
#include "engine/ConversionTask.h"
#include "settings/EncoderSettings.h"
#include "writers/MetadataTransfer.h"
#include "writers/Mp3EncoderSettings.h"

namespace quorvane {

// Turns one source into one output in the settings' current output format, then carries
// the source's tags over. One runner serves one batch on one thread.
class ConversionRunner {
 public:
  explicit ConversionRunner(const EncoderSettings& settings, ProgressReceiver* receiver = nullptr);

  // Range texts in ten-thousandths of the duration, "-1" for an open end. False when the
  // task failed or when no task exists for the output format.
  bool ConvertFile(const std::string& sourcePath, const std::string& destinationPath, const std::string& rangeBegin,
                   const std::string& rangeEnd);

  // Why the last ConvertFile that returned false failed; empty after a success.
  const std::optional<CTVException>& LastFailure() const { return lastFailure_; }

  // Where the tag transfer's diagnostics go; the standard output when never set.
  void SetMetadataLog(MetadataLog log) { metadataLog_ = std::move(log); }

  // The task for an output format, filled from the settings; empty for formats no task writes.
  std::unique_ptr<ConversionTask> CreateTask(int outputFormat) const;

 private:
  const EncoderSettings& settings_;
  ProgressReceiver* receiver_;
  MetadataLog metadataLog_;
  std::optional<CTVException> lastFailure_;
};

// The MP3 task's encoder block for the stored options.
Mp3EncoderSettings Mp3SettingsFrom(const EncoderSettings::Mp3Options& options);

}  // namespace quorvane
