/*
 * Moves the graph's pictures onto the encoder's frame grid and hands them to the muxer's queue.
 * The constructor reads size, pixel format and time base from the stream's open encoder, so the
 * stream number must be one the muxer knows.
 */
#include "engine/converters/AsfVideoInput.h"

#include <cmath>

namespace quorvane {
namespace {
constexpr AVRational kMediaTimeBase{1, 10'000'000};
}

AsfVideoInput::AsfVideoInput(std::shared_ptr<AsfMuxer> muxer, std::uint16_t streamNumber, std::int64_t runStart,
                             std::int64_t maxKeyFrameSpacing, std::shared_ptr<AsfWriteState> state)
    : muxer_(std::move(muxer)),
      streamNumber_(streamNumber),
      runStart_(runStart),
      state_(std::move(state)),
      frame_(av_frame_alloc()) {
  const AVCodecContext& encoder = *muxer_->Encoder(streamNumber_);
  request_ = VideoRequest{encoder.width, encoder.height, encoder.pix_fmt};
  timeBase_ = encoder.time_base;
  if (maxKeyFrameSpacing > 0) framesBetweenKeys_ = av_rescale_q(maxKeyFrameSpacing, kMediaTimeBase, timeBase_);
}

VideoRequest AsfVideoInput::RequestedFormat() const { return request_; }

HRESULT AsfVideoInput::FrameCB(double sampleTimeSeconds, const AVFrame& frame) {
  const std::int64_t time = std::llround(sampleTimeSeconds * 10'000'000.0);
  const std::int64_t pts = av_rescale_q_rnd(time - runStart_, kMediaTimeBase, timeBase_,
                                            static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
  // With a time base of 1/30, times 0, 166667 and 333333 after runStart_ give pts 0, 1 and 1, so
  // the third picture is dropped. Pictures more than half a slot before runStart_ get a negative
  // pts and go too.
  if (pts < 0 || pts <= lastPts_) return S_OK;
  if (av_frame_ref(frame_.get(), &frame) < 0) return E_OUTOFMEMORY;
  frame_->pts = pts;
  const bool keyDue = lastKeyPts_ < 0 || (framesBetweenKeys_ > 0 && pts - lastKeyPts_ >= framesBetweenKeys_);
  frame_->pict_type = keyDue ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  if (keyDue) lastKeyPts_ = pts;
  const HRESULT result = muxer_->Encode(streamNumber_, *frame_);
  av_frame_unref(frame_.get());
  lastPts_ = pts;
  // One time base tick past the picture's time, counted even when Encode failed.
  state_->Reached(time + av_rescale_q(1, timeBase_, kMediaTimeBase));
  return result;
}

}  // namespace quorvane
