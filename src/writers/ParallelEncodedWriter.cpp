#include "writers/ParallelEncodedWriter.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>

#include "writers/EncodedAudioWriter.h"
#include "writers/SampleBufferStore.h"

namespace quorvane {
namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// A segment holds about this much audio: many segments keep every instance busy to the end,
// and each segment's encoder and pre-roll cost little next to it.
constexpr std::size_t kSegmentSeconds = 8;
// ...and at most this many bytes of samples, so that high rates and many channels keep the
// memory bound.
constexpr std::size_t kMostSegmentBytes = 4 * 1024 * 1024;
// Segments queued or encoded but not yet written, per instance.
constexpr std::size_t kSegmentsInFlightPerInstance = 2;

}  // namespace

ParallelEncodedWriter::ParallelEncodedWriter(EncodedFormat format, unsigned instances, std::size_t prerollFrames,
                                             bool reuseEncoders)
    : format_(std::move(format)),
      instances_(std::max(instances, 1u)),
      prerollFrames_(prerollFrames),
      reuseEncoders_(reuseEncoders) {}

ParallelEncodedWriter::~ParallelEncodedWriter() {
  StopInstances();
  if (container_) container_->pb = nullptr;
}

std::size_t ParallelEncodedWriter::SegmentFrames(int rate, std::size_t frameSize, std::size_t bytesPerFrame) {
  const std::size_t bySeconds = kSegmentSeconds * static_cast<std::size_t>(std::max(rate, 1)) / frameSize;
  const std::size_t byBytes = kMostSegmentBytes / (frameSize * bytesPerFrame);
  return std::max<std::size_t>(std::min(bySeconds, byBytes), 1);
}

bool ParallelEncodedWriter::AcceptsFormat(const MediaType& type) const {
  const auto shape = ReadPcmShape(type);
  return shape && shape->Channels() >= 1 && shape->Channels() <= EncodedAudioWriter::kMaxChannels;
}

WriterStatus ParallelEncodedWriter::Failure(WriterStatus result, const std::string& what, int error) {
  NoteProblem(what + ": " + AvErrorText(error));
  return result;
}

WriterStatus ParallelEncodedWriter::Open(const MediaType& type) {
  const auto shape = ReadPcmShape(type);
  if (!shape) return WriterStatus::FormatNotAccepted;
  if (!AcceptsFormat(type)) {
    NoteProblem("the " + format_.displayName + " output takes at most " +
                std::to_string(EncodedAudioWriter::kMaxChannels) + " channels, not " +
                std::to_string(shape->Channels()));
    return WriterStatus::FormatNotAccepted;
  }
  input_ = *shape;
  // Everything that can fail without touching the disk comes first, so a refused Open leaves
  // no file behind.
  if (const WriterStatus result = SetUpEncoder(); Failed(result)) return result;
  if (const WriterStatus result = conversion_.Open(input_, *probe_, static_cast<int>(frameSize_)); Failed(result)) {
    if (!conversion_.Problem().empty()) NoteProblem(conversion_.Problem());
    return result;
  }
  encoder_.emplace(format_, input_, probe_->flags, reuseEncoders_);
  bytesPerFrame_ = static_cast<std::size_t>(av_get_bytes_per_sample(probe_->sample_fmt)) *
                   static_cast<std::size_t>(probe_->ch_layout.nb_channels);
  segmentFrames_ = SegmentFrames(probe_->sample_rate, frameSize_, bytesPerFrame_);
  preroll_.clear();
  sampleFrames_ = 0;
  submitted_ = 0;
  written_ = 0;
  streamFailure_ = WriterStatus::Ok;
  StartFilling();
  WriterStatus result = Failed(streamFailure_) ? streamFailure_ : StartInstances(instances_);
  if (Failed(result)) {
    Release();
    return result;
  }
  if (Failed(CreateOutputFile())) {
    Release();
    return WriterStatus::CreateFailed;
  }
  if (const WriterStatus started = StartContainer(); Failed(started)) return Abandon(started);
  AudioFileWriter::Open(type);
  return WriterStatus::Ok;
}

WriterStatus ParallelEncodedWriter::SetUpEncoder() {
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
  if (!name.empty()) container_->url = av_strdup(name.c_str());
  // No encoder tag or time stamp of the writing library: the file's tags are the source's.
  container_->flags |= AVFMT_FLAG_BITEXACT;

  probe_.reset(avcodec_alloc_context3(codec));
  if (!probe_) return WriterStatus::NoOutputBuffer;
  if (const std::string refusal = format_.setups.front()(*probe_, input_); !refusal.empty()) {
    NoteProblem(refusal);
    return WriterStatus::FormatNotAccepted;
  }
  if (container_->oformat->flags & AVFMT_GLOBALHEADER) probe_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  char layout[128] = {};
  av_channel_layout_describe(&probe_->ch_layout, layout, sizeof layout);
  const std::string refusedWhat = "the " + format_.displayName + " encoder refused " +
                                  std::to_string(probe_->sample_rate) + " Hz audio in the channel layout " + layout;
  if (const int error = avcodec_open2(probe_.get(), codec, nullptr); error < 0)
    return Failure(WriterStatus::EncoderInitFailed, refusedWhat, error);

  stream_ = avformat_new_stream(container_.get(), nullptr);
  if (!stream_) return WriterStatus::NoOutputBuffer;
  if (const int error = avcodec_parameters_from_context(stream_->codecpar, probe_.get()); error < 0)
    return Failure(WriterStatus::EncoderInitFailed, "the " + format_.displayName + " stream can't be described", error);
  stream_->time_base = probe_->time_base;
  // Segments are cut at the encoder's frames, and their samples are handed over whole.
  if (probe_->frame_size <= 0 || av_sample_fmt_is_planar(probe_->sample_fmt)) return WriterStatus::EncoderInitFailed;
  frameSize_ = static_cast<std::size_t>(probe_->frame_size);
  encoderTimeBase_ = probe_->time_base;
  encoderChannels_ = static_cast<std::size_t>(probe_->ch_layout.nb_channels);
  return WriterStatus::Ok;
}

WriterStatus ParallelEncodedWriter::StartContainer() {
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
  headerWritten_ = true;
  return WriterStatus::Ok;
}

WriterStatus ParallelEncodedWriter::Abandon(WriterStatus result) {
  container_->pb = nullptr;
  io_.reset();
  CloseOutputFile();
  Release();
  return FinishOutputFile(result);
}

WriterStatus ParallelEncodedWriter::StartInstances(std::size_t count) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    failed_ = false;
    seeing_ = false;
    seen_ = 0;
    queue_.clear();
    finished_.clear();
    unseen_.clear();
  }
  try {
    for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { RunInstance(); });
  } catch (const std::system_error&) {
    return WriterStatus::EncoderInitFailed;
  }
  return WriterStatus::Ok;
}

void ParallelEncodedWriter::StopInstances() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    for (EncoderSegment& segment : queue_) SampleBufferStore::Shared().Give(std::move(segment.samples));
    queue_.clear();
    for (auto& [index, segment] : unseen_) SampleBufferStore::Shared().Give(std::move(segment.samples));
    unseen_.clear();
  }
  segmentQueued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  finished_.clear();
}

void ParallelEncodedWriter::RunInstance() {
  CodecContextPtr kept;
  for (;;) {
    EncoderSegment segment;
    bool skip = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      segmentQueued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      segment = std::move(queue_.front());
      queue_.pop_front();
      skip = failed_;
    }
    if (!kept) kept = std::move(segment.encoder);
    // Once a segment has failed the file is lost: the rest are passed over, not encoded.
    EncodedPackets encoded;
    if (skip) {
      encoded.result = WriterStatus::EncodeFailed;
    } else {
      try {
        encoded = EncodeSegment(*encoder_, segment, kept);
      } catch (const std::bad_alloc&) {
        encoded = EncodedPackets();
        encoded.result = WriterStatus::NoOutputBuffer;
      }
    }
    const std::size_t index = segment.index;
    // Seen and back in the store before the writer hears of it, so the next segment can take it.
    SeeSamplesInOrder(std::move(segment));
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (Failed(encoded.result)) failed_ = true;
      finished_.emplace(index, std::move(encoded));
    }
    segmentEncoded_.notify_all();
  }
}

void ParallelEncodedWriter::SeeSamplesInOrder(EncoderSegment segment) {
  std::unique_lock<std::mutex> lock(mutex_);
  unseen_.emplace(segment.index, std::move(segment));
  // The instance already at it sees this segment too, in its turn.
  if (seeing_) return;
  seeing_ = true;
  for (auto next = unseen_.find(seen_); next != unseen_.end(); next = unseen_.find(seen_)) {
    EncoderSegment ready = std::move(next->second);
    unseen_.erase(next);
    lock.unlock();
    SawSamples(ready.samples.data() + ready.prerollFrames * bytesPerFrame_, KeptFrames(ready) * encoderChannels_);
    SampleBufferStore::Shared().Give(std::move(ready.samples));
    lock.lock();
    ++seen_;
  }
  seeing_ = false;
  lock.unlock();
  segmentEncoded_.notify_all();
}

WriterStatus ParallelEncodedWriter::Write(const std::uint8_t* bytes, std::uint32_t count) {
  if (Failed(streamFailure_)) return streamFailure_;
  if (!encoder_) return WriterStatus::WriteFailed;
  // A trailing partial sample frame can't be encoded and is dropped.
  const int frames = static_cast<int>(count / static_cast<std::uint32_t>(input_.bytesPerFrame));
  if (frames == 0) return WriterStatus::Ok;
  return ConvertIntoSegments(bytes, frames);
}

WriterStatus ParallelEncodedWriter::ConvertIntoSegments(const std::uint8_t* bytes, int frames) {
  if (const WriterStatus result = conversion_.ConvertUnqueued(bytes, frames); Failed(result)) {
    if (!conversion_.Problem().empty()) NoteProblem(conversion_.Problem());
    streamFailure_ = result;
    return result;
  }
  const std::uint8_t* samples = conversion_.Converted();
  const std::size_t segmentSamples = segmentFrames_ * frameSize_;
  for (std::size_t left = conversion_.ConvertedFrames(); left > 0 && !Failed(streamFailure_);) {
    // A full segment is handed over once a sample follows it: the stream's last segment is
    // the one Close hands over.
    if (KeptFrames(filling_) == segmentSamples) SubmitFilling(false);
    if (Failed(streamFailure_)) break;
    const std::size_t taken = std::min(left, segmentSamples - KeptFrames(filling_));
    filling_.samples.insert(filling_.samples.end(), samples, samples + taken * bytesPerFrame_);
    samples += taken * bytesPerFrame_;
    left -= taken;
  }
  return streamFailure_;
}

std::size_t ParallelEncodedWriter::KeptFrames(const EncoderSegment& segment) const {
  return segment.samples.size() / bytesPerFrame_ - segment.prerollFrames;
}

void ParallelEncodedWriter::StartFilling() {
  filling_ = EncoderSegment();
  filling_.prerollFrames = preroll_.size() / bytesPerFrame_;
  try {
    // Room for the whole segment from the start: the samples are never moved.
    filling_.samples = SampleBufferStore::Shared().Take((prerollFrames_ + segmentFrames_) * frameSize_ * bytesPerFrame_);
    filling_.samples.assign(preroll_.begin(), preroll_.end());
  } catch (const std::bad_alloc&) {
    streamFailure_ = WriterStatus::NoOutputBuffer;
  }
}

void ParallelEncodedWriter::SubmitFilling(bool last) {
  EncoderSegment segment = std::move(filling_);
  const std::size_t keptFrames = KeptFrames(segment);
  segment.index = submitted_;
  segment.sampleFrames = segment.prerollFrames + keptFrames;
  segment.firstSample = static_cast<std::int64_t>(sampleFrames_) - static_cast<std::int64_t>(segment.prerollFrames);
  segment.last = last;
  sampleFrames_ += keptFrames;
  // The next segment's encoder starts on the last frames of this one.
  const std::size_t prerollBytes = std::min(prerollFrames_ * frameSize_ * bytesPerFrame_, segment.samples.size());
  preroll_.assign(segment.samples.end() - static_cast<std::ptrdiff_t>(prerollBytes), segment.samples.end());
  // The stream's encoder, opened for its header, has seen no sample: an instance can keep it,
  // which spares setting up (and zeroing megabytes for) one more.
  if (reuseEncoders_) segment.encoder = std::move(probe_);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(segment));
  }
  segmentQueued_.notify_one();
  ++submitted_;
  if (last) {
    WriteFinished(1);
    // The stream's figures are complete once every segment's samples have been seen.
    std::unique_lock<std::mutex> lock(mutex_);
    segmentEncoded_.wait(lock, [this] { return seen_ == submitted_ || failed_; });
    return;
  }
  // The next buffer is taken once the segments in flight are few enough, so that the store
  // can hand back one of theirs.
  WriteFinished(instances_ * kSegmentsInFlightPerInstance);
  if (!Failed(streamFailure_)) StartFilling();
}

void ParallelEncodedWriter::WriteFinished(std::size_t pending) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (written_ < submitted_) {
    const auto next = finished_.find(written_);
    if (next == finished_.end()) {
      if (submitted_ - written_ < pending) return;
      segmentEncoded_.wait(lock);
      continue;
    }
    EncodedPackets segment = std::move(next->second);
    finished_.erase(next);
    ++written_;
    lock.unlock();
    WriteSegment(segment);
    lock.lock();
    if (Failed(streamFailure_)) failed_ = true;
  }
}

void ParallelEncodedWriter::WriteSegment(EncodedPackets& segment) {
  if (Failed(streamFailure_)) return;
  if (Failed(segment.result)) {
    if (!segment.problem.empty()) NoteProblem(segment.problem);
    streamFailure_ = segment.result;
    return;
  }
  for (std::size_t i = 0; i < segment.packets.size() && !Failed(streamFailure_); ++i) {
    AVPacket& packet = *segment.packets[i];
    SawPacket(static_cast<std::size_t>(packet.size));
    streamFailure_ = Send(packet);
  }
  if (segment.streamEnd) streamEnd_ = std::move(segment.streamEnd);
}

WriterStatus ParallelEncodedWriter::WriteEndPacket(AVPacket& packet) {
  packet.pts = static_cast<std::int64_t>(sampleFrames_);
  packet.dts = packet.pts;
  return Send(packet);
}

WriterStatus ParallelEncodedWriter::Send(AVPacket& packet) {
  packet.stream_index = stream_->index;
  av_packet_rescale_ts(&packet, encoderTimeBase_, stream_->time_base);
  // The muxer takes the packet's data and leaves the packet blank.
  if (const int error = av_write_frame(container_.get(), &packet); error < 0) {
    av_packet_unref(&packet);
    return Failure(WriterStatus::WriteFailed, "writing the " + format_.displayName + " file failed", error);
  }
  return WriterStatus::Ok;
}

EncodedPackets ParallelEncodedWriter::EncodeSegment(const SegmentEncoder& encoder, const EncoderSegment& segment,
                                                    CodecContextPtr& kept) const {
  return encoder.Encode(segment, kept);
}

void ParallelEncodedWriter::SawSamples(const std::uint8_t*, std::size_t) {}

void ParallelEncodedWriter::SawPacket(std::size_t) {}

WriterStatus ParallelEncodedWriter::FinishStream() { return WriterStatus::Ok; }

WriterStatus ParallelEncodedWriter::Close() {
  if (!StoredMediaType()) return AudioFileWriter::Close();
  // After a failure nothing more is encoded, but the container is still ended, so that what
  // reached the disk is as well-formed as it can be. Close reports the failure.
  if (!Failed(streamFailure_)) ConvertIntoSegments(nullptr, 0);
  // The last segment, even of no sample, drains its encoder: an encoder with a delay still
  // holds the end of the one before it.
  if (!Failed(streamFailure_)) SubmitFilling(true);
  if (!Failed(streamFailure_)) streamFailure_ = FinishStream();
  StopInstances();
  WriterStatus result = streamFailure_;
  if (headerWritten_) {
    const int ended = av_write_trailer(container_.get());
    if (ended < 0 && !Failed(result))
      result = Failure(WriterStatus::WriteFailed, "ending the " + format_.displayName + " file failed", ended);
  }
  avio_flush(io_.get());
  if (io_->error < 0 && !Failed(result))
    result = Failure(WriterStatus::WriteFailed, "writing the " + format_.displayName + " file failed", io_->error);
  container_->pb = nullptr;
  io_.reset();
  // A file that can't be read back holds nothing, and an empty file is never published.
  if (!Failed(result) && sampleFrames_ == 0 && !format_.readableWithoutAudio) result = TruncateTo(0);
  const WriterStatus closed = CloseOutputFile();
  if (!Failed(result)) result = closed;
  Release();
  AudioFileWriter::Close();
  return FinishOutputFile(result);
}

void ParallelEncodedWriter::Release() {
  StopInstances();
  headerWritten_ = false;
  stream_ = nullptr;
  container_.reset();
  probe_.reset();
  streamEnd_.reset();
  conversion_.Release();
  encoder_.reset();
  preroll_ = {};
  SampleBufferStore::Shared().Give(std::move(filling_.samples));
  filling_ = EncoderSegment();
}

int ParallelEncodedWriter::WriteToOutput(void* opaque, std::uint8_t* bytes, int size) {
  auto* writer = static_cast<ParallelEncodedWriter*>(opaque);
  errno = 0;
  if (Failed(writer->WriteBytes(bytes, static_cast<std::size_t>(size)))) return AVERROR(errno != 0 ? errno : EIO);
  return size;
}

std::int64_t ParallelEncodedWriter::SeekInOutput(void* opaque, std::int64_t offset, int whence) {
  auto* writer = static_cast<ParallelEncodedWriter*>(opaque);
  whence &= ~AVSEEK_FORCE;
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
