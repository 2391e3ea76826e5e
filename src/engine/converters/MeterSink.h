#pragma once
#include <atomic>
#include <memory>

#include "engine/LoudnessMeter.h"
#include "engine/MediaSinks.h"
#include "engine/MeterFeed.h"

namespace quorvane {

// Takes one stream's PCM and only measures it: the decode-only pass before normalising.
class MeterSink : public AudioSink {
 public:
  MeterSink(std::shared_ptr<LoudnessMeter> meter, const AudioRequest& request)
      : feed_(std::move(meter)), request_(request) {}

  AudioRequest RequestedFormat() const override { return request_; }
  HRESULT BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) override;
  // Start time of the last buffer, -0.0000001 s until one has arrived.
  double LastSampleTime() const { return lastSampleTime_.load(); }

 private:
  MeterFeed feed_;
  AudioRequest request_;
  std::atomic<double> lastSampleTime_{-0.0000001};
};

}  // namespace quorvane
