#pragma once
#include <memory>

#include "engine/MediaSinks.h"
#include "engine/StreamBranch.h"

namespace quorvane {

// A video stream's branch: with a sink it decodes and hands over the pictures of the run's
// window scaled to what the sink asks for; without one it only follows the stream's time.
class VideoBranch : public StreamBranch {
 public:
  VideoBranch(AVStream* stream, CodecContextPtr decoder, std::int64_t originTime);

  HRESULT Connect(std::shared_ptr<VideoSink> sink);
  HRESULT HandlePacket(const AVPacket& packet) override;
  HRESULT Drain() override;
  void ReleaseSink() override { sink_.reset(); }

 private:
  HRESULT DecodeAndDeliver(const AVPacket* packet);
  HRESULT DeliverFrame(const AVFrame& frame);
  // Runs on the delivery thread, which alone uses the scaler and the scaled picture.
  HRESULT ScaleAndSend(const AVFrame& frame, std::int64_t time);

  std::shared_ptr<VideoSink> sink_;
  VideoRequest request_;
  FramePtr decoded_;
  FramePtr scaled_;
  ScalerPtr scaler_;
};

}  // namespace quorvane
