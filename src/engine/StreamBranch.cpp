/*
 * Holds what audio and video branches share: dropping a stream, starting a run and following time
 * against the run's window.
 */
#include "engine/StreamBranch.h"

namespace quorvane {
namespace {
constexpr AVRational kMediaTimeBase{1, 10'000'000};
}

StreamBranch::StreamBranch(RendererKind kind, AVStream* stream, CodecContextPtr decoder, std::int64_t originTime)
    : stream_(stream), decoder_(std::move(decoder)), kind_(kind), originTime_(originTime) {}

void StreamBranch::Drop() {
  dropped_ = true;
  decoder_.reset();
  ReleaseSink();
  stream_->discard = AVDISCARD_ALL;
}

void StreamBranch::BeginRun(const RunWindow& window, DeliveryQueue& delivery) {
  window_ = window;
  delivery_ = &delivery;
  finished_ = false;
  // Clears what an earlier run left in the decoder, and lets a drained one accept packets again.
  if (decoder_) avcodec_flush_buffers(decoder_.get());
}

std::int64_t StreamBranch::MediaTimeOf(std::int64_t timestamp) const {
  // With time base 1/48000 and origin 48000, timestamp 72000 gives 5,000,000, half a second.
  return av_rescale_q(timestamp - originTime_, stream_->time_base, kMediaTimeBase);
}

void StreamBranch::FollowPacketTime(const AVPacket& packet) {
  const std::int64_t timestamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
  if (timestamp != AV_NOPTS_VALUE && MediaTimeOf(timestamp) >= window_.stop) MarkFinished();
}

}  // namespace quorvane
