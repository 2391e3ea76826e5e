/*
 * Converts a batch's sources on one or more threads and reports each file's start, progress and
 * end to the observer. Run first probes the sources for length and stream count, which feed the
 * time estimate and the naming; each worker then takes the next source, settles its output names
 * and converts it. With album gain, finished tracks wait in an AlbumLedger until the thread that
 * ends the album's last track tags and publishes them. Workers share the source counter, the
 * cancel flag, the planning lock and the summary, and are joined before unfinished albums are
 * settled.
 */
#include "batch/BatchRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "batch/AlbumGroups.h"
#include "batch/CoreShare.h"
#include "batch/ParallelEach.h"
#include "engine/ClockTime.h"
#include "engine/ConversionRunner.h"
#include "engine/FailureReason.h"
#include "engine/GraphHelpers.h"
#include "engine/MediaGraph.h"
#include "media/FormatLookup.h"
#include "output/OutputNames.h"
#include "settings/DecimalText.h"
#include "writers/LoudnessTags.h"

namespace quorvane {
namespace {

constexpr double kUnitsPerSecond = 10'000'000.0;
constexpr auto kBatchProgressInterval = std::chrono::milliseconds(250);
// LOUDNESS.GAIN of a batch whose outputs carry their album's gain.
constexpr int kAlbumGain = 2;

// The audio seconds of the source's range in a source of `duration` (100-ns units, -1 unknown).
double RangeSeconds(const BatchSource& source, std::int64_t duration) {
  // An unknown length gives 0, which the estimate replaces by the mean of the known files.
  if (duration <= 0) return 0;
  std::int64_t begin = 0;
  std::int64_t end = duration;
  if (source.startTime != -1 || source.endTime != -1) {
    if (source.startTime != -1) begin = source.startTime;
    if (source.endTime != -1) end = std::min(source.endTime, duration);
  } else {
    // With a duration of 600 s, a range from "2500" to "5000" runs from 150 s to 300 s and gives
    // 150.
    const auto scaled = [duration](std::int64_t tenThousandths) {
      return static_cast<std::int64_t>(static_cast<double>(duration) * static_cast<double>(tenThousandths) * 0.0001);
    };
    if (const std::int64_t from = ParseInt64(source.rangeBegin); from != -1) begin = scaled(from);
    if (const std::int64_t to = ParseInt64(source.rangeEnd); to != -1) end = scaled(to);
  }
  return end > begin ? static_cast<double>(end - begin) / kUnitsPerSecond : 0;
}

// "Stopped at 0:51 of 10:00; the part converted is kept".
std::string StopText(const RunAccount& account, bool kept, bool wroteAny) {
  std::string text = account.reached >= 0 && account.length > 0
                         ? "Stopped at " + FormatPlayTime(account.reached) + " of " + FormatPlayTime(account.length)
                         : std::string("Stopped before the end");
  if (!kept) return text + "; the existing file was kept as it was";
  return text + (wroteAny ? "; the part converted is kept" : "; nothing was converted");
}

// Passes a file's progress to the front end and keeps the batch's estimate with it.
class FileProgressRelay final : public ProgressReceiver {
 public:
  FileProgressRelay(BatchObserver& observer, unsigned slot, BatchEstimate& estimate)
      : observer_(observer), front_(observer.FileProgress(slot)), estimate_(estimate) {}

  void Begin(std::size_t index) { index_ = index; }
  void ResetProgress() override { front_.ResetProgress(); }
  bool ReportProgress(double percent, const Converter& converter) override {
    // A negative percentage is passed on to the front end but kept from the estimate, where it
    // would be clamped to 0 and undo the share already reached.
    if (percent >= 0) estimate_.Progressed(index_, percent);
    const auto now = std::chrono::steady_clock::now();
    // The relay belongs to one job, so each job sends the batch's progress from here at most four
    // times a second.
    if (now - lastShown_ >= kBatchProgressInterval) {
      lastShown_ = now;
      observer_.BatchProgressed(estimate_.Now(now));
    }
    const bool goOn = front_.ReportProgress(percent, converter);
    return goOn && !observer_.StopRequested();
  }

 private:
  BatchObserver& observer_;
  ProgressReceiver& front_;
  BatchEstimate& estimate_;
  std::size_t index_ = 0;
  std::chrono::steady_clock::time_point lastShown_;
};

FileResult SkippedResult(const std::string& existing) {
  FileResult result;
  result.outcome = FileOutcome::Skipped;
  result.reason = existing + " exists";
  return result;
}

}  // namespace

std::vector<std::string> PlannedSource::Names() const {
  std::vector<std::string> names;
  if (outputs) {
    for (const auto& output : outputs->Planned()) names.push_back(output.path);
  }
  return names;
}

SourceProbe ProbeSource(const BatchSource& source, int outputFormat) {
  SourceProbe probe;
  MediaGraph graph;
  if (Failed(graph.RenderFile(source.path))) return probe;
  std::int64_t duration = -1;
  if (Failed(graph.GetDuration(duration))) duration = -1;
  probe.duration = duration;
  probe.seconds = RangeSeconds(source, duration);
  if (outputFormat == FormatCode::Wma) return probe;
  std::vector<RendererId> video;
  std::vector<RendererId> audio;
  if (!Failed(FindRenderers(graph, video, audio)) && !audio.empty()) probe.outputs = static_cast<int>(audio.size());
  return probe;
}

BatchRunner::BatchRunner(BatchJob job, ExistingFileRule rule, OutputPlan::StaleTemporaries stale)
    : job_(std::move(job)), plan_(std::make_shared<OutputPlan>(std::move(rule), stale)) {
  std::vector<std::string> sources;
  for (const auto& source : job_.sources) sources.push_back(source.path);
  plan_->ProtectSources(sources);
}

// Settles the names of one source's outputs, one claim for each audio stream. No value means that
// a claim was cancelled, which ends the batch; a result without outputs means that the file is
// skipped.
std::optional<PlannedSource> BatchRunner::Plan(std::size_t index) {
  const BatchSource& source = job_.sources.at(index);
  const std::string first = FirstOutputPath(job_, source);
  std::vector<PlannedOutput> planned;
  std::vector<std::string> notes;
  // If ProbeAll has not run yet, the source is opened here to count its streams.
  const int count = index < probes_.size() ? probes_[index].outputs
                                           : ProbeSource(source, job_.settings.General.OutputFormat).outputs;
  for (int stream = 1; stream <= count; ++stream) {
    const auto claimed =
        plan_->Claim(stream == 1 ? first : StreamOutputName(planned.front().path, stream), source.path);
    if (!claimed) return std::nullopt;
    // Only an empty first name skips the file; a later stream with an empty name stays in the
    // list, so positions still match the streams.
    if (stream == 1 && claimed->path.empty()) return PlannedSource{nullptr, first, {}};
    if (!claimed->note.empty()) notes.push_back(claimed->note);
    planned.push_back(*claimed);
  }
  // The outputs can outlive this runner, so the callback holds the plan weakly: once the plan is
  // gone it gives no name instead of using a dead object.
  const std::weak_ptr<OutputPlan> plan = plan_;
  return PlannedSource{std::make_shared<SourceOutputs>(
                           std::move(planned),
                           [plan, from = source.path](const std::string& path) -> std::optional<PlannedOutput> {
                             if (const auto owner = plan.lock()) return owner->Claim(path, from);
                             return std::nullopt;
                           }),
                       {},
                       std::move(notes)};
}

FileResult BatchRunner::Convert(std::size_t index, const PlannedSource& planned, ProgressReceiver* receiver) const {
  if (planned.Skipped()) return SkippedResult(planned.existing);
  const BatchSource& source = job_.sources.at(index);
  ConversionRunner runner(job_.settings, receiver);
  if (metadataLog_) runner.SetMetadataLog(metadataLog_);
  runner.SetEncoderInstances(encoderInstances_);
  runner.SetTimes(source.startTime, source.endTime);
  runner.SetGivenMetadata(source.tags);
  // With album gain the finished outputs stay unpublished, because their tags need the loudness of
  // tracks still to come.
  runner.HoldCompleteOutputs(job_.settings.LOUDNESS.GAIN == kAlbumGain);
  runner.ConvertInto(source.path, planned.outputs, source.rangeBegin, source.rangeEnd);
  const RunAccount& account = runner.Account();
  FileResult result;
  result.outputsHeld = runner.OutputsHeld();
  for (const auto& measured : account.loudness) {
    // The meter goes along with its figures, since PublishAlbum needs the meters of all tracks to
    // work out the album's loudness.
    result.loudness.push_back(OutputLoudness{measured.meter->IntegratedLoudness(), measured.meter->PeakLevel(),
                                             measured.meter->PeakKind() == LoudnessMeter::Peak::True,
                                             measured.appliedGainDb, std::nullopt, std::nullopt, measured.meter});
  }
  result.written = runner.WrittenOutputs();
  result.notes = planned.notes;
  result.notes.insert(result.notes.end(), account.notes.begin(), account.notes.end());
  result.failure = runner.LastFailure();
  // A stop that arrives when the end is already reached counts as completed. With an unknown
  // length this cannot be told, and the file counts as stopped.
  const bool reachedTheEnd = account.length > 0 && account.reached >= account.length;
  // This kind is a stop rather than a fault, so it is tested before the general failure. Its text
  // says that the existing file was kept.
  if (result.failure && result.failure->kind == ExceptionKind::OutputStopped) {
    result.outcome = FileOutcome::Stopped;
    result.reason = StopText(account, false, false);
  } else if (result.failure) {
    result.outcome = FileOutcome::Failed;
    result.reason = FailureReason(*result.failure);
  } else if (account.stopped && !reachedTheEnd) {
    result.outcome = FileOutcome::Stopped;
    result.reason = StopText(account, true, !result.written.empty());
  } else {
    result.outcome = FileOutcome::Completed;
    result.warnings = account.warnings;
  }
  return result;
}

MetadataLog BatchRunner::TagLog() const {
  if (metadataLog_) return metadataLog_;
  return [](const std::string& message) { std::cout << message << std::flush; };
}

// Ends an album's waiting tracks: writes the tags while the files are still unpublished, then
// publishes and reports track by track. Runs on the thread that ended the last track, or on Run's
// own thread for albums cut short.
void BatchRunner::PublishAlbum(AlbumLedger::Album& album, const FinishFile& finish) const {
  std::optional<double> albumLoudness;
  std::optional<double> albumPeak;
  if (album.whole) {
    std::vector<const LoudnessMeter*> meters;
    double highest = 0;
    for (const auto& track : album.tracks) {
      for (const auto& output : track.result.loudness) {
        meters.push_back(output.meter.get());
        // The album's peak is the highest of all its outputs: 0.80 and 0.95 give 0.95.
        highest = std::max(highest, output.peak);
      }
    }
    albumLoudness = LoudnessMeter::CombinedLoudness(meters);
    albumPeak = highest;
  }
  const MetadataLog log = TagLog();
  const int format = job_.settings.General.OutputFormat;
  for (auto& track : album.tracks) {
    FileResult& result = track.result;
    result.outputsHeld = false;
    const auto& files = track.outputs->Opened();
    if (!album.whole) {
      result.warnings.push_back("published without album gain: not every track of its album was converted");
    }
    // Files and measurements are matched by position, and the shorter list ends the loop. An
    // incomplete album skips it and gets no tags here.
    for (std::size_t output = 0; album.whole && output < files.size() && output < result.loudness.size(); ++output) {
      OutputLoudness& measured = result.loudness[output];
      measured.albumLoudness = albumLoudness;
      measured.albumPeak = albumPeak;
      const LoudnessTagValues values{measured.loudness, measured.peak, albumLoudness, albumPeak};
      if (!WriteLoudnessTags(files[output]->DescriptorPath(), format, values, log)) {
        result.outcome = FileOutcome::Failed;
        result.failure = CTVException(ExceptionKind::OutputFailed, E_FAIL,
                                      "writing the loudness tags into \"" + files[output]->FinalPath() + "\" failed",
                                      CTV_LOCATION());
        result.reason = FailureReason(*result.failure);
        // One output that cannot be tagged discards all outputs of its track; the album's other
        // tracks still go on to be published.
        for (const auto& file : files) file->Discard();
        break;
      }
    }
    if (result.outcome == FileOutcome::Completed) {
      if (const auto failure = PublishOutputs(files, result.written)) {
        result.outcome = FileOutcome::Failed;
        result.failure = failure;
        result.reason = FailureReason(*failure);
      }
    }
    track.outputs.reset();
    finish(track.slot, track.index, track.names, result);
  }
}

void BatchRunner::ProbeAll(const BatchObserver& observer) {
  const int format = job_.settings.General.OutputFormat;
  probes_.assign(job_.sources.size(), SourceProbe{});
  // The tracks of a disc image are ranges of one file: it is opened once for all of them.
  std::map<std::string, std::size_t> firstOfPath;
  std::vector<std::size_t> opened;
  for (std::size_t index = 0; index < job_.sources.size(); ++index) {
    // emplace succeeds only for a path's first appearance: for paths A, A, B the sources 0 and 2
    // are opened.
    if (firstOfPath.emplace(job_.sources[index].path, index).second) opened.push_back(index);
  }
  // Each call writes an element of its own in a vector already at full size, so no lock is needed.
  // Sources not reached because of a stop keep the default probe.
  ForEachInParallel(
      opened.size(), AvailableCores(), [&observer] { return observer.StopRequested(); },
      [this, format, &opened](std::size_t at) { probes_[opened[at]] = ProbeSource(job_.sources[opened[at]], format); });
  for (std::size_t index = 0; index < job_.sources.size(); ++index) {
    const SourceProbe& first = probes_[firstOfPath[job_.sources[index].path]];
    // Each probe keeps the whole file's duration, so the ranges of one file can all be computed
    // from its first probe, even after that probe has been rewritten.
    probes_[index] = {first.outputs, RangeSeconds(job_.sources[index], first.duration), first.duration};
  }
}

// `planned` is either empty, and the workers settle names as they take files, or has one entry per
// source in the same order. Returns once the workers have ended and the observer has its summary.
BatchSummary BatchRunner::Run(BatchObserver& observer, unsigned jobs, std::vector<PlannedSource> planned) {
  const std::size_t total = job_.sources.size();
  if (probes_.size() != total) ProbeAll(observer);
  std::vector<double> seconds;
  for (const auto& probe : probes_) seconds.push_back(probe.seconds);
  BatchEstimate estimate(std::move(seconds));
  const bool plannedAlready = !planned.empty();

  BatchSummary summary;
  std::mutex summaryMutex;
  const FinishFile report = [&](unsigned slot, std::size_t index, const std::vector<std::string>& names,
                                const FileResult& result) {
    {
      // Several jobs can end files at the same time. The lock covers only the count, so the
      // observer's call does not hold up other jobs.
      const std::lock_guard lock(summaryMutex);
      summary.Count(result);
    }
    observer.FileFinished(slot, index, names, result);
  };
  // With album gain a track's outputs wait for the rest of its album; its end is reported
  // when they are published.
  std::optional<AlbumLedger> albums;
  if (job_.settings.LOUDNESS.GAIN == kAlbumGain) albums.emplace(GroupAlbums(job_.sources));
  // Routes a file's end: a track with held outputs is reported later by PublishAlbum, any other at
  // once. Either way the ledger must hear of it, even of a skipped track, or the album's count
  // would not reach zero.
  const auto settle = [&](unsigned slot, std::size_t index, const std::vector<std::string>& names,
                          const FileResult& result, std::shared_ptr<SourceOutputs> outputs) {
    std::optional<AlbumLedger::Track> waiting;
    if (albums && result.outputsHeld) {
      waiting = AlbumLedger::Track{slot, index, names, result, std::move(outputs)};
    } else {
      report(slot, index, names, result);
    }
    if (!albums) return;
    if (auto album = albums->TrackEnded(index, std::move(waiting))) PublishAlbum(*album, report);
  };
  const auto finish = [&](unsigned slot, std::size_t index, const std::vector<std::string>& names,
                          const FileResult& result) { settle(slot, index, names, result, nullptr); };
  if (plannedAlready) {
    for (std::size_t index = 0; index < total; ++index) {
      if (!planned[index].Skipped()) continue;
      estimate.Dropped(index);
      finish(0, index, {}, SkippedResult(planned[index].existing));
    }
  }

  std::atomic<std::size_t> next{0};
  std::atomic<bool> cancelled{false};
  std::mutex planning;
  const auto work = [&](unsigned slot) {
    FileProgressRelay relay(observer, slot, estimate);
    while (!cancelled && !observer.StopRequested()) {
      PlannedSource source;
      std::size_t index = 0;
      if (plannedAlready) {
        index = next++;
        if (index >= total) return;
        if (planned[index].Skipped()) continue;
        source = std::move(planned[index]);
      } else {
        // The files are taken and planned in the list's order, so the rule asks about them in
        // that order, and none is taken once it cancelled the batch.
        const std::lock_guard lock(planning);
        // Another job may have cancelled while this one waited for the lock.
        if (cancelled) return;
        index = next++;
        if (index >= total) return;
        auto settled = Plan(index);
        if (!settled) {
          // Cancel in the rule's question: this file is skipped, the rest left out.
          cancelled = true;
          estimate.Dropped(index);
          finish(slot, index, {}, SkippedResult(FirstOutputPath(job_, job_.sources[index])));
          return;
        }
        source = std::move(*settled);
        if (source.Skipped()) {
          estimate.Dropped(index);
          finish(slot, index, {}, SkippedResult(source.existing));
          continue;
        }
      }
      const std::vector<std::string> names = source.Names();
      estimate.Started(index);
      relay.Begin(index);
      observer.FileStarted(slot, index, names);
      observer.BatchProgressed(estimate.Now());
      const FileResult result = Convert(index, source, &relay);
      estimate.Finished(index);
      // What the file's conversion held is let go, so memory does not grow with the batch;
      // outputs waiting for their album are kept until it is published.
      settle(slot, index, names, result, std::move(source.outputs));
    }
  };
  std::vector<std::thread> others;
  // The calling thread works as slot 0: four jobs start three threads, and 0 jobs still means one.
  for (unsigned slot = 1; slot < std::max(1u, jobs); ++slot) others.emplace_back(work, slot);
  work(0);
  for (auto& other : others) other.join();
  // After the join no track can still arrive, so what the ledger holds now are albums cut short.
  if (albums) {
    for (auto& album : albums->TakeUnfinished()) PublishAlbum(album, report);
  }

  // A worker that finds the list at its end has still advanced `next`, so it can pass total: ten
  // files and three jobs can leave 13. Cancelling at index 4 leaves it at 5, and sources 5 to 9
  // are left out.
  for (std::size_t index = std::min<std::size_t>(next, total); index < total; ++index) {
    if (plannedAlready && planned[index].Skipped()) continue;
    ++summary.leftOut;
  }
  // A stop that came once every file had ended changed nothing.
  summary.stopRequested = cancelled || (observer.StopRequested() && (summary.stopped > 0 || summary.leftOut > 0));
  observer.BatchFinished(summary);
  return summary;
}

}  // namespace quorvane
