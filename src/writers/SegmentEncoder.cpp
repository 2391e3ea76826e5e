#include "writers/SegmentEncoder.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>

namespace quorvane {
namespace {

// The segment's buffer stays the segment's: the encoder's references to it free nothing.
void LeaveWithSegment(void*, std::uint8_t*) {}

// The whole segment's samples as one FFmpeg buffer the encoder's frames refer to, so that it
// reads them where they are instead of from a copy. FFmpeg's encoders let go of each frame
// before the packets it makes are all received, so none outlives the segment.
BufferRefPtr ReferToSamples(const EncoderSegment& segment) {
  auto* samples = const_cast<std::uint8_t*>(segment.samples.data());
  return BufferRefPtr(
      av_buffer_create(samples, segment.samples.size(), LeaveWithSegment, nullptr, AV_BUFFER_FLAG_READONLY));
}

// Points `frame` at `count` sample frames of `samples` from `offset` bytes on.
bool ReferToFrames(AVFrame& frame, const AVCodecContext& encoder, AVBufferRef& samples, std::size_t offset,
                   std::size_t count, std::size_t bytesPerFrame) {
  av_frame_unref(&frame);
  frame.nb_samples = static_cast<int>(count);
  frame.format = encoder.sample_fmt;
  frame.sample_rate = encoder.sample_rate;
  if (av_channel_layout_copy(&frame.ch_layout, &encoder.ch_layout) < 0) return false;
  frame.buf[0] = av_buffer_ref(&samples);
  if (!frame.buf[0]) return false;
  frame.data[0] = samples.data + offset;
  frame.extended_data = frame.data;
  frame.linesize[0] = static_cast<int>(count * bytesPerFrame);
  return true;
}

}  // namespace

SegmentEncoder::SegmentEncoder(EncodedFormat format, const PcmShape& input, int encoderFlags, bool reusable)
    : format_(std::move(format)), input_(input), encoderFlags_(encoderFlags), reusable_(reusable) {}

EncodedPackets SegmentEncoder::Encode(const EncoderSegment& segment, CodecContextPtr& kept) const {
  EncodedPackets encoded;
  const auto fail = [&encoded, this](WriterStatus result, int error) {
    encoded.result = result;
    encoded.problem = "the " + format_.displayName + " encoder failed: " + AvErrorText(error);
    return result;
  };
  const AVCodec* codec = avcodec_find_encoder_by_name(format_.encoderName.c_str());
  if (!codec || format_.setups.empty()) {
    encoded.result = WriterStatus::EncoderInitFailed;
    return encoded;
  }
  CodecContextPtr encoder = reusable_ ? std::move(kept) : nullptr;
  FramePtr frame(av_frame_alloc());
  PacketPtr packet(av_packet_alloc());
  const BufferRefPtr samples = ReferToSamples(segment);
  if (!encoder) {
    encoder.reset(avcodec_alloc_context3(codec));
    if (!encoder) {
      encoded.result = WriterStatus::NoOutputBuffer;
      return encoded;
    }
    // The stream's encoder opened with the first set-up, which took this source.
    format_.setups.front()(*encoder, input_);
    encoder->flags = encoderFlags_;
    if (const int error = avcodec_open2(encoder.get(), codec, nullptr); error < 0) {
      fail(WriterStatus::EncoderInitFailed, error);
      return encoded;
    }
  }
  if (!frame || !packet || !samples) {
    encoded.result = WriterStatus::NoOutputBuffer;
    return encoded;
  }

  const auto bytesPerFrame = static_cast<std::size_t>(av_get_bytes_per_sample(encoder->sample_fmt)) *
                             static_cast<std::size_t>(encoder->ch_layout.nb_channels);
  const auto frameSize = static_cast<std::size_t>(encoder->frame_size > 0 ? encoder->frame_size : 4096);
  // A packet's time stamp is that of its first sample less the encoder's delay.
  const std::int64_t keptFrom =
      segment.firstSample + static_cast<std::int64_t>(segment.prerollFrames) - encoder->initial_padding;
  const std::int64_t keptUntil = segment.last ? INT64_MAX
                                              : segment.firstSample + static_cast<std::int64_t>(segment.sampleFrames) -
                                                    encoder->initial_padding;
  const auto receive = [&]() -> WriterStatus {
    for (;;) {
      const int received = avcodec_receive_packet(encoder.get(), packet.get());
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return WriterStatus::Ok;
      if (received < 0) return fail(WriterStatus::EncodeFailed, received);
      const bool kept = packet->size > 0 && packet->pts >= keptFrom && packet->pts < keptUntil;
      const bool endsStream = packet->size == 0 && segment.last;
      if (kept) encoded.packets.push_back(std::move(packet));
      if (endsStream) encoded.streamEnd = std::move(packet);
      if (!packet) packet.reset(av_packet_alloc());
      if (!packet) return encoded.result = WriterStatus::NoOutputBuffer;
    }
  };
  for (std::size_t done = 0; done < segment.sampleFrames;) {
    const std::size_t count = std::min(frameSize, segment.sampleFrames - done);
    if (!ReferToFrames(*frame, *encoder, *samples, done * bytesPerFrame, count, bytesPerFrame)) {
      encoded.result = WriterStatus::NoOutputBuffer;
      return encoded;
    }
    frame->pts = segment.firstSample + static_cast<std::int64_t>(done);
    const int error = avcodec_send_frame(encoder.get(), frame.get());
    av_frame_unref(frame.get());
    if (error < 0) fail(WriterStatus::EncodeFailed, error);
    if (error < 0 || Failed(receive())) return encoded;
    done += count;
  }
  // A kept encoder has nothing left in it. A fresh one is drained even where the next segment
  // goes on, so that none is closed with samples queued: its padded last packet is dropped.
  if (reusable_ && !segment.last) {
    kept = std::move(encoder);
    return encoded;
  }
  if (const int error = avcodec_send_frame(encoder.get(), nullptr); error < 0) {
    fail(WriterStatus::EncodeFailed, error);
    return encoded;
  }
  receive();
  return encoded;
}

}  // namespace quorvane
