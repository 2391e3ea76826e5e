#pragma once
#include <cstdint>
#include <limits>

#include "engine/DeliveryQueue.h"
#include "media/FFmpegHandles.h"
#include "media/HResult.h"

namespace quorvane {

enum class RendererKind { Audio, Video };

// The part of the source a run covers, in 100-ns media time from the file's start.
struct RunWindow {
  static constexpr std::int64_t kOpenEnd = std::numeric_limits<std::int64_t>::max();
  std::int64_t start = 0;
  std::int64_t stop = kOpenEnd;
};

// One decodable stream of a rendered file and where its data goes: the default renderer
// (which only follows the stream's time), a sink, or nowhere once the branch is dropped.
class StreamBranch {
 public:
  StreamBranch(RendererKind kind, AVStream* stream, CodecContextPtr decoder, std::int64_t originTime);
  virtual ~StreamBranch() = default;
  StreamBranch(const StreamBranch&) = delete;
  StreamBranch& operator=(const StreamBranch&) = delete;

  RendererKind Kind() const { return kind_; }
  int StreamIndex() const { return stream_->index; }
  bool Dropped() const { return dropped_; }
  // Stops decoding the stream and tells the demuxer to skip its packets.
  void Drop();
  // True once the branch has delivered everything up to the window's stop.
  bool Finished() const { return finished_; }

  // Called on the streaming thread before the first packet of a run. Sink calls go through
  // the delivery queue, which outlives the run.
  virtual void BeginRun(const RunWindow& window, DeliveryQueue& delivery);
  // A negative result means the sink refused the data: the run ends with an error.
  virtual HRESULT HandlePacket(const AVPacket& packet) = 0;
  // Delivers what the decoder still holds at the end of the stream.
  virtual HRESULT Drain() = 0;
  virtual void ReleaseSink() = 0;

 protected:
  // Media time (100 ns from the file's start) of a timestamp in the stream's time base.
  std::int64_t MediaTimeOf(std::int64_t timestamp) const;
  // The default renderer follows the packets' times without decoding them.
  void FollowPacketTime(const AVPacket& packet);
  void MarkFinished() { finished_ = true; }

  AVStream* stream_;
  CodecContextPtr decoder_;
  RunWindow window_;
  DeliveryQueue* delivery_ = nullptr;

 private:
  RendererKind kind_;
  std::int64_t originTime_;  // the file's start in the stream's time base
  bool dropped_ = false;
  bool finished_ = false;
};

}  // namespace quorvane
