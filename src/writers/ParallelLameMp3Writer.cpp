#include "writers/ParallelLameMp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <string>

#include "writers/EncoderTrace.h"
#include "writers/LameEncoderSetup.h"
#include "writers/SampleBufferStore.h"

namespace quorvane {
namespace {

// A segment holds at least this much audio, so the pre-roll costs little (under 2 % of
// the encoding at 44.1 kHz); longer segments would hold more memory per instance.
constexpr std::size_t kSegmentSeconds = 8;
// Frames encoded ahead of each segment and dropped: enough for the block switching and
// the psychoacoustic model's smoothing to reach the state they have in one long run.
// Four already meet the seam tests at every rate they cover; six leave a margin.
constexpr std::size_t kPrerollFrames = 6;
// Segments queued or encoded but not yet written, per instance.
constexpr std::size_t kSegmentsInFlightPerInstance = 2;

}  // namespace

ParallelLameMp3Writer::ParallelLameMp3Writer(unsigned instances)
    : instances_(std::max(instances, 1u)) {}

ParallelLameMp3Writer::~ParallelLameMp3Writer() { StopInstances(); }

bool ParallelLameMp3Writer::Suits(const Mp3EncoderSettings& settings, const MediaType& type) {
  const auto wave = ReadWaveFormat(type);
  if (!wave || wave->samplesPerSec == 0) return false;
  const auto outputRate = OutputSampleRate(settings, wave->samplesPerSec);
  return outputRate && static_cast<std::uint32_t>(*outputRate) == wave->samplesPerSec;
}

std::size_t ParallelLameMp3Writer::SegmentFrames(std::uint32_t rate, std::size_t frameSize) {
  return std::max((kSegmentSeconds * rate + frameSize - 1) / frameSize, kPrerollFrames);
}

bool ParallelLameMp3Writer::AcceptsFormat(const MediaType& type) const {
  return Mp3FileWriter::AcceptsFormat(type) && Suits(Settings(), type);
}

WriterStatus ParallelLameMp3Writer::Open(const MediaType& type) {
  if (!AcceptsFormat(type)) return WriterStatus::FormatNotAccepted;
  const WaveFormat input = *ReadWaveFormat(type);
  TraceRates(input.samplesPerSec);
  // One encoder configured up front proves the settings, and tells the frame size and delay.
  const auto outputRate = static_cast<std::int32_t>(input.samplesPerSec);
  const LameEncoder probe = CreateLameEncoder(Settings(), input, outputRate);
  EncoderTrace(std::to_string(Settings().Bitrate));
  if (!probe) return WriterStatus::EncoderInitFailed;

  channels_ = input.channels;
  bytesPerSampleFrame_ = channels_ * (input.bitsPerSample / 8);
  frameSize_ = static_cast<std::size_t>(lame_get_framesize(probe.get()));
  encoderDelay_ = lame_get_encoder_delay(probe.get());
  segmentFrames_ = SegmentFrames(input.samplesPerSec, frameSize_);
  prerollFrames_ = kPrerollFrames;
  // The serial writer traces each chunk it encodes: one frame size per channel, per channel.
  traceChunkBytes_ = frameSize_ * channels_ * bytesPerSampleFrame_;
  traceFill_ = 0;
  pending_ = SampleBufferStore::Shared().Take(SegmentBufferBytes());
  pendingStartFrame_ = 0;
  segmentStartFrame_ = 0;
  sampleFrames_ = 0;
  submitted_ = 0;
  written_ = 0;
  info_ = Mp3InfoFrame();
  infoTemplate_.clear();
  streamFailure_ = WriterStatus::Ok;
  encoder_.emplace(Settings(), input, *LameSamplesOf(type), outputRate);
  WriterStatus result = StartInstances(instances_);
  if (!Failed(result) && Failed(CreateOutputFile())) result = WriterStatus::CreateFailed;
  if (Failed(result)) {
    StopInstances();
    encoder_.reset();
    return result;
  }
  AudioFileWriter::Open(type);
  return WriterStatus::Ok;
}

WriterStatus ParallelLameMp3Writer::StartInstances(std::size_t count) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    failed_ = false;
    queue_.clear();
    finished_.clear();
  }
  try {
    for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { RunInstance(); });
  } catch (const std::system_error&) {
    return WriterStatus::EncoderInitFailed;
  }
  return WriterStatus::Ok;
}

void ParallelLameMp3Writer::StopInstances() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  segmentQueued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  finished_.clear();
}

void ParallelLameMp3Writer::RunInstance() {
  for (;;) {
    Mp3Segment segment;
    bool skip = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      segmentQueued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      segment = std::move(queue_.front());
      queue_.pop_front();
      skip = failed_;
    }
    // Once a segment has failed the file is lost: the rest are passed over, not encoded.
    EncodedSegment encoded;
    if (skip) {
      encoded.result = WriterStatus::EncodeFailed;
    } else {
      try {
        encoded = encoder_->Encode(segment);
      } catch (const std::bad_alloc&) {
        encoded = EncodedSegment();
        encoded.result = WriterStatus::NoOutputBuffer;
      }
    }
    // Back before the writer hears of it, so the next segment can take it.
    SampleBufferStore::Shared().Give(std::move(segment.pcm));
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (Failed(encoded.result)) failed_ = true;
      finished_.emplace(segment.index, std::move(encoded));
    }
    segmentEncoded_.notify_all();
  }
}

void ParallelLameMp3Writer::TraceChunks(std::size_t bytes) {
  traceFill_ += bytes;
  for (; traceFill_ >= traceChunkBytes_; traceFill_ -= traceChunkBytes_) trace_.AddChunk();
}

WriterStatus ParallelLameMp3Writer::Write(const std::uint8_t* bytes, std::uint32_t count) {
  if (Failed(streamFailure_)) return streamFailure_;
  if (!encoder_) return WriterStatus::WriteFailed;
  TraceChunks(count);
  // Taken up to the end of a segment at a time, so the pending buffer keeps the room it was
  // given and is never moved.
  while (count > 0 && !Failed(streamFailure_)) {
    const std::size_t room = SegmentCompleteBytes() - pending_.size();
    const auto taken = static_cast<std::uint32_t>(std::min<std::size_t>(count, room));
    pending_.insert(pending_.end(), bytes, bytes + taken);
    bytes += taken;
    count -= taken;
    if (taken == room) SubmitSegment(false);
  }
  return streamFailure_;
}

std::size_t ParallelLameMp3Writer::SegmentCompleteBytes() const {
  // A segment is complete once the frame after it has arrived: its last frame reads ahead.
  return (segmentStartFrame_ + segmentFrames_ + 1 - pendingStartFrame_) * BytesPerMp3Frame();
}

void ParallelLameMp3Writer::SubmitSegment(bool last) {
  Mp3Segment segment;
  segment.index = submitted_;
  segment.prerollFrames = segmentStartFrame_ - pendingStartFrame_;
  segment.keptFrames = segmentFrames_;
  segment.last = last;
  if (last) {
    // A trailing partial sample frame can't be encoded and is dropped.
    pending_.resize(pending_.size() / bytesPerSampleFrame_ * bytesPerSampleFrame_);
    sampleFrames_ += pending_.size() / bytesPerSampleFrame_ - segment.prerollFrames * frameSize_;
    segment.pcm = std::move(pending_);
    pending_ = {};
  } else {
    // The segment takes the pending samples whole (Write stops at its end); only the next
    // segment's pre-roll and first frame are copied into the next pending buffer.
    const std::size_t nextStart = segmentStartFrame_ + segmentFrames_;
    const std::size_t nextPreroll = (nextStart - prerollFrames_ - pendingStartFrame_) * BytesPerMp3Frame();
    std::vector<std::uint8_t> next = SampleBufferStore::Shared().Take(SegmentBufferBytes());
    next.assign(pending_.begin() + static_cast<std::ptrdiff_t>(nextPreroll), pending_.end());
    segment.pcm = std::move(pending_);
    pending_ = std::move(next);
    sampleFrames_ += segmentFrames_ * frameSize_;
    pendingStartFrame_ = nextStart - prerollFrames_;
    segmentStartFrame_ = nextStart;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(segment));
  }
  segmentQueued_.notify_one();
  ++submitted_;
  WriteFinished(last ? 1 : instances_ * kSegmentsInFlightPerInstance);
}

void ParallelLameMp3Writer::WriteFinished(std::size_t pending) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (written_ < submitted_) {
    const auto next = finished_.find(written_);
    if (next == finished_.end()) {
      if (submitted_ - written_ < pending) return;
      segmentEncoded_.wait(lock);
      continue;
    }
    EncodedSegment segment = std::move(next->second);
    finished_.erase(next);
    ++written_;
    lock.unlock();
    WriteSegment(segment);
    lock.lock();
    if (Failed(streamFailure_)) failed_ = true;
  }
}

void ParallelLameMp3Writer::WriteSegment(EncodedSegment& segment) {
  if (Failed(streamFailure_)) return;
  if (Failed(segment.result)) {
    streamFailure_ = segment.result;
    return;
  }
  if (!segment.placeholder.empty()) {
    infoTemplate_ = std::move(segment.infoTemplate);
    streamFailure_ = WriteBytes(segment.placeholder.data(), segment.placeholder.size());
    if (Failed(streamFailure_)) return;
  }
  for (std::size_t at = 0; at < segment.frames.size();) {
    const std::size_t length = Mp3FrameLength(&segment.frames[at]);
    info_.AddFrame(&segment.frames[at], length);
    at += length;
  }
  streamFailure_ = WriteBytes(segment.frames.data(), segment.frames.size());
}

WriterStatus ParallelLameMp3Writer::Close() {
  if (!StoredMediaType()) return AudioFileWriter::Close();
  // As in the serial writer: after a failure nothing more is encoded, but the tag is still
  // appended and the file closed, so that what reached the disk is a well-formed MP3 file.
  if (!Failed(streamFailure_)) {
    if (traceFill_ > 0) trace_.AddChunk();
    SubmitSegment(true);
  }
  trace_.Flush();
  StopInstances();
  WriterStatus result = streamFailure_;
  std::vector<std::uint8_t> infoFrame;
  if (!Failed(result) && IsVariableBitrate() && !infoTemplate_.empty()) {
    const auto padding =
        static_cast<int>(info_.FrameCount() * frameSize_ - sampleFrames_ - static_cast<std::uint64_t>(encoderDelay_));
    infoFrame = info_.Build(infoTemplate_, encoderDelay_, padding);
  }
  encoder_.reset();
  SampleBufferStore::Shared().Give(std::move(pending_));
  pending_ = {};
  info_ = Mp3InfoFrame();
  infoTemplate_ = {};
  return FinishMp3File(result, infoFrame);
}

}  // namespace quorvane
