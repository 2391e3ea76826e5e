#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/MediaSinks.h"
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

// Takes one stream's PCM from the graph and writes it, unchanged, to its writer. The last
// owner's release closes the writer, which finishes the file.
class GrabberSink : public AudioSink {
 public:
  GrabberSink(std::unique_ptr<AudioFileWriter> writer, const AudioRequest& request,
              std::shared_ptr<OutputFailure> failure);
  ~GrabberSink() override;

  AudioRequest RequestedFormat() const override { return request_; }
  HRESULT BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) override;
  // Start time of the last buffer, -0.0000001 s until one has arrived.
  double LastSampleTime() const { return lastSampleTime_.load(); }

 private:
  std::atomic<double> lastSampleTime_{-0.0000001};
  std::unique_ptr<AudioFileWriter> writer_;
  AudioRequest request_;
  std::shared_ptr<OutputFailure> failure_;
};

}  // namespace quorvane
