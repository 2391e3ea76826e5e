/*
 * Encodes the frames of all streams on one worker thread and writes the packets to an ASF file.
 * Open prepares encoders, file and header in that order and starts the worker last; Encode only
 * queues references to frames. The worker alone uses the encoders, the packet and the format
 * context until Finish has joined it. Failures gather in the shared state, so one from the worker
 * reaches the caller with a later Encode. The destructor runs Finish, which drains the encoders
 * and completes the file.
 */
#include "engine/converters/AsfMuxer.h"

#include <algorithm>

#include "engine/converters/WmConstants.h"

namespace quorvane {
namespace {

constexpr AVRational kMediaTimeBase{1, 10'000'000};
// Enough to keep the encoder busy while the graph decodes, little enough to bound memory.
constexpr std::size_t kMaxQueuedFrames = 32;

// Error codes of FFmpeg are negative, so they travel as failing results unchanged.
HRESULT ResultOf(int error) { return error < 0 ? static_cast<HRESULT>(error) : S_OK; }

void ConfigureAudio(AVCodecContext& encoder, const WmStreamConfig& config) {
  encoder.sample_fmt = AV_SAMPLE_FMT_FLTP;
  encoder.sample_rate = config.audio.sampleRate;
  av_channel_layout_default(&encoder.ch_layout, config.audio.channels);
  encoder.bit_rate = config.bitrate;
  // Timestamps therefore count samples, as AsfAudioInput supplies them: at 48000 Hz, 48000 is one
  // second.
  encoder.time_base = AVRational{1, config.audio.sampleRate};
}

void ConfigureVideo(AVCodecContext& encoder, const WmStreamConfig& config) {
  const WmVideoFormat& video = config.video;
  encoder.pix_fmt = AV_PIX_FMT_YUV420P;
  encoder.width = video.width;
  encoder.height = video.height;
  // A frame time of 333333 is 30 frames per second, not 30.00003.
  encoder.framerate = av_d2q(10'000'000.0 / static_cast<double>(video.frameTime), 1001);
  // Timestamps count frames: 333333 gives a rate of 30/1 and a time base of 1/30.
  encoder.time_base = av_inv_q(encoder.framerate);
  encoder.bit_rate = config.bitrate;
  encoder.max_b_frames = 0;
  if (video.maxKeyFrameSpacing > 0) {
    // A spacing of 80,000,000 (8 s) at 30 frames per second becomes 240 frames. The clamp keeps at
    // least one frame and makes the cast to int fit.
    const auto framesBetweenKeys = av_rescale_q(video.maxKeyFrameSpacing, kMediaTimeBase, encoder.time_base);
    encoder.gop_size = static_cast<int>(std::clamp<std::int64_t>(framesBetweenKeys, 1, 100'000));
  }
}

}  // namespace

AsfMuxer::AsfMuxer(std::shared_ptr<AsfWriteState> state) : state_(std::move(state)), packet_(av_packet_alloc()) {}

// Also runs for a muxer that Open gave up half built, which is why Finish tests what exists before
// each step.
AsfMuxer::~AsfMuxer() { Finish(); }

HRESULT AsfMuxer::Open(const std::string& path, std::shared_ptr<OutputFile> file, const WmProfile& profile,
                       std::shared_ptr<AsfWriteState> state, std::shared_ptr<AsfMuxer>& muxer) {
  std::shared_ptr<AsfMuxer> opened(new AsfMuxer(std::move(state)));
  if (!opened->packet_) return E_OUTOFMEMORY;
  AVFormatContext* format = nullptr;
  if (const int error = avformat_alloc_output_context2(&format, nullptr, "asf", nullptr); error < 0)
    return ResultOf(error);
  opened->format_.reset(format);
  // Every encoder is opened before the file is created, so a profile that can't be encoded leaves
  // no new file behind.
  for (const WmStreamConfig& config : profile.Streams()) {
    if (const HRESULT added = opened->AddStream(config); Failed(added)) return added;
  }
  if (!file) {
    OutputStatus status;
    file = OutputFile::CreateReplacing(path, status);
    if (!file) {
      opened->state_->failure.RecordProblem(status.reason);
      return ResultOf(AVERROR(status.error));
    }
    // Only a file made here is published or discarded by Finish; one passed in is left to its
    // owner.
    opened->ownsFile_ = true;
  }
  opened->file_ = std::move(file);
  opened->io_ = OpenDescriptorForWriting(opened->file_->Descriptor());
  if (!opened->io_) return E_OUTOFMEMORY;
  format->pb = opened->io_.get();
  if (const int error = avformat_write_header(format, nullptr); error < 0) return ResultOf(error);
  opened->headerWritten_ = true;
  // Started when nothing more can fail. The raw pointer keeps no reference, so the last owner's
  // release still reaches the destructor, which joins the thread before the members go.
  opened->encoding_ = std::thread([raw = opened.get()] { raw->EncodeQueuedFrames(); });
  muxer = std::move(opened);
  return S_OK;
}

HRESULT AsfMuxer::AddStream(const WmStreamConfig& config) {
  const bool audio = config.type == WmStreamType::Audio;
  const AVCodec* codec = avcodec_find_encoder(audio ? AV_CODEC_ID_WMAV2 : AV_CODEC_ID_WMV2);
  if (!codec) return E_NOTIMPL;
  CodecContextPtr encoder(avcodec_alloc_context3(codec));
  if (!encoder) return E_OUTOFMEMORY;
  if (audio)
    ConfigureAudio(*encoder, config);
  else
    ConfigureVideo(*encoder, config);
  // Has to be set before the encoder is opened, which is when it prepares its header data.
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int error = avcodec_open2(encoder.get(), codec, nullptr); error < 0) return ResultOf(error);
  AVStream* stream = avformat_new_stream(format_.get(), nullptr);
  if (!stream) return E_OUTOFMEMORY;
  if (const int error = avcodec_parameters_from_context(stream->codecpar, encoder.get()); error < 0)
    return ResultOf(error);
  stream->time_base = encoder->time_base;
  outputs_.push_back(Output{config.streamNumber, std::move(encoder), stream});
  return S_OK;
}

// Queued jobs keep this pointer. It stays valid because outputs_ grows only in AddStream, before
// the worker starts.
AsfMuxer::Output* AsfMuxer::Find(std::uint16_t streamNumber) {
  for (auto& output : outputs_) {
    if (output.streamNumber == streamNumber) return &output;
  }
  return nullptr;
}

const AVCodecContext* AsfMuxer::Encoder(std::uint16_t streamNumber) const {
  for (const auto& output : outputs_) {
    if (output.streamNumber == streamNumber) return output.encoder.get();
  }
  return nullptr;
}

HRESULT AsfMuxer::Encode(std::uint16_t streamNumber, const AVFrame& frame) {
  Output* output = Find(streamNumber);
  if (!output) return E_INVALIDARG;
  // This shares the frame's buffer, so the caller must make its frame writable before filling it
  // again.
  FramePtr reference(av_frame_clone(&frame));
  if (!reference) return E_OUTOFMEMORY;
  {
    std::unique_lock lock(queueMutex_);
    // Holds the caller back while 32 frames wait, until the worker takes one.
    frameTaken_.wait(lock, [this] { return queue_.size() < kMaxQueuedFrames; });
    queue_.push_back(Job{output, std::move(reference)});
  }
  frameQueued_.notify_one();
  // The first failure so far, perhaps from an earlier frame or another stream; this frame's own
  // result may come later.
  return state_->failure.First();
}

void AsfMuxer::EncodeQueuedFrames() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(queueMutex_);
      frameQueued_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      // Closing alone doesn't end the loop: the frames still queued are handled first.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Frames are taken off even after a failure, so a caller waiting in Encode wakes and receives
    // it.
    frameTaken_.notify_one();
    // After a failure the file is lost; the rest is not worth encoding.
    if (!Failed(state_->failure.First())) state_->failure.Record(EncodeNow(*job.output, job.frame.get()));
  }
}

HRESULT AsfMuxer::EncodeNow(Output& output, const AVFrame* frame) {
  const HRESULT sent = ResultOf(avcodec_send_frame(output.encoder.get(), frame));
  return Failed(sent) ? sent : WritePackets(output);
}

HRESULT AsfMuxer::WritePackets(Output& output) {
  for (;;) {
    const int received = avcodec_receive_packet(output.encoder.get(), packet_.get());
    // The encoder wants more input, or is fully drained; both are normal ends.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return S_OK;
    if (received < 0) return ResultOf(received);
    packet_->stream_index = output.stream->index;
    // Writing the header may have changed the stream's time base. With milliseconds there, 22050
    // at 1/44100 becomes 500.
    av_packet_rescale_ts(packet_.get(), output.encoder->time_base, output.stream->time_base);
    // Takes over the packet's data and leaves the packet blank, ready for the next round.
    if (const int error = av_interleaved_write_frame(format_.get(), packet_.get()); error < 0) return ResultOf(error);
  }
}

void AsfMuxer::Finish() {
  if (encoding_.joinable()) {
    {
      std::lock_guard lock(queueMutex_);
      // Set under the lock, so the worker can't miss it between testing the condition and going to
      // sleep.
      closing_ = true;
    }
    frameQueued_.notify_one();
    // From here on this thread alone uses the encoders and the format context.
    encoding_.join();
  }
  if (headerWritten_) {
    // A null frame drains each encoder.
    for (auto& output : outputs_) state_->failure.Record(EncodeNow(output, nullptr));
    // Follows the draining, since no packet may be written after the trailer.
    state_->failure.Record(ResultOf(av_write_trailer(format_.get())));
  }
  if (io_) {
    // Buffered bytes may fail only when flushed, so the error is read afterwards.
    avio_flush(io_.get());
    state_->failure.Record(ResultOf(io_->error));
    format_->pb = nullptr;
    io_.reset();
  }
  if (file_ && ownsFile_) {
    // A file that failed halfway is still a valid, shorter file, but it never replaces another.
    if (Failed(state_->failure.First()) && file_->Replaces()) {
      file_->Discard();
    } else if (const OutputStatus published = file_->Publish(); !published.Ok()) {
      // No Encode follows to return this failure, so the shared state is where it can still be
      // read.
      state_->failure.RecordProblem(published.reason);
      state_->failure.Record(ResultOf(AVERROR(published.error)));
    }
  }
  file_.reset();
}

}  // namespace quorvane
