/*
 * Encodes one segment of a FLAC stream into finished frames that already carry their numbers in
 * the whole stream. Encode opens a fresh encoder per call, feeds it the samples block by block,
 * drains its packets after each block and flushes it at the end. Every packet with data is
 * renumbered from the segment's first frame number and appended to one buffer, with its size and
 * duration noted beside it. Encode changes no member, and failures come back in the result's
 * status, sometimes with a text.
 */
#include "writers/FlacSegmentEncoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "writers/FlacFrames.h"

namespace quorvane {
namespace {

// Records a failure in the referenced result and returns it, so that Encode can fail in a single
// return statement.
struct SegmentFailure {
  EncodedFlacSegment& encoded;
  EncodedFlacSegment& operator()(WriterStatus result, const std::string& what, int error) {
    encoded.result = result;
    encoded.problem = what + ": " + AvErrorText(error);
    return encoded;
  }
};

}  // namespace

FlacSegmentEncoder::FlacSegmentEncoder(EncodedFormat format, const PcmShape& input, int encoderFlags)
    : format_(std::move(format)), input_(input), encoderFlags_(encoderFlags) {}

EncodedFlacSegment FlacSegmentEncoder::Encode(const FlacSegment& segment) const {
  EncodedFlacSegment encoded;
  SegmentFailure fail{encoded};
  const AVCodec* codec = avcodec_find_encoder_by_name(format_.encoderName.c_str());
  if (!codec || format_.setups.empty()) {
    encoded.result = WriterStatus::EncoderInitFailed;
    return encoded;
  }
  CodecContextPtr encoder(avcodec_alloc_context3(codec));
  FramePtr frame(av_frame_alloc());
  PacketPtr packet(av_packet_alloc());
  if (!encoder || !frame || !packet) {
    encoded.result = WriterStatus::NoOutputBuffer;
    return encoded;
  }
  // The stream's encoder opened with the first set-up, which took this source.
  format_.setups.front()(*encoder, input_);
  // Replaces whatever flags the set-up chose, and has to come before the encoder is opened.
  encoder->flags = encoderFlags_;
  if (const int error = avcodec_open2(encoder.get(), codec, nullptr); error < 0)
    return fail(WriterStatus::EncoderInitFailed, "the " + format_.displayName + " encoder can't be opened", error);

  const auto bytesPerFrame = static_cast<std::size_t>(av_get_bytes_per_sample(encoder->sample_fmt)) *
                             static_cast<std::size_t>(encoder->ch_layout.nb_channels);
  // The encoder settles its block size while opening, so this can't be read earlier.
  const auto blockSize = static_cast<std::size_t>(encoder->frame_size);
  std::uint64_t number = segment.firstFrameNumber;
  // Takes packets until the encoder wants more input (EAGAIN) or has been flushed dry (EOF); both
  // count as success.
  const auto receive = [&]() -> WriterStatus {
    for (;;) {
      const int received = avcodec_receive_packet(encoder.get(), packet.get());
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return WriterStatus::Ok;
      if (received < 0) return fail(WriterStatus::EncodeFailed, "the " + format_.displayName + " encoder failed", received).result;
      // The flush gives the encoder's own STREAMINFO in an empty packet: the stream's is built whole.
      if (packet->size > 0) {
        // The size is measured by the buffer's growth because renumbering can lengthen a frame:
        // number 0 is coded in one byte, number 128 in two.
        const std::size_t before = encoded.frames.size();
        if (!AppendRenumberedFlacFrame(packet->data, static_cast<std::size_t>(packet->size), number++, encoded.frames)) {
          av_packet_unref(packet.get());
          encoded.result = WriterStatus::EncodeFailed;
          encoded.problem = "the " + format_.displayName + " encoder gave a frame that can't be read";
          return encoded.result;
        }
        encoded.frameBytes.push_back(encoded.frames.size() - before);
        encoded.frameSamples.push_back(packet->duration);
      }
      av_packet_unref(packet.get());
    }
  };
  for (std::size_t done = 0; done < segment.sampleFrames;) {
    // The last block may be short: 10000 samples in blocks of 4096 go in as 4096, 4096 and 1808.
    const std::size_t count = std::min(blockSize, segment.sampleFrames - done);
    // Drops the previous buffer, which the encoder may still hold, and clears the fields; format,
    // count and layout must be set again before a new buffer can be allocated.
    av_frame_unref(frame.get());
    frame->nb_samples = static_cast<int>(count);
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    if (av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0) {
      encoded.result = WriterStatus::NoOutputBuffer;
      return encoded;
    }
    std::memcpy(frame->data[0], segment.samples.data() + done * bytesPerFrame, count * bytesPerFrame);
    frame->pts = static_cast<std::int64_t>(done);
    if (const int error = avcodec_send_frame(encoder.get(), frame.get()); error < 0)
      return fail(WriterStatus::EncodeFailed, "the " + format_.displayName + " encoder failed", error);
    if (Failed(receive())) return encoded;
    done += count;
  }
  if (const int error = avcodec_send_frame(encoder.get(), nullptr); error < 0)
    return fail(WriterStatus::EncodeFailed, "the " + format_.displayName + " encoder failed", error);
  // A failure here is already recorded in `encoded`, so the returned status isn't needed.
  receive();
  return encoded;
}

}  // namespace quorvane
