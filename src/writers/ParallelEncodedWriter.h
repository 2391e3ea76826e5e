#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "media/FFmpegHandles.h"
#include "writers/AudioFileWriter.h"
#include "writers/EncodedFormat.h"
#include "writers/EncoderInput.h"
#include "writers/SegmentEncoder.h"

namespace quorvane {

// Writes the file EncodedAudioWriter writes, with several encoders at once. The samples, as
// the encoder takes them, are cut into segments of whole encoder frames, each encoded by its
// own encoder at the stream's settings, starting `prerollFrames` frames early on the samples
// before it; the packets are written in order, each with the time stamp the stream's one
// encoder gives it. What a format needs for the whole stream its subclass adds.
//
// At most a few segments per instance are held at once, whatever the stream's length. A failed
// segment fails the file: Write and Close report it, and the packets before it stay in a
// well-formed file.
class ParallelEncodedWriter : public AudioFileWriter {
 public:
  // `reuseEncoders`: whether an instance may keep its encoder for its next segment (see
  // SegmentEncoder).
  ParallelEncodedWriter(EncodedFormat format, unsigned instances, std::size_t prerollFrames, bool reuseEncoders);
  ~ParallelEncodedWriter() override;

  // The encoder frames of each segment but the last, for frames of `frameSize` sample frames
  // of `bytesPerFrame` bytes at `rate`: about eight seconds, less when that would hold more
  // than a few MiB.
  static std::size_t SegmentFrames(int rate, std::size_t frameSize, std::size_t bytesPerFrame);

  bool AcceptsFormat(const MediaType& type) const override;
  WriterStatus Open(const MediaType& type) override;
  WriterStatus Write(const std::uint8_t* bytes, std::uint32_t count) override;
  WriterStatus Close() override;

 protected:
  // In an instance's thread: the segment's packets, as the stream has them.
  virtual EncodedPackets EncodeSegment(const SegmentEncoder& encoder, const EncoderSegment& segment,
                                       CodecContextPtr& kept) const;
  // In stream order, one call at a time: in an instance's thread, the kept samples of each
  // segment once it is encoded (interleaved, `count` samples over all channels), so that the
  // writer's thread, which the instances wait on, does no more than it must; in the writer's
  // thread, each packet before it is written.
  virtual void SawSamples(const std::uint8_t* samples, std::size_t count);
  virtual void SawPacket(std::size_t bytes);
  // After the last packet, before the container's trailer.
  virtual WriterStatus FinishStream();

  // Ends the instances' threads. Every subclass calls it in its destructor, before its own
  // members go and while the instances would still call its overrides.
  void StopInstances();
  // Until the first segment is handed over: a reusable format's first instance keeps it then.
  AVCodecContext& StreamEncoder() { return *probe_; }
  std::uint64_t SampleFrames() const { return sampleFrames_; }
  // The packet without data the last segment's encoder ended the stream with; null without one.
  AVPacket* StreamEndPacket() { return streamEnd_.get(); }
  // Writes a packet (of no bytes, it carries only side data) at the end of the stream.
  WriterStatus WriteEndPacket(AVPacket& packet);
  WriterStatus Failure(WriterStatus result, const std::string& what, int error);
  const EncodedFormat& Format() const { return format_; }

 private:
  WriterStatus SetUpEncoder();
  WriterStatus StartContainer();
  WriterStatus Abandon(WriterStatus result);
  WriterStatus StartInstances(std::size_t count);
  void RunInstance();
  // Hands an encoded segment's samples to SawSamples in stream order, by whichever instance has
  // the segment before them seen, and gives their buffers back to the store.
  void SeeSamplesInOrder(EncoderSegment segment);
  // Converts whole frames of source PCM (none: the converter's tail) into the segment being
  // filled, handing each full one to the instances.
  WriterStatus ConvertIntoSegments(const std::uint8_t* bytes, int frames);
  // The sample frames of `segment` past its pre-roll.
  std::size_t KeptFrames(const EncoderSegment& segment) const;
  // Starts the next segment to fill, with the pre-roll its encoder starts on.
  void StartFilling();
  // Hands the segment being filled to the instances (with `last`: as the stream's last, and
  // waits for every segment to be written).
  void SubmitFilling(bool last);
  // Writes the finished segments that are next in order; waits for the next one while
  // `pending` or more are in flight.
  void WriteFinished(std::size_t pending);
  void WriteSegment(EncodedPackets& segment);
  WriterStatus Send(AVPacket& packet);
  void Release();

  static int WriteToOutput(void* opaque, std::uint8_t* bytes, int size);
  static std::int64_t SeekInOutput(void* opaque, std::int64_t offset, int whence);

  EncodedFormat format_;
  unsigned instances_;
  std::size_t prerollFrames_;  // encoder frames
  bool reuseEncoders_;
  PcmShape input_;
  CodecContextPtr probe_;  // the stream's settings, opened once: its header, frame size and delay
  AVRational encoderTimeBase_{};
  std::size_t encoderChannels_ = 0;
  PacketPtr streamEnd_;
  OutputFormatContextPtr container_;
  AVStream* stream_ = nullptr;
  CustomIoContextPtr io_;
  EncoderInput conversion_;
  std::optional<SegmentEncoder> encoder_;
  std::size_t frameSize_ = 0;
  std::size_t bytesPerFrame_ = 0;  // of the encoder's samples
  std::size_t segmentFrames_ = 0;
  std::vector<std::uint8_t> preroll_;  // the last samples handed over, for the next segment
  EncoderSegment filling_;  // the samples to hand over next, as they come
  std::uint64_t sampleFrames_ = 0;
  bool headerWritten_ = false;

  std::size_t submitted_ = 0;
  std::size_t written_ = 0;
  WriterStatus streamFailure_ = WriterStatus::Ok;

  std::mutex mutex_;
  std::condition_variable segmentQueued_;
  std::condition_variable segmentEncoded_;
  std::deque<EncoderSegment> queue_;
  std::map<std::size_t, EncodedPackets> finished_;
  std::map<std::size_t, EncoderSegment> unseen_;  // encoded, with samples SawSamples has yet to see
  std::size_t seen_ = 0;  // segments whose samples SawSamples has seen
  bool seeing_ = false;  // an instance is handing samples to SawSamples
  bool stopping_ = false;
  bool failed_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quorvane
