#include "writers/SegmentEncoder.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>

namespace quorvane {

SegmentEncoder::SegmentEncoder(EncodedFormat format, const PcmShape& input, int encoderFlags, bool reusable)
    : format_(std::move(format)), input_(input), encoderFlags_(encoderFlags), reusable_(reusable) {}

EncodedPackets SegmentEncoder::Encode(const EncoderSegment& segment, CodecContextPtr& kept) const {
  EncodedPackets encoded;
  const auto fail = [&encoded, this](WriterStatus result, int error) -> EncodedPackets& {
    encoded.result = result;
    encoded.problem = "the " + format_.displayName + " encoder failed: " + AvErrorText(error);
    return encoded;
  };
  const AVCodec* codec = avcodec_find_encoder_by_name(format_.encoderName.c_str());
  if (!codec || format_.setups.empty()) {
    encoded.result = WriterStatus::EncoderInitFailed;
    return encoded;
  }
  CodecContextPtr encoder = reusable_ ? std::move(kept) : nullptr;
  FramePtr frame(av_frame_alloc());
  PacketPtr packet(av_packet_alloc());
  if (!encoder) {
    encoder.reset(avcodec_alloc_context3(codec));
    if (!encoder) {
      encoded.result = WriterStatus::NoOutputBuffer;
      return encoded;
    }
    // The stream's encoder opened with the first set-up, which took this source.
    format_.setups.front()(*encoder, input_);
    encoder->flags = encoderFlags_;
    if (const int error = avcodec_open2(encoder.get(), codec, nullptr); error < 0)
      return fail(WriterStatus::EncoderInitFailed, error);
  }
  if (!frame || !packet) {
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
      if (received < 0) return fail(WriterStatus::EncodeFailed, received).result;
      // An empty packet carries only side data the stream's writer makes for the whole stream.
      if (packet->size > 0 && packet->pts >= keptFrom && packet->pts < keptUntil) {
        encoded.data.insert(encoded.data.end(), packet->data, packet->data + packet->size);
        encoded.bytes.push_back(static_cast<std::size_t>(packet->size));
        encoded.pts.push_back(packet->pts);
        encoded.durations.push_back(packet->duration);
      }
      av_packet_unref(packet.get());
    }
  };
  for (std::size_t done = 0; done < segment.sampleFrames;) {
    const std::size_t count = std::min(frameSize, segment.sampleFrames - done);
    av_frame_unref(frame.get());
    frame->nb_samples = static_cast<int>(count);
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    if (av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0) {
      encoded.result = WriterStatus::NoOutputBuffer;
      return encoded;
    }
    std::memcpy(frame->data[0], segment.samples.data() + done * bytesPerFrame, count * bytesPerFrame);
    frame->pts = segment.firstSample + static_cast<std::int64_t>(done);
    if (const int error = avcodec_send_frame(encoder.get(), frame.get()); error < 0)
      return fail(WriterStatus::EncodeFailed, error);
    if (Failed(receive())) return encoded;
    done += count;
  }
  // A kept encoder has nothing left in it. A fresh one is drained even where the next segment
  // goes on, so that none is closed with samples queued: its padded last packet is dropped.
  if (reusable_ && !segment.last) {
    kept = std::move(encoder);
    return encoded;
  }
  if (const int error = avcodec_send_frame(encoder.get(), nullptr); error < 0)
    return fail(WriterStatus::EncodeFailed, error);
  receive();
  return encoded;
}

}  // namespace quorvane
