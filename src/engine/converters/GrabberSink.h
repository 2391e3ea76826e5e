#pragma once
#include <atomic>
#include <memory>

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
  HRESULT First() const { return first_.load(); }

 private:
  std::atomic<HRESULT> first_{S_OK};
};

// Takes one stream's PCM from the graph and writes it, unchanged, to its writer. The last
// owner's release closes the writer, which finishes the file.
class GrabberSink : public AudioSink {
 public:
  GrabberSink(std::unique_ptr<AudioFileWriter> writer, std::shared_ptr<OutputFailure> failure);
  ~GrabberSink() override;

  HRESULT BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) override;
  // Start time of the last buffer, -0.0000001 s until one has arrived.
  double LastSampleTime() const { return lastSampleTime_.load(); }

 private:
  std::atomic<double> lastSampleTime_{-0.0000001};
  std::unique_ptr<AudioFileWriter> writer_;
  std::shared_ptr<OutputFailure> failure_;
};

}  // namespace quorvane
