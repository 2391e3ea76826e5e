/*
 * Decodes an output's audio from its first packet to its last and returns the first failure as
 * text, or nothing when all of it decodes. The file is opened with the demuxer its format calls
 * for, the packets of its best audio stream go through DecodeAll one by one, and the decoder is
 * flushed at the end. The sample count runs on across those calls, while the decoded audio itself
 * is dropped.
 */
#include "engine/OutputDecodeCheck.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "media/FFmpegHandles.h"
#include "media/FormatLookup.h"

namespace quorvane {
namespace {

const char* DemuxerOf(int outputFormat) {
  switch (outputFormat) {
    case FormatCode::Wav: return "wav";
    case FormatCode::Wma: return "asf";
    case FormatCode::Mp3: return "mp3";
    case FormatCode::Ogg:
    case FormatCode::Opus: return "ogg";
    case FormatCode::Flac: return "flac";
    case FormatCode::M4a: return "mov";
    default: return nullptr;
  }
}

// Hands one packet (or, with none, the end) to the decoder and takes every frame it gives.
int DecodeAll(AVCodecContext& decoder, const AVPacket* packet, AVFrame& frame, std::int64_t& samples) {
  if (const int error = avcodec_send_packet(&decoder, packet); error < 0) return error;
  for (;;) {
    const int error = avcodec_receive_frame(&decoder, &frame);
    // EAGAIN asks for another packet and EOF ends a flush, so both are normal. Emptying the
    // decoder here keeps the next send from being refused.
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return 0;
    if (error < 0) return error;
    samples += frame.nb_samples;
    av_frame_unref(&frame);
  }
}

}  // namespace

std::optional<std::string> WhyOutputDoesNotDecodeWhole(const std::string& path, int outputFormat) {
  const AVInputFormat* demuxer = av_find_input_format(DemuxerOf(outputFormat));
  AVFormatContext* opened = NewInputContext();
  if (const int error = avformat_open_input(&opened, path.c_str(), demuxer, nullptr); error < 0)
    return "it can't be opened (" + AvErrorText(error) + ")";
  // Owned only from here, because avformat_open_input frees the context itself when it fails.
  const FormatContextPtr format(opened);
  if (const int error = avformat_find_stream_info(format.get(), nullptr); error < 0)
    return "its streams can't be read (" + AvErrorText(error) + ")";
  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) return std::string("it holds no audio stream");
  const CodecContextPtr decoder(avcodec_alloc_context3(codec));
  const PacketPtr packet(av_packet_alloc());
  const FramePtr frame(av_frame_alloc());
  if (!decoder || !packet || !frame) return std::string("there was not enough memory to check it");
  avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar);
  // A damaged frame must be an error, not a frame of silence the decoder makes up.
  decoder->err_recognition |= AV_EF_CRCCHECK | AV_EF_EXPLODE;
  if (const int error = avcodec_open2(decoder.get(), codec, nullptr); error < 0)
    return "its audio can't be decoded (" + AvErrorText(error) + ")";
  std::int64_t samples = 0;
  int error = 0;
  while ((error = av_read_frame(format.get(), packet.get())) >= 0) {
    const int decoded = packet->stream_index == stream ? DecodeAll(*decoder, packet.get(), *frame, samples) : 0;
    av_packet_unref(packet.get());
    if (decoded < 0) return "a frame of it does not decode (" + AvErrorText(decoded) + ")";
  }
  // The loop ends on any negative result, but only end of file means that everything was read.
  if (error != AVERROR_EOF) return "it can't be read to its end (" + AvErrorText(error) + ")";
  // A decoder may hold frames back, so damage near the end can first show in this flush.
  if (const int flushed = DecodeAll(*decoder, nullptr, *frame, samples); flushed < 0)
    return "its last frame does not decode (" + AvErrorText(flushed) + ")";
  if (samples == 0) return std::string("it holds no sample");
  return std::nullopt;
}

}  // namespace quorvane
