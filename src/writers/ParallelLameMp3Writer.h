#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "writers/BufferedEncoderTrace.h"
#include "writers/Mp3FileWriter.h"
#include "writers/Mp3InfoFrame.h"
#include "writers/Mp3SegmentEncoder.h"

namespace quorvane {

// Writes the file LameMp3Writer writes, with several LAME instances encoding at once. The
// PCM is cut into segments of whole MP3 frames; each segment is encoded by a fresh encoder
// that starts a few frames early on the samples before it, so that its filter bank and
// psychoacoustic state have settled, and drops those frames. The kept frames are written in
// order: the same number of frames as one encoder gives, with the same delay and padding.
// For variable bitrate the Info frame is built for the whole stream at Close.
//
// At most a few segments per instance are held at once, whatever the stream's length. A
// failed segment fails the file as a failed encode fails LameMp3Writer: Write and Close
// report it, and the frames before it stay in a well-formed file.
class ParallelLameMp3Writer : public Mp3FileWriter {
 public:
  explicit ParallelLameMp3Writer(unsigned instances);
  ~ParallelLameMp3Writer() override;

  // Whether this writer can encode `type` with `settings`: it keeps the input's rate. Other
  // streams go to LameMp3Writer, whose resampler sees the whole stream.
  static bool Suits(const Mp3EncoderSettings& settings, const MediaType& type);

  // The frames of each segment but the last, for a stream at `rate` with `frameSize` samples
  // per channel in a frame: whole frames of about eight seconds.
  static std::size_t SegmentFrames(std::uint32_t rate, std::size_t frameSize);

  WriterStatus Open(const MediaType& type) override;
  WriterStatus Write(const std::uint8_t* bytes, std::uint32_t count) override;
  WriterStatus Close() override;
  // As Mp3FileWriter, for a stream this writer suits.
  bool AcceptsFormat(const MediaType& type) const override;

 private:
  std::size_t BytesPerMp3Frame() const { return frameSize_ * bytesPerSampleFrame_; }
  // What a segment's samples take at most: its pre-roll, its frames and the frame after it.
  std::size_t SegmentBufferBytes() const { return (segmentFrames_ + prerollFrames_ + 1) * BytesPerMp3Frame(); }
  // EncoderInitFailed when a thread can't be started.
  WriterStatus StartInstances(std::size_t count);
  void StopInstances();
  void RunInstance();
  void TraceChunks(std::size_t bytes);
  std::size_t SegmentCompleteBytes() const;
  // Hands the pending samples up to the current segment's end (and the frame after it, which
  // its last frame reads ahead into) to the instances, and keeps its last frames as the next
  // segment's pre-roll.
  void SubmitSegment(bool last);
  // Writes the finished segments that are next in order; waits for the next one while
  // `pending` or more are in flight.
  void WriteFinished(std::size_t pending);
  void WriteSegment(EncodedSegment& segment);

  unsigned instances_;
  std::optional<Mp3SegmentEncoder> encoder_;
  std::size_t channels_ = 0;
  std::size_t bytesPerSampleFrame_ = 0;
  std::size_t frameSize_ = 0;  // samples per channel in one MP3 frame
  std::size_t segmentFrames_ = 0;
  std::size_t prerollFrames_ = 0;
  int encoderDelay_ = 0;

  std::vector<std::uint8_t> pending_;  // from pendingStartFrame_ on
  std::size_t pendingStartFrame_ = 0;
  std::size_t segmentStartFrame_ = 0;
  std::uint64_t sampleFrames_ = 0;
  std::size_t traceChunkBytes_ = 0;
  std::size_t traceFill_ = 0;
  BufferedEncoderTrace trace_;

  std::size_t submitted_ = 0;
  std::size_t written_ = 0;
  Mp3InfoFrame info_;
  std::vector<std::uint8_t> infoTemplate_;
  WriterStatus streamFailure_ = WriterStatus::Ok;

  std::mutex mutex_;
  std::condition_variable segmentQueued_;
  std::condition_variable segmentEncoded_;
  std::deque<Mp3Segment> queue_;
  std::map<std::size_t, EncodedSegment> finished_;
  bool stopping_ = false;
  bool failed_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quorvane
