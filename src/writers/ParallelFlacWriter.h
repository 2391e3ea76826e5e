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
#include "writers/FlacSegmentEncoder.h"
#include "writers/FlacStreamInfo.h"

namespace quorvane {

// Writes the FLAC file EncodedAudioWriter writes, with several encoders at once. The samples
// are cut into segments of whole blocks, each encoded by its own encoder at the stream's
// settings; the frames are numbered for their place and written in order, and the STREAMINFO
// (largest frame, length, checksum of every sample) is made for the whole stream at Close.
//
// At most a few segments per instance are held at once, whatever the stream's length. A failed
// segment fails the file: Write and Close report it, and the frames before it stay in a
// well-formed file.
class ParallelFlacWriter : public AudioFileWriter {
 public:
  ParallelFlacWriter(EncodedFormat format, unsigned instances);
  ~ParallelFlacWriter() override;

  // Whether this writer makes `format`: FLAC, with a single encoder set-up.
  static bool Suits(const EncodedFormat& format);
  // The blocks of each segment but the last, for `blockSize` samples of `bytesPerFrame` bytes
  // at `rate`: about eight seconds, less when that would hold more than a few MiB.
  static std::size_t SegmentBlocks(int rate, std::size_t blockSize, std::size_t bytesPerFrame);

  bool AcceptsFormat(const MediaType& type) const override;
  WriterStatus Open(const MediaType& type) override;
  WriterStatus Write(const std::uint8_t* bytes, std::uint32_t count) override;
  WriterStatus Close() override;

 private:
  WriterStatus SetUpEncoder();
  WriterStatus StartContainer();
  WriterStatus Abandon(WriterStatus result);
  WriterStatus StartInstances(std::size_t count);
  void StopInstances();
  void RunInstance();
  // Hands the queued samples, whole segments of them (with `last`: all), to the instances.
  WriterStatus SubmitQueued(bool last);
  void SubmitSegment(std::size_t sampleFrames);
  // Writes the finished segments that are next in order; waits for the next one while
  // `pending` or more are in flight.
  void WriteFinished(std::size_t pending);
  void WriteSegment(EncodedFlacSegment& segment);
  WriterStatus WritePacket(std::uint8_t* data, std::size_t size, std::int64_t duration);
  WriterStatus WriteStreamInfo();
  WriterStatus Failure(WriterStatus result, const std::string& what, int error);
  void Release();

  static int WriteToOutput(void* opaque, std::uint8_t* bytes, int size);
  static std::int64_t SeekInOutput(void* opaque, std::int64_t offset, int whence);

  EncodedFormat format_;
  unsigned instances_;
  PcmShape input_;
  CodecContextPtr probe_;  // the stream's settings, opened once: its STREAMINFO and block size
  OutputFormatContextPtr container_;
  AVStream* stream_ = nullptr;
  CustomIoContextPtr io_;
  EncoderInput conversion_;
  PacketPtr packet_;
  std::optional<FlacSegmentEncoder> encoder_;
  std::optional<FlacStreamInfo> streamInfo_;
  std::size_t blockSize_ = 0;
  std::size_t bytesPerFrame_ = 0;  // of the encoder's samples
  std::size_t segmentBlocks_ = 0;
  std::uint64_t submittedFrames_ = 0;  // FLAC frames
  std::uint64_t sampleFrames_ = 0;
  std::int64_t nextPts_ = 0;
  bool headerWritten_ = false;

  std::size_t submitted_ = 0;
  std::size_t written_ = 0;
  WriterStatus streamFailure_ = WriterStatus::Ok;

  std::mutex mutex_;
  std::condition_variable segmentQueued_;
  std::condition_variable segmentEncoded_;
  std::deque<FlacSegment> queue_;
  std::map<std::size_t, EncodedFlacSegment> finished_;
  bool stopping_ = false;
  bool failed_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quorvane
