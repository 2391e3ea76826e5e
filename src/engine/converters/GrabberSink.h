#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/LoudnessMeter.h"
#include "engine/MeterFeed.h"
#include "engine/MediaSinks.h"
#include "engine/PcmGain.h"
#include "writers/AudioFileWriter.h"

namespace quorvane {

// The first failure any output reported; shared by a converter and its sinks so that it
// outlives the sinks, which are released before the converter looks.
class OutputFailure {
 public:
  void Record(HRESULT result) {
    HRESULT none = S_OK;
    if (Failed(result)) first_.compare_exchange_strong(none, result);
  }
  // The cause of the first failure in words, when the failing part knows it.
  void RecordProblem(const std::string& problem) {
    const std::lock_guard<std::mutex> lock(problemMutex_);
    if (problem_.empty()) problem_ = problem;
  }
  HRESULT First() const { return first_.load(); }
  std::string Problem() const {
    const std::lock_guard<std::mutex> lock(problemMutex_);
    return problem_;
  }

 private:
  std::atomic<HRESULT> first_{S_OK};
  mutable std::mutex problemMutex_;
  std::string problem_;
};

// The first failure any writer reported, with the writer's reason; shared by a converter and
// its sinks as OutputFailure is. The engine reports it in words, never by the writer's status.
class WriterFailure {
 public:
  // Keeps the first failed status, and the first reason given (empty when the writer knows none).
  void Record(WriterStatus status, const std::string& problem) {
    if (!Failed(status)) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!Failed(first_)) first_ = status;
    if (problem_.empty()) problem_ = problem;
  }
  bool Occurred() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return Failed(first_);
  }
  // The cause in words: the writer's reason, else what the status says; empty without a failure.
  std::string Problem() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!Failed(first_)) return {};
    return problem_.empty() ? WriterStatusText(first_) : problem_;
  }

 private:
  mutable std::mutex mutex_;
  WriterStatus first_ = WriterStatus::Ok;
  std::string problem_;
};

// Takes one stream's PCM from the graph and writes it, unchanged, to its writer. The last
// owner's release closes the writer, which finishes the file.
class GrabberSink : public AudioSink {
 public:
  GrabberSink(std::unique_ptr<AudioFileWriter> writer, const AudioRequest& request,
              std::shared_ptr<WriterFailure> failure);
  ~GrabberSink() override;

  AudioRequest RequestedFormat() const override { return request_; }
  HRESULT BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) override;
  // Start time of the last buffer, -0.0000001 s until one has arrived.
  double LastSampleTime() const { return lastSampleTime_.load(); }
  // Scales every buffer by `gain` before it is written (when set), and measures what is
  // written with `meter` (when set). Called before the run.
  void SetLoudness(std::shared_ptr<LoudnessMeter> meter, std::optional<PcmGain> gain) {
    if (meter) feed_ = std::make_unique<MeterFeed>(std::move(meter));
    gain_ = std::move(gain);
  }

 private:
  std::atomic<double> lastSampleTime_{-0.0000001};
  std::unique_ptr<AudioFileWriter> writer_;
  AudioRequest request_;
  std::shared_ptr<WriterFailure> failure_;
  std::optional<PcmGain> gain_;
  // Last, so the meter has seen everything once the sink is gone.
  std::unique_ptr<MeterFeed> feed_;
};

}  // namespace quorvane
