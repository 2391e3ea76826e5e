/*
 * Decodes a video stream on the caller's thread and queues the pictures inside the run's window
 * for the delivery thread, which scales and sends them. Connect has to succeed before packets are
 * decoded at all. Drain empties the decoder at the end and marks the branch finished.
 */
#include "engine/VideoBranch.h"

namespace quorvane {

VideoBranch::VideoBranch(AVStream* stream, CodecContextPtr decoder, std::int64_t originTime)
    : StreamBranch(RendererKind::Video, stream, std::move(decoder), originTime),
      decoded_(av_frame_alloc()),
      scaled_(av_frame_alloc()) {}

HRESULT VideoBranch::Connect(std::shared_ptr<VideoSink> sink) {
  if (!sink || Dropped()) return E_POINTER;
  request_ = sink->RequestedFormat();
  if (request_.width <= 0 || request_.height <= 0) return E_FAIL;
  av_frame_unref(scaled_.get());
  scaled_->format = request_.pixelFormat;
  scaled_->width = request_.width;
  scaled_->height = request_.height;
  if (av_frame_get_buffer(scaled_.get(), 0) < 0) return E_OUTOFMEMORY;
  // Stored last, so a first Connect that fails leaves the branch without a sink, merely following
  // the time.
  sink_ = std::move(sink);
  return S_OK;
}

HRESULT VideoBranch::HandlePacket(const AVPacket& packet) {
  if (Finished()) return S_OK;
  if (!sink_) {
    FollowPacketTime(packet);
    return S_OK;
  }
  return DecodeAndDeliver(&packet);
}

HRESULT VideoBranch::Drain() {
  const HRESULT result = sink_ && !Finished() ? DecodeAndDeliver(nullptr) : S_OK;
  MarkFinished();
  return result;
}

HRESULT VideoBranch::DecodeAndDeliver(const AVPacket* packet) {
  // A packet the decoder refuses is passed over and the run goes on. A null packet starts the
  // drain, and the frames still held are fetched below.
  if (avcodec_send_packet(decoder_.get(), packet) < 0 && packet) return S_OK;
  while (avcodec_receive_frame(decoder_.get(), decoded_.get()) >= 0) {
    const HRESULT result = DeliverFrame(*decoded_);
    av_frame_unref(decoded_.get());
    if (Failed(result)) return result;
    if (Finished()) break;
  }
  return S_OK;
}

HRESULT VideoBranch::DeliverFrame(const AVFrame& frame) {
  if (frame.best_effort_timestamp == AV_NOPTS_VALUE) return S_OK;
  const std::int64_t time = MediaTimeOf(frame.best_effort_timestamp);
  // The window is half open: a picture at exactly stop is outside and ends the branch, one at
  // exactly start is delivered.
  if (time >= window_.stop) {
    MarkFinished();
    return S_OK;
  }
  if (time < window_.start) return S_OK;
  // The clone holds its own reference to the picture's data, so decoded_ can be reused while this
  // one waits in the queue.
  std::shared_ptr<AVFrame> picture(av_frame_clone(&frame), [](AVFrame* f) { av_frame_free(&f); });
  if (!picture) return E_OUTOFMEMORY;
  const auto bytes = static_cast<std::size_t>(request_.width) * static_cast<std::size_t>(request_.height) * 3 / 2;
  return delivery_->Push([this, picture, time] { return ScaleAndSend(*picture, time); }, bytes);
}

HRESULT VideoBranch::ScaleAndSend(const AVFrame& frame, std::int64_t time) {
  // The call takes over the released context: it returns it if the formats still match, or frees
  // it and makes another.
  scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height,
                                     static_cast<AVPixelFormat>(frame.format), request_.width, request_.height,
                                     request_.pixelFormat, SWS_BICUBIC, nullptr, nullptr, nullptr));
  // The sink may still hold the last picture's buffer, so it must not be overwritten in place.
  if (!scaler_ || av_frame_make_writable(scaled_.get()) < 0) return S_OK;
  sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, scaled_->data, scaled_->linesize);
  return sink_->FrameCB(static_cast<double>(time) / 10'000'000.0, *scaled_);
}

}  // namespace quorvane
