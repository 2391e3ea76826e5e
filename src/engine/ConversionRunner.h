#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CTVException.h"
#include "engine/ConversionTask.h"
#include "output/SourceOutputs.h"
#include "settings/EncoderSettings.h"
#include "writers/EncodedFormat.h"
#include "writers/MetadataTransfer.h"
#include "writers/Mp3EncoderSettings.h"

namespace quorvane {

// Turns one source into its outputs in the settings' current output format and carries the
// source's tags over. Every output is written under a temporary name, tagged, and only then
// given its name. An output that replaces a file does so only when it is complete: a failed
// or stopped run leaves that file as it was. A new output of a failed or stopped run keeps
// what was converted, as a valid, shorter file. One runner serves one thread.
class ConversionRunner {
 public:
  explicit ConversionRunner(const EncoderSettings& settings, ProgressReceiver* receiver = nullptr);
  // The runner keeps a reference to its settings, so they must outlive it.
  ConversionRunner(EncoderSettings&& settings, ProgressReceiver* receiver = nullptr) = delete;

  // Range texts in ten-thousandths of the duration, "-1" for an open end. False when the
  // task failed or when no task exists for the output format. The destination is replaced
  // when it exists; the outputs of later audio streams never replace anything.
  bool ConvertFile(const std::string& sourcePath, const std::string& destinationPath, const std::string& rangeBegin,
                   const std::string& rangeEnd);
  // The same into outputs whose names a batch has settled.
  bool ConvertInto(const std::string& sourcePath, const std::shared_ptr<SourceOutputs>& outputs,
                   const std::string& rangeBegin, const std::string& rangeEnd);

  // Why the last conversion that returned false failed; empty after a success.
  const std::optional<CTVException>& LastFailure() const { return lastFailure_; }
  // The files the last conversion wrote, under the names they took, in stream order.
  const std::vector<std::string>& WrittenOutputs() const { return written_; }
  // What the last conversion did: stopped or not, how far it got, its notes and warnings.
  const RunAccount& Account() const { return account_; }

  // LAME instances that may encode one MP3 output at once (the cores this conversion has).
  void SetEncoderInstances(unsigned instances) { encoderInstances_ = instances; }

  // Times from the start (100-ns units, -1 for an open end) that later conversions take in
  // place of their range texts.
  void SetTimes(std::int64_t start, std::int64_t end) {
    startTime_ = start;
    endTime_ = end;
  }

  // Where the tag transfer's diagnostics go; the standard output when never set.
  void SetMetadataLog(MetadataLog log) { metadataLog_ = std::move(log); }

  // Metadata later conversions write in place of the source's own; none: the source's.
  void SetGivenMetadata(std::shared_ptr<const SourceMetadata> given) { given_ = std::move(given); }
  // Outputs that are complete stay unpublished, tagged with their own loudness, until the
  // caller adds their album's and publishes them (PublishOutputs); an incomplete run publishes
  // as ever.
  void HoldCompleteOutputs(bool hold) { holdComplete_ = hold; }
  // True when the last conversion's outputs were held back.
  bool OutputsHeld() const { return outputsHeld_; }

  // The task for an output format, filled from the settings; empty for formats no task writes.
  std::unique_ptr<ConversionTask> CreateTask(int outputFormat) const;

 private:
  const EncoderSettings& settings_;
  ProgressReceiver* receiver_;
  MetadataLog metadataLog_;
  unsigned encoderInstances_ = 1;
  void FinishOutputs(const std::optional<SourceMetadata>& metadata, SourceOutputs& outputs);
  void DiscardBrokenOutputs(const std::vector<std::shared_ptr<OutputFile>>& files);
  // Writes each output's own loudness tags; false (with the failure kept) when one failed.
  bool TagLoudness(const std::vector<std::shared_ptr<OutputFile>>& files, const MetadataLog& log);
  bool holdComplete_ = false;
  bool outputsHeld_ = false;

  std::optional<CTVException> lastFailure_;
  std::vector<std::string> written_;
  RunAccount account_;
  std::int64_t startTime_ = -1;
  std::int64_t endTime_ = -1;
  std::shared_ptr<const SourceMetadata> given_;
};

// Publishes a conversion's finished outputs, in order: `written` gets the names they took.
// The first failure, when one fails; the rest are still published.
std::optional<CTVException> PublishOutputs(const std::vector<std::shared_ptr<OutputFile>>& files,
                                           std::vector<std::string>& written);

// What a conversion measures and does to loudness under these settings.
LoudnessRequest LoudnessRequestFrom(const EncoderSettings& settings);

// The Ogg Vorbis rate control for the stored options: the window's bitrate (MP3.CBR) as the
// nominal managed bitrate within OGG.VBRMIN..OGG.VBRMAX, or OGG.QUALITY when OGG.MODE is 1.
VorbisRateControl VorbisRateFrom(const EncoderSettings& settings);

// The MP3 task's encoder block for the stored options.
Mp3EncoderSettings Mp3SettingsFrom(const EncoderSettings::Mp3Options& options);

}  // namespace quorvane
