/*
 * Encodes PCM into a container file through FFmpeg. Open builds the encoder, the converter, the
 * file and the header in that order; Write converts bytes into the conversion's queue,
 * EncodeQueued cuts that queue into frames, and Encode passes the resulting packets to the muxer.
 * The muxer's bytes come back through WriteToOutput and SeekInOutput to the base class's file
 * calls. streamFailure_ keeps the first failure of a Write and stops further encoding. Close
 * empties the converter, the queue and the encoder, in that order, before the trailer.
 */
#include "writers/EncodedAudioWriter.h"

#include <algorithm>
#include <cerrno>

namespace quorvane {
namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// Samples per frame for encoders that take any number.
constexpr int kVariableFrameSamples = 4096;

bool TakesChannels(const PcmShape& shape) {
  return shape.Channels() >= 1 && shape.Channels() <= EncodedAudioWriter::kMaxChannels;
}

}  // namespace

EncodedAudioWriter::EncodedAudioWriter(EncodedFormat format) : format_(std::move(format)) {}

EncodedAudioWriter::~EncodedAudioWriter() {
  // io_ owns the I/O context and, being declared after container_, is destroyed before it.
  // Clearing pb keeps the container from holding a pointer to a freed context.
  if (container_) container_->pb = nullptr;
}

bool EncodedAudioWriter::AcceptsFormat(const MediaType& type) const {
  const auto shape = ReadPcmShape(type);
  return shape && TakesChannels(*shape);
}

WriterStatus EncodedAudioWriter::Failure(WriterStatus result, const std::string& what, int error) {
  NoteProblem(what + ": " + AvErrorText(error));
  return result;
}

WriterStatus EncodedAudioWriter::Open(const MediaType& type) {
  const auto shape = ReadPcmShape(type);
  if (!shape) return WriterStatus::FormatNotAccepted;
  if (!TakesChannels(*shape)) {
    NoteProblem("the " + format_.displayName + " output takes at most " + std::to_string(kMaxChannels) +
                " channels, not " + std::to_string(shape->Channels()));
    return WriterStatus::FormatNotAccepted;
  }
  // SetUpEncoder and SetUpConversion both read input_, so it is set before either runs.
  input_ = *shape;
  // Everything that can fail without touching the disk comes first, so a refused Open leaves
  // no file behind.
  if (const WriterStatus result = SetUpEncoder(); Failed(result)) return result;
  if (const WriterStatus result = SetUpConversion(); Failed(result)) return result;
  if (Failed(CreateOutputFile())) return WriterStatus::CreateFailed;
  // From here on a file exists, so a failure has to go through Abandon rather than a plain return.
  if (const WriterStatus result = StartContainer(); Failed(result)) return Abandon(result);
  AudioFileWriter::Open(type);
  // Close takes a nextPts_ still at 0 to mean that no sample was encoded.
  nextPts_ = 0;
  streamFailure_ = WriterStatus::Ok;
  return WriterStatus::Ok;
}

WriterStatus EncodedAudioWriter::SetUpEncoder() {
  const AVCodec* codec = avcodec_find_encoder_by_name(format_.encoderName.c_str());
  if (!codec) {
    NoteProblem("this FFmpeg has no " + format_.encoderName + " encoder");
    return WriterStatus::EncoderInitFailed;
  }
  AVFormatContext* container = nullptr;
  if (const int error = avformat_alloc_output_context2(&container, nullptr, format_.muxerName.c_str(), nullptr);
      error < 0)
    return Failure(WriterStatus::EncoderInitFailed, "the " + format_.muxerName + " container can't be made", error);
  container_.reset(container);
  // The muxer looks at the name only to check its extension; it never opens it.
  const std::string name = GetText(WriterParam::ParamOutputFileName);
  // The container frees its url with FFmpeg's allocator, hence the av_strdup copy.
  if (!name.empty()) container_->url = av_strdup(name.c_str());
  // No encoder tag or time stamp of the writing library: the file's tags are the source's.
  container_->flags |= AVFMT_FLAG_BITEXACT;

  packet_.reset(av_packet_alloc());
  frame_.reset(av_frame_alloc());
  if (!packet_ || !frame_) return WriterStatus::NoOutputBuffer;
  std::string refusal = "the " + format_.displayName + " output has no encoder settings";
  std::string refusedWhat;
  int openError = 0;
  // Each try gets a fresh context, because one that failed to open can't be reused. A setup that
  // refuses the source is skipped, and the loop ends at the first that opens. The starting text of
  // refusal is what gets reported when the list of setups is empty.
  for (const auto& setup : format_.setups) {
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_) return WriterStatus::NoOutputBuffer;
    refusal = setup(*encoder_, input_);
    if (!refusal.empty()) continue;
    // Has to be set before avcodec_open2: it makes the encoder put its headers in extradata, which
    // avcodec_parameters_from_context then copies to the stream for the muxer.
    if (container_->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Said before opening: a refusing encoder leaves its settings cleared.
    char layout[128] = {};
    av_channel_layout_describe(&encoder_->ch_layout, layout, sizeof layout);
    refusedWhat = "the " + format_.displayName + " encoder refused " + std::to_string(encoder_->sample_rate) +
                  " Hz audio in the channel layout " + layout;
    openError = avcodec_open2(encoder_.get(), codec, nullptr);
    if (openError >= 0) break;
  }
  if (!refusal.empty()) {
    NoteProblem(refusal);
    return WriterStatus::FormatNotAccepted;
  }
  if (openError < 0) return Failure(WriterStatus::EncoderInitFailed, refusedWhat, openError);

  stream_ = avformat_new_stream(container_.get(), nullptr);
  if (!stream_) return WriterStatus::NoOutputBuffer;
  if (const int error = avcodec_parameters_from_context(stream_->codecpar, encoder_.get()); error < 0)
    return Failure(WriterStatus::EncoderInitFailed, "the " + format_.displayName + " stream can't be described", error);
  // Only a request: avformat_write_header may choose another time base, which is why Encode
  // rescales each packet.
  stream_->time_base = encoder_->time_base;
  // An encoder that reports a frame_size of 1024 and lacks the variable-size capability gets
  // frames of 1024 samples; one that reports 0 gets 4096.
  const bool anySize = encoder_->frame_size <= 0 || (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
  frameSize_ = anySize ? kVariableFrameSamples : encoder_->frame_size;
  return WriterStatus::Ok;
}

WriterStatus EncodedAudioWriter::SetUpConversion() {
  const WriterStatus result = conversion_.Open(input_, *encoder_, frameSize_);
  if (Failed(result) && !conversion_.Problem().empty()) NoteProblem(conversion_.Problem());
  return result;
}

WriterStatus EncodedAudioWriter::StartContainer() {
  // Must come from av_malloc, since FFmpeg may replace the buffer while writing. Once the I/O
  // context exists the buffer belongs to it; if making the context fails, it is freed here.
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
  if (!buffer) return WriterStatus::NoOutputBuffer;
  io_.reset(avio_alloc_context(buffer, kIoBufferBytes, 1, this, nullptr, WriteToOutput, SeekInOutput));
  if (!io_) {
    av_free(buffer);
    return WriterStatus::NoOutputBuffer;
  }
  container_->pb = io_.get();
  if (const int error = avformat_write_header(container_.get(), nullptr); error < 0)
    return Failure(WriterStatus::WriteFailed, "the " + format_.displayName + " header can't be written", error);
  // Close writes the trailer only when this is set, as a trailer without a written header is not
  // allowed.
  headerWritten_ = true;
  return WriterStatus::Ok;
}

WriterStatus EncodedAudioWriter::Abandon(WriterStatus result) {
  // The pointer is cleared before io_ frees the context, and the container itself goes later, in
  // Release.
  container_->pb = nullptr;
  io_.reset();
  CloseOutputFile();
  Release();
  return FinishOutputFile(result);
}

WriterStatus EncodedAudioWriter::Write(const std::uint8_t* bytes, std::uint32_t count) {
  if (Failed(streamFailure_)) return streamFailure_;
  if (!encoder_) return WriterStatus::WriteFailed;
  // A trailing partial sample frame can't be encoded and is dropped.
  const int frames = static_cast<int>(count / static_cast<std::uint32_t>(input_.bytesPerFrame));
  // With 4-byte sample frames, 10 bytes give 2 frames and 3 bytes give none, which counts as
  // success.
  if (frames == 0) return WriterStatus::Ok;
  WriterStatus result = Convert(bytes, frames);
  if (!Failed(result)) result = EncodeQueued(false);
  if (Failed(result)) streamFailure_ = result;
  return result;
}

WriterStatus EncodedAudioWriter::Convert(const std::uint8_t* bytes, int frames) {
  const WriterStatus result = conversion_.Convert(bytes, frames);
  if (Failed(result) && !conversion_.Problem().empty()) NoteProblem(conversion_.Problem());
  return result;
}

// With a frameSize_ of 1024 and 2500 samples queued, two frames are encoded and 452 samples wait
// for the next Write. With `all` set, those 452 go out as a last, shorter frame.
WriterStatus EncodedAudioWriter::EncodeQueued(bool all) {
  for (;;) {
    const int queued = av_audio_fifo_size(conversion_.Queue());
    if (queued == 0 || (queued < frameSize_ && !all)) return WriterStatus::Ok;
    const int samples = std::min(queued, frameSize_);
    // The encoder may still hold a reference to the previous frame's buffer, so that one is let go
    // and a new one allocated instead of being overwritten. av_frame_get_buffer needs the sample
    // count, format and layout filled in first.
    av_frame_unref(frame_.get());
    frame_->nb_samples = samples;
    frame_->format = encoder_->sample_fmt;
    frame_->sample_rate = encoder_->sample_rate;
    if (const int error = av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout); error < 0)
      return WriterStatus::NoOutputBuffer;
    if (av_frame_get_buffer(frame_.get(), 0) < 0) return WriterStatus::NoOutputBuffer;
    // The queue already holds the encoder's sample format, so its planes match the frame's. A
    // planar frame needs one data pointer per channel, and data has 8, as many as kMaxChannels
    // allows.
    if (av_audio_fifo_read(conversion_.Queue(), reinterpret_cast<void**>(frame_->data), samples) < samples)
      return WriterStatus::EncodeFailed;
    // Time stamps count samples, matching the 1/rate time base the setups choose: full frames of
    // 1024 get 0, 1024, 2048.
    frame_->pts = nextPts_;
    nextPts_ += samples;
    if (const WriterStatus result = Encode(frame_.get()); Failed(result)) return result;
  }
}

WriterStatus EncodedAudioWriter::Encode(const AVFrame* frame) {
  if (const int error = avcodec_send_frame(encoder_.get(), frame); error < 0)
    return Failure(WriterStatus::EncodeFailed, "the " + format_.displayName + " encoder failed", error);
  // One frame may yield no packet or several. Reading until the encoder asks for more input leaves
  // it ready for the next avcodec_send_frame; AVERROR_EOF ends the drain after a null frame.
  for (;;) {
    const int received = avcodec_receive_packet(encoder_.get(), packet_.get());
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return WriterStatus::Ok;
    if (received < 0)
      return Failure(WriterStatus::EncodeFailed, "the " + format_.displayName + " encoder failed", received);
    packet_->stream_index = stream_->index;
    av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
    // The muxer takes the packet's data and leaves the packet blank.
    if (const int error = av_write_frame(container_.get(), packet_.get()); error < 0) {
      av_packet_unref(packet_.get());
      return Failure(WriterStatus::WriteFailed, "writing the " + format_.displayName + " file failed", error);
    }
  }
}

WriterStatus EncodedAudioWriter::Close() {
  if (!StoredMediaType()) return AudioFileWriter::Close();
  // After a failure nothing more is encoded, but the container is still ended, so that what
  // reached the disk is as well-formed as it can be. Close reports the failure.
  WriterStatus result = streamFailure_;
  // The order matters: the converter's tail lands in the queue, the queue's short rest goes to the
  // encoder, and only then does the null frame tell the encoder that no more input follows.
  if (!Failed(result)) result = Convert(nullptr, 0);
  if (!Failed(result)) result = EncodeQueued(true);
  if (!Failed(result)) result = Encode(nullptr);
  if (headerWritten_) {
    const int ended = av_write_trailer(container_.get());
    if (ended < 0 && !Failed(result))
      result = Failure(WriterStatus::WriteFailed, "ending the " + format_.displayName + " file failed", ended);
  }
  // The end of the file may still sit in the I/O buffer, so io_->error is conclusive only after
  // this flush.
  avio_flush(io_.get());
  if (io_->error < 0 && !Failed(result))
    result = Failure(WriterStatus::WriteFailed, "writing the " + format_.displayName + " file failed", io_->error);
  container_->pb = nullptr;
  io_.reset();
  // A file that can't be read back holds nothing, and an empty file is never published.
  if (!Failed(result) && nextPts_ == 0 && !format_.readableWithoutAudio) result = TruncateTo(0);
  // The file is closed even after a failure, but an earlier failure takes precedence over the
  // status of closing.
  const WriterStatus closed = CloseOutputFile();
  if (!Failed(result)) result = closed;
  Release();
  AudioFileWriter::Close();
  return FinishOutputFile(result);
}

// Expects the caller to have cleared container_->pb and reset io_ already. stream_ belongs to the
// container, so it is dropped along with it.
void EncodedAudioWriter::Release() {
  headerWritten_ = false;
  stream_ = nullptr;
  container_.reset();
  encoder_.reset();
  conversion_.Release();
}

int EncodedAudioWriter::WriteToOutput(void* opaque, std::uint8_t* bytes, int size) {
  auto* writer = static_cast<EncodedAudioWriter*>(opaque);
  // Cleared so that an older error isn't reported as the cause; if the failed write sets no errno,
  // EIO is returned.
  errno = 0;
  if (Failed(writer->WriteBytes(bytes, static_cast<std::size_t>(size)))) return AVERROR(errno != 0 ? errno : EIO);
  return size;
}

std::int64_t EncodedAudioWriter::SeekInOutput(void* opaque, std::int64_t offset, int whence) {
  auto* writer = static_cast<EncodedAudioWriter*>(opaque);
  // AVSEEK_FORCE is only a hint combined into whence and would spoil the comparisons below.
  whence &= ~AVSEEK_FORCE;
  // AVSEEK_SIZE asks for the length without moving. SEEK_END counts from the end: length 1000 and
  // offset -10 seek to 990. SEEK_CUR is refused, as avio_seek turns relative seeks into absolute
  // ones itself.
  if (whence == AVSEEK_SIZE || whence == SEEK_END) {
    const auto length = writer->FlushedFileLength();
    if (!length) return AVERROR(EIO);
    if (whence == AVSEEK_SIZE) return static_cast<std::int64_t>(*length);
    offset += static_cast<std::int64_t>(*length);
  } else if (whence != SEEK_SET) {
    return AVERROR(EINVAL);
  }
  if (offset < 0) return AVERROR(EINVAL);
  if (Failed(writer->SeekTo(static_cast<std::uint64_t>(offset)))) return AVERROR(errno != 0 ? errno : EIO);
  return offset;
}

}  // namespace quorvane
