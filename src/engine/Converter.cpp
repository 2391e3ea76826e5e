/*
 * Carries one conversion from opened source to finished outputs. Run resolves the chosen range,
 * lets the derived class build its output chain, corrects the range against the built graph, and
 * then polls until the range's end, a graph event or a stop request. What the graph knows is read
 * before it is released, and failures are raised only after that. The range fields change meaning
 * on the way: ten-thousandths as set, 100-ns times once ApplyRange has used them. Since releasing
 * resets the graph, a second Run on the same converter fails at its first check.
 */
#include "engine/Converter.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/ClockTime.h"
#include "media/FFmpegHandles.h"

namespace quorvane {
namespace {
// The slow interval bounds how late a stop request is noticed, since OnProgress is asked only
// between waits; a graph event ends the wait sooner.
constexpr int kSlowPollMs = 1000;
constexpr int kFastPollMs = 20;
constexpr std::int64_t kFastPollWindow = 100'000'000;  // the last 10 s, in 100-ns units
}  // namespace

// The cast keeps the low 32 bits, so the count wraps to 0 about every 49.7 days; compare ticks
// only by unsigned subtraction.
std::uint32_t TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

Converter::Converter() : graph(std::make_shared<MediaGraph>()) {}

Converter::~Converter() {
  seeking.reset();
  graph.reset();
}

void Converter::SetRange(std::int64_t begin, std::int64_t end) {
  rangeBegin = begin;
  rangeEnd = end;
}

void Converter::SetTimes(std::int64_t begin, std::int64_t end) {
  timeBegin = begin;
  timeEnd = end;
}

// The old object is dropped first, so a null argument leaves no seeking at all, and Duration and
// CurrentPosition then answer -1.
HRESULT Converter::UseSeekingOf(std::shared_ptr<MediaSeeking> object) {
  seeking.reset();
  if (!object) return E_POINTER;
  seeking = std::move(object);
  return S_OK;
}

void Converter::DisableClock() {
  if (!graph) CTV_CHECK_RESULT(E_POINTER, "the conversion has no source");
  graph->SetSyncSource(false);
}

// Unsigned arithmetic absorbs the wrap: a start of 4294967290 and a current count of 10 give 16.
std::uint32_t Converter::ElapsedMilliseconds() const { return TickCount() - startTick; }

void Converter::ReleaseGraph() {
  if (graph) {
    graph->Stop();
    graph->ReleaseSinks();
  }
  // Run makes seeking a second owner of the graph, so resetting only one of the two pointers would
  // keep it alive.
  seeking.reset();
  graph.reset();
}

void Converter::AddNote(const std::string& note) {
  auto& notes = account_.notes;
  if (!note.empty() && std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
}

void Converter::OnRunStarting() {}

void Converter::OnRunFinished() {}

bool Converter::OnProgress(std::int64_t, std::int64_t, std::int64_t) { return true; }

HRESULT Converter::OutputResult() const { return S_OK; }

std::string Converter::OutputProblem() const { return {}; }

std::int64_t Converter::Duration() {
  std::int64_t duration = -1;
  if (!seeking || !seeking->CanGetDuration() || Failed(seeking->GetDuration(duration))) return -1;
  return duration;
}

std::int64_t Converter::CurrentPosition() {
  std::int64_t position = -1;
  if (!seeking || Failed(seeking->GetCurrentPosition(position))) return -1;
  return position;
}

void Converter::Run() {
  startTick = TickCount();
  // Clears earlier notes too, so a note must be added from OnRunStarting on to appear in this
  // run's account.
  account_ = RunAccount{};
  stopAsked_ = false;
  CTV_CHECK_RESULT(UseSeekingOf(graph), "the source can't report its position");
  OnRunStarting();
  ApplyRange();
  try {
    BuildGraph();
  } catch (...) {
    // Pairs with OnRunStarting when the build fails; the original exception then travels on
    // unchanged.
    OnRunFinished();
    throw;
  }
  AdjustRange();
  HRESULT result = E_FAIL;
  // A failure of the loop is held rather than thrown, so that the account is still taken, the
  // graph released and OnRunFinished called.
  std::optional<CTVException> loopFailure;
  try {
    result = RunLoop();
  } catch (const CTVException& failure) {
    loopFailure = failure;
  } catch (const std::exception& failure) {
    loopFailure = CTVException(ExceptionKind::PlatformFailure, E_FAIL, failure.what(), CTV_LOCATION());
  }
  // These three and AccountForRun need the living graph, so they come before ReleaseGraph.
  const HRESULT readResult = graph->SourceReadResult();
  const std::int64_t samples = graph->AudioSamplesDelivered();
  const std::string decodeProblem = graph->AudioDecodeProblem();
  AccountForRun(samples, decodeProblem);
  ReleaseGraph();
  OnRunFinished();
  if (loopFailure) throw *loopFailure;
  // Outputs made from part of a source that could not be read to its end are no conversion.
  if (Failed(readResult)) {
    throw CTVException(ExceptionKind::SourceReadFailed, readResult,
                       "reading the source failed: " + AvErrorText(readResult), CTV_LOCATION());
  }
  // The outputs' own result counts only when the loop succeeded, so an earlier failure code is not
  // overwritten.
  if (!Failed(result)) result = OutputResult();
  if (Failed(result)) {
    if (const std::string problem = OutputProblem(); !problem.empty())
      throw CTVException(ExceptionKind::OutputFailed, result, problem, CTV_LOCATION());
    CTV_CHECK_RESULT(result, "the conversion could not run to its end");
  }
  // A run that went to its end without a single sample made nothing of the source.
  if (samples == 0 && !stopAsked_) {
    CTV_RAISE_KIND(ExceptionKind::NothingDecoded, decodeProblem.empty()
                                                      ? "no audio could be decoded from it"
                                                      : "no audio could be decoded from it: " + decodeProblem);
  }
}

void Converter::AccountForRun(std::int64_t samples, const std::string& decodeProblem) {
  // By now a chosen range is in 100-ns units, like Duration, so the two can be mixed here.
  const std::int64_t end = rangeEnd == -1 ? Duration() : rangeEnd;
  const std::int64_t begin = std::max<std::int64_t>(rangeBegin, 0);
  if (end > begin) {
    account_.length = end - begin;
    const std::int64_t position = CurrentPosition();
    // The position may run past the end: with begin 100, end 300 and position 350, reached is 200,
    // not 250.
    if (position >= 0) account_.reached = std::clamp<std::int64_t>(position - begin, 0, account_.length);
  }
  // A stopped run keeps its length and reached values but gets no warnings.
  if (stopAsked_) return;
  if (const auto early = graph->EndedEarly()) {
    account_.warnings.push_back("the source ended at " + FormatPlayTime(early->reached, true) + " of the " +
                                FormatPlayTime(early->declared, true) + " it declares");
  }
  // Without any samples the damage is not a warning: Run raises NothingDecoded with the same
  // decoder text.
  if (const int rejected = graph->RejectedAudioPackets(); rejected > 0 && samples > 0) {
    account_.warnings.push_back("the decoder skipped " + std::to_string(rejected) + " damaged " +
                                (rejected == 1 ? "block" : "blocks") + " of the source (" +
                                decodeProblem + ")");
  }
}

void Converter::ApplyRange() {
  // One given time is enough to set the range aside; the other end is then open, not taken from
  // the range.
  const bool timesGiven = timeBegin != -1 || timeEnd != -1;
  if (rangeBegin == -1 && rangeEnd == -1 && !timesGiven) return;
  const std::int64_t duration = Duration();
  if (duration == -1) CTV_CHECK_RESULT(E_NOTIMPL, "the source's length is unknown, so no part of it can be chosen");
  if (timesGiven) {
    ApplyTimes(duration);
    return;
  }
  // For a source of 2,000,000,000 units (200 s), 2500 becomes 500,000,000, which is 50 s.
  const auto scaled = [duration](std::int64_t tenThousandths) {
    return static_cast<std::int64_t>(static_cast<double>(duration) * static_cast<double>(tenThousandths) * 0.0001);
  };
  const std::int64_t begin = rangeBegin == -1 ? 0 : scaled(rangeBegin);
  const std::int64_t end = rangeEnd == -1 ? duration : scaled(rangeEnd);
  // Raised before the graph is built, so an empty range never leaves an output behind.
  if (end <= begin) CTV_RAISE_KIND(ExceptionKind::EmptyRange, "the chosen range is empty");
  CTV_CHECK_RESULT(seeking->SetPositions(begin, end), "the chosen range can't be set on the source");
  // Kept so that AdjustRange can tell whether building the graph changed the reported duration.
  knownDuration = duration;
  rangeBegin = begin;
  rangeEnd = end;
}

// Unlike a range, times are not scaled, only checked against the duration. An end equal to the
// duration passes; a start equal to it does not.
void Converter::ApplyTimes(std::int64_t duration) {
  const std::int64_t begin = timeBegin == -1 ? 0 : timeBegin;
  const std::int64_t end = timeEnd == -1 ? duration : timeEnd;
  if (begin >= duration)
    CTV_RAISE_KIND(ExceptionKind::EmptyRange, "the start " + FormatClockTime(begin) +
                                                  " is not before the end of the source (" +
                                                  FormatClockTime(duration) + ")");
  if (end > duration)
    CTV_RAISE_KIND(ExceptionKind::EmptyRange,
                   "the end " + FormatClockTime(end) + " lies past the end of the source (" + FormatClockTime(duration) + ")");
  if (end <= begin) CTV_RAISE_KIND(ExceptionKind::EmptyRange, "the chosen range is empty");
  CTV_CHECK_RESULT(seeking->SetPositions(begin, end), "the chosen range can't be set on the source");
  knownDuration = duration;
  rangeBegin = begin;
  rangeEnd = end;
}

void Converter::AdjustRange() {
  const std::int64_t newDuration = Duration();
  const std::int64_t oldDuration = knownDuration;
  // Rescales only when ApplyRange stored a duration and the built graph reports another. From 1000
  // to 1010 the ratio is 1.01, so an end of 500 moves to 505.
  if (newDuration != -1 && oldDuration != -1 && newDuration != oldDuration) {
    const double ratio = static_cast<double>(newDuration) / static_cast<double>(oldDuration);
    const auto rescaled = [ratio](std::int64_t time) {
      return static_cast<std::int64_t>(static_cast<double>(time) * ratio + 0.5);
    };
    if (rangeEnd != -1) rangeEnd = rescaled(rangeEnd);
    rangeBegin = rangeBegin == -1 ? 0 : rescaled(rangeBegin);
  }
  const std::int64_t current = CurrentPosition();
  // The graph's reported position overrides the computed begin, so progress is measured from
  // there; an unknown position (-1) becomes 0.
  if (current != rangeBegin) rangeBegin = current;
  if (rangeBegin == -1) rangeBegin = 0;
}

// With an end of 600,000,000 and a position of 510,000,000, 90,000,000 units remain, so the answer
// is 20 ms. Outside the window the current interval is returned, so RunLoop, which feeds the
// result back in, stays fast once it has become fast.
int Converter::NextPollInterval(int currentMs, std::int64_t end, std::int64_t position) {
  if (end == -1) return currentMs;
  const std::int64_t remaining = end - position;
  return remaining > 0 && remaining <= kFastPollWindow ? kFastPollMs : currentMs;
}

HRESULT Converter::RunLoop() {
  if (const HRESULT started = graph->Run(); Failed(started)) return started;
  int waitMs = kSlowPollMs;
  for (;;) {
    const std::int64_t position = CurrentPosition();
    if (!OnProgress(position, rangeBegin, rangeEnd)) {
      stopAsked_ = true;
      break;
    }
    waitMs = NextPollInterval(waitMs, rangeEnd, position);
    // Tested before waiting, so a range already played out ends without another interval; with an
    // open end only an event or a stop request leaves the loop.
    if (rangeEnd != -1 && position >= rangeEnd) break;
    // Every event the graph posts (complete, user abort, error abort) ends the run.
    if (graph->Events().Wait(waitMs)) break;
  }
  // Reports the final position; the answer is ignored because the loop is already over.
  OnProgress(CurrentPosition(), rangeBegin, rangeEnd);
  return graph->Stop();
}

}  // namespace quorvane
