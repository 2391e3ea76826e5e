#pragma once
#include <memory>

#include "engine/LoudnessMeter.h"
#include "engine/MediaSinks.h"

namespace quorvane {

// Stands before another sink and measures every buffer on its way there.
class MeteredSink : public AudioSink {
 public:
  MeteredSink(std::shared_ptr<AudioSink> next, std::shared_ptr<LoudnessMeter> meter)
      : next_(std::move(next)), meter_(std::move(meter)) {}

  AudioRequest RequestedFormat() const override { return next_->RequestedFormat(); }
  HRESULT BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) override;

 private:
  std::shared_ptr<AudioSink> next_;
  std::shared_ptr<LoudnessMeter> meter_;
};

}  // namespace quorvane
