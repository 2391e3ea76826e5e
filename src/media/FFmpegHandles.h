#pragma once
#include <cstddef>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace quorvane {

// One owner for each FFmpeg handle.
struct FormatContextCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
// Output contexts are freed, not closed: their AVIOContext has its own owner.
struct OutputFormatContextFreer {
  void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};
struct IoContextCloser {
  void operator()(AVIOContext* context) const { avio_closep(&context); }
};
// An AVIOContext made with avio_alloc_context: its buffer is its own (FFmpeg may have
// replaced the one it was given).
struct CustomIoContextFreer {
  void operator()(AVIOContext* context) const {
    av_freep(&context->buffer);
    avio_context_free(&context);
  }
};
struct CodecContextFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ResamplerFreer {
  void operator()(SwrContext* context) const { swr_free(&context); }
};
struct AudioFifoFreer {
  void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
struct ScalerFreer {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct BufferUnreferencer {
  void operator()(AVBufferRef* buffer) const { av_buffer_unref(&buffer); }
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;
using OutputFormatContextPtr = std::unique_ptr<AVFormatContext, OutputFormatContextFreer>;
using IoContextPtr = std::unique_ptr<AVIOContext, IoContextCloser>;
using CustomIoContextPtr = std::unique_ptr<AVIOContext, CustomIoContextFreer>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;
using BufferRefPtr = std::unique_ptr<AVBufferRef, BufferUnreferencer>;

// A context for avformat_open_input that takes a stream for each of up to kMostInputStreams
// attached pictures (a FLAC of a thousand picture blocks passes libavformat's default of
// 1,000), a bound that keeps a crafted file's streams to tens of MiB; null without memory.
// From the first call on, FFmpeg allocates at most kLargestFFmpegAllocation at once: its
// demuxers allocate what a header claims (an APE tag item, an ID3v2 frame of gigabytes in a
// file of a few hundred bytes), and nothing real takes that much in one piece.
constexpr int kMostInputStreams = 4096;
constexpr std::size_t kLargestFFmpegAllocation = 256 * 1024 * 1024;
AVFormatContext* NewInputContext();

// av_err2str for C++.
std::string AvErrorText(int error);

}  // namespace quorvane
