/*
 * Repacks interleaved 16-bit buffers of any length into encoder frames of planar float and passes
 * full frames to the muxer. A remainder waits in frame_, counted by filled_, until the next buffer
 * or the destructor completes or sends it. Only the first buffer's time sets the timestamp; from
 * there on it advances by the samples sent.
 */
#include "engine/converters/AsfAudioInput.h"

#include <algorithm>
#include <cmath>

namespace quorvane {
namespace {
constexpr double kMediaUnitsPerSecond = 10'000'000.0;
// Maps -32768 to -1.0 and 32767 to just below 1.0.
constexpr float kSampleScale = 1.0f / 32768.0f;
}  // namespace

AsfAudioInput::AsfAudioInput(std::shared_ptr<AsfMuxer> muxer, std::uint16_t streamNumber, std::int64_t runStart,
                             std::shared_ptr<AsfWriteState> state)
    : muxer_(std::move(muxer)),
      streamNumber_(streamNumber),
      runStart_(runStart),
      state_(std::move(state)),
      frame_(av_frame_alloc()) {
  const AVCodecContext& encoder = *muxer_->Encoder(streamNumber_);
  sampleRate_ = encoder.sample_rate;
  channels_ = encoder.ch_layout.nb_channels;
  frameSize_ = encoder.frame_size;
  frame_->format = encoder.sample_fmt;
  frame_->sample_rate = sampleRate_;
  av_channel_layout_copy(&frame_->ch_layout, &encoder.ch_layout);
}

AsfAudioInput::~AsfAudioInput() {
  if (filled_ > 0) SendFrame();
}

AudioRequest AsfAudioInput::RequestedFormat() const { return {sampleRate_, channels_}; }

HRESULT AsfAudioInput::StartFrame() {
  // Set first, because FFmpeg sizes a new buffer by it.
  frame_->nb_samples = frameSize_;
  if (!frame_->buf[0]) return av_frame_get_buffer(frame_.get(), 0) < 0 ? E_OUTOFMEMORY : S_OK;
  // The encoder may still hold the last frame's buffer.
  return av_frame_make_writable(frame_.get()) < 0 ? E_OUTOFMEMORY : S_OK;
}

HRESULT AsfAudioInput::SendFrame() {
  frame_->nb_samples = filled_;
  frame_->pts = nextPts_;
  nextPts_ += filled_;
  // Cleared before the result is known, so the destructor doesn't send a failed frame again.
  filled_ = 0;
  return muxer_->Encode(streamNumber_, *frame_);
}

HRESULT AsfAudioInput::BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) {
  const long bytesPerFrame = 2L * channels_;
  // Bytes beyond the last whole sample frame are ignored.
  const long samples = length / bytesPerFrame;
  if (samples <= 0) return S_OK;
  if (nextPts_ < 0) {
    // With a run start of 20,000,000 (2 s), a first buffer at 2.5 s and 44100 Hz, the count starts
    // at 22050. Clamping at 0 also keeps the -1 mark from coming back.
    const double offset = sampleTimeSeconds - static_cast<double>(runStart_) / kMediaUnitsPerSecond;
    nextPts_ = std::max<std::int64_t>(0, std::llround(offset * sampleRate_));
  }
  for (long done = 0; done < samples;) {
    if (filled_ == 0) {
      if (const HRESULT started = StartFrame(); Failed(started)) return started;
    }
    // With 1500 of 2048 places filled and 1000 samples arriving, 548 complete this frame and 452
    // begin the next.
    const int take = static_cast<int>(std::min<long>(frameSize_ - filled_, samples - done));
    const std::uint8_t* source = buffer + done * bytesPerFrame;
    for (int channel = 0; channel < channels_; ++channel) {
      auto* plane = reinterpret_cast<float*>(frame_->extended_data[channel]) + filled_;
      const std::uint8_t* sample = source + 2 * channel;
      for (int i = 0; i < take; ++i, sample += bytesPerFrame) {
        const auto value = static_cast<std::int16_t>(sample[0] | (sample[1] << 8));
        plane[i] = static_cast<float>(value) * kSampleScale;
      }
    }
    filled_ += take;
    done += take;
    if (filled_ == frameSize_) {
      if (const HRESULT sent = SendFrame(); Failed(sent)) return sent;
    }
  }
  // Progress is reported in the source's media time, from this buffer's own time rather than from
  // nextPts_.
  const double end = sampleTimeSeconds + static_cast<double>(samples) / sampleRate_;
  state_->Reached(std::llround(end * kMediaUnitsPerSecond));
  return S_OK;
}

}  // namespace quorvane
