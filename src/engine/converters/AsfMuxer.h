#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/FFmpegHandles.h"
#include "engine/converters/DescriptorIo.h"
#include "engine/converters/AsfWriteState.h"
#include "engine/converters/WmProfile.h"
#include "output/OutputFile.h"

namespace quorvane {

// One ASF file being written: an encoder per profile stream (wmav2 for audio, wmv2 for
// video) and FFmpeg's asf muxer over an AVIO output. The header is written when the file is
// opened. Frames are encoded and written on the file's own thread, so that encoding runs
// beside the graph's decoding; destruction finishes the queued frames, drains the encoders,
// writes the trailer and flushes the file. A file the muxer made itself (no output handed
// over) is then published, unless it failed and would replace a file. Every failure lands in the shared state. Encode is
// called from one thread at a time (the graph's streaming thread).
class AsfMuxer {
 public:
  // `file` is the output to write into; when null, the muxer makes `path` itself.
  static HRESULT Open(const std::string& path, std::shared_ptr<OutputFile> file, const WmProfile& profile,
                      std::shared_ptr<AsfWriteState> state, std::shared_ptr<AsfMuxer>& muxer);
  ~AsfMuxer();
  AsfMuxer(const AsfMuxer&) = delete;
  AsfMuxer& operator=(const AsfMuxer&) = delete;

  // The encoder of a profile stream, open with the profile's settings; null for an unknown number.
  const AVCodecContext* Encoder(std::uint16_t streamNumber) const;
  // Queues a reference to one frame (timestamps in the encoder's time base) for encoding.
  // Returns the first failure of the file so far, so a failed write stops the feeding.
  HRESULT Encode(std::uint16_t streamNumber, const AVFrame& frame);

 private:
  struct Output {
    std::uint16_t streamNumber;
    CodecContextPtr encoder;
    AVStream* stream;
  };

  struct Job {
    Output* output;
    FramePtr frame;
  };

  explicit AsfMuxer(std::shared_ptr<AsfWriteState> state);
  HRESULT AddStream(const WmStreamConfig& config);
  void EncodeQueuedFrames();
  HRESULT EncodeNow(Output& output, const AVFrame* frame);
  HRESULT WritePackets(Output& output);
  Output* Find(std::uint16_t streamNumber);
  void Finish();

  std::shared_ptr<AsfWriteState> state_;
  std::shared_ptr<OutputFile> file_;
  bool ownsFile_ = false;
  OutputFormatContextPtr format_;
  CustomIoContextPtr io_;
  std::vector<Output> outputs_;
  PacketPtr packet_;
  bool headerWritten_ = false;

  std::mutex queueMutex_;
  std::condition_variable frameQueued_;
  std::condition_variable frameTaken_;
  std::deque<Job> queue_;
  bool closing_ = false;
  std::thread encoding_;
};

}  // namespace quorvane
