#pragma once
#include <memory>

#include "engine/LoudnessMeter.h"
#include "engine/MediaSinks.h"
#include "engine/MeterFeed.h"

namespace quorvane {

// Stands before another sink and measures every buffer on its way there.
class MeteredSink : public AudioSink {
 public:
  MeteredSink(std::shared_ptr<AudioSink> next, std::shared_ptr<LoudnessMeter> meter)
      : next_(std::move(next)), feed_(std::move(meter)) {}

  AudioRequest RequestedFormat() const override { return next_->RequestedFormat(); }
  HRESULT BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) override;

 private:
  std::shared_ptr<AudioSink> next_;
  MeterFeed feed_;
};

}  // namespace quorvane
