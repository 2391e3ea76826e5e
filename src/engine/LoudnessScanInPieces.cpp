#include "engine/LoudnessScanInPieces.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "engine/JointProgress.h"
#include "engine/ReportingConverter.h"
#include "engine/converters/LoudnessScan.h"
#include "settings/DecimalText.h"

namespace quorvane {
namespace {

constexpr std::int64_t kSecond = 10'000'000;
constexpr std::int64_t kSettling = kSecond;
// Below this a piece's opening and its second of settling cost more than the core it gains.
constexpr std::int64_t kShortestPiece = 30 * kSecond;
constexpr std::int64_t kStep = kSecond / 10;

bool CoversWholeSource(const ConversionTask& task) {
  const std::int64_t begin = ParseInt64(task.rangeBegin);
  const std::int64_t end = ParseInt64(task.rangeEnd);
  return task.startTime == -1 && task.endTime == -1 && (begin == -1 || begin == 0) && (end == -1 || end == 10000);
}

using Scan = ReportingConverter<LoudnessScan>;

}  // namespace

std::optional<PiecewiseScan> ScanInPieces(const ConversionTask& task, const AudioRequest& request, unsigned cores) {
  if (cores < 2 || !CoversWholeSource(task)) return std::nullopt;
  JointProgress progress(task.progressReceiver, static_cast<int>(cores));
  std::vector<std::unique_ptr<Scan>> scans;
  scans.push_back(std::make_unique<Scan>(progress.Part(0), request, LoudnessMeter::Peak::True));
  scans[0]->RenderSource(task.sourcePath, task.sourceReadPath);
  const std::int64_t duration = scans[0]->SourceDuration();
  if (duration < 2 * kShortestPiece) return std::nullopt;
  const auto pieces = static_cast<int>(std::min<std::int64_t>(cores, duration / kShortestPiece));
  progress.UseParts(pieces);

  // Pieces meet on a 100 ms step, where the meters' gating steps meet too.
  std::vector<std::int64_t> starts;
  for (int piece = 0; piece < pieces; ++piece) starts.push_back(duration * piece / pieces / kStep * kStep);
  for (int piece = 0; piece < pieces; ++piece) {
    if (piece > 0) {
      scans.push_back(std::make_unique<Scan>(progress.Part(piece), request, LoudnessMeter::Peak::True));
      scans[static_cast<std::size_t>(piece)]->RenderSource(task.sourcePath, task.sourceReadPath);
    }
    Scan& scan = *scans[static_cast<std::size_t>(piece)];
    const std::int64_t begin = piece == 0 ? 0 : starts[static_cast<std::size_t>(piece)] - kSettling;
    const std::int64_t end = piece + 1 == pieces ? -1 : starts[static_cast<std::size_t>(piece) + 1];
    scan.SetTimes(begin, end);
    scan.CountOnly(piece == 0 ? 0 : kSettling, -1);
    scan.DisableClock();
  }

  std::vector<std::exception_ptr> failures(scans.size());
  auto run = [&scans, &failures](std::size_t piece) {
    try {
      scans[piece]->Run();
    } catch (const CTVException& failure) {
      // A source whose data ends before the length it declares has nothing where the later
      // pieces begin: they measure nothing, as one pass would have.
      if (piece == 0 || failure.kind != ExceptionKind::NothingDecoded) failures[piece] = std::current_exception();
    } catch (...) {
      failures[piece] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t piece = 1; piece < scans.size(); ++piece) threads.emplace_back(run, piece);
  run(0);
  for (std::thread& thread : threads) thread.join();
  // A source that can't be entered part-way (no seeking, a range it refuses) is scanned in one
  // pass instead, which also tells any failure of the source itself.
  if (std::any_of(failures.begin(), failures.end(), [](const std::exception_ptr& failure) { return failure; })) {
    return std::nullopt;
  }

  PiecewiseScan result;
  result.account = scans[0]->Account();
  result.stopped = std::any_of(scans.begin(), scans.end(), [](const auto& scan) { return scan->Stopped(); });
  if (result.stopped) return result;
  for (const auto& scan : scans) {
    if (scan->Meters().size() != scans[0]->Meters().size()) {
      CTV_RAISE_KIND(ExceptionKind::PlatformFailure, "the pieces of the source hold different audio streams");
    }
  }
  result.meters = scans[0]->Meters();
  for (std::size_t piece = 1; piece < scans.size(); ++piece) {
    for (std::size_t stream = 0; stream < result.meters.size(); ++stream) {
      result.meters[stream]->Append(*scans[piece]->Meters()[stream]);
    }
  }
  return result;
}

}  // namespace quorvane
