#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CTVException.h"
#include "engine/RunAccount.h"
#include "engine/MediaGraph.h"

namespace quorvane {

// Base of the output converters. It owns the graph for one conversion: applies the time
// range, lets the concrete converter build its output chain, runs the graph without a clock,
// polls the position for progress and stop requests, and releases the graph at the end.
// Calling order: construction, RenderSource, SetOutputPath, SetRange, DisableClock, Run.
class Converter {
 public:
  Converter();
  virtual ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Ten-thousandths of the duration; -1 leaves that end open.
  void SetRange(std::int64_t begin, std::int64_t end);
  // Times from the start in 100-ns units, in place of the range; -1 leaves that end open.
  // A time past the end fails the run before any output is made.
  void SetTimes(std::int64_t begin, std::int64_t end);
  HRESULT UseSeekingOf(std::shared_ptr<MediaSeeking> object);
  void DisableClock();
  // Milliseconds since Run began, correct across a wrap of the 32-bit tick counter.
  std::uint32_t ElapsedMilliseconds() const;

  virtual void BuildGraph() = 0;
  virtual void ReleaseGraph();
  virtual void OnRunStarting();
  virtual void AdjustRange();
  virtual void OnRunFinished();
  // False asks the run to stop.
  virtual bool OnProgress(std::int64_t position, std::int64_t begin, std::int64_t end);
  virtual std::int64_t Duration();
  virtual std::int64_t CurrentPosition();
  virtual void Run();
  // A failure of the outputs that shows only once they are finished (a write that failed
  // while streaming, a header that could not be written); checked after the graph is released.
  virtual HRESULT OutputResult() const;
  // The cause of a failed OutputResult in words, when the outputs know it.
  virtual std::string OutputProblem() const;

  // What the run did: its notes and warnings, how far it got of how much. `stopped` is the
  // reporting converter's to tell.
  const RunAccount& Account() const { return account_; }

  // The poll interval of the run loop: 1000 ms, and 20 ms from the last 10 s before a known end on.
  static int NextPollInterval(int currentMs, std::int64_t rangeEnd, std::int64_t position);

 protected:
  void ApplyRange();
  void ApplyTimes(std::int64_t duration);
  HRESULT RunLoop();
  // Keeps a note once; an empty one is ignored.
  void AddNote(const std::string& note);

  std::uint32_t startTick = 0;
  std::int64_t rangeBegin = 0;
  std::int64_t rangeEnd = -1;
  std::int64_t knownDuration = -1;
  std::int64_t timeBegin = -1;
  std::int64_t timeEnd = -1;
  std::shared_ptr<MediaGraph> graph;
  std::shared_ptr<MediaSeeking> seeking;

 private:
  // Keeps how far the run got, and its warnings, from what the graph saw.
  void AccountForRun(std::int64_t samples, const std::string& decodeProblem);
  void RaiseWhenNothingDecoded() const;

  RunAccount account_;
  bool stopAsked_ = false;
};

// Milliseconds of a steady 32-bit tick counter.
std::uint32_t TickCount();

}  // namespace quorvane
