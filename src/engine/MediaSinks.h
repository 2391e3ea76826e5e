#pragma once
#include <cstdint>

#include "engine/HResult.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace quorvane {

// What an audio sink needs delivered. Zero fields take the stream's own value; a sink that
// fixes the rate or the channel count receives 16-bit PCM converted to them. A sink that
// takes the stream's channels as they are names the most it carries (zero: no limit).
struct AudioRequest {
  int sampleRate = 0;
  int channels = 0;
  int maxChannels = 0;
};

// Receives a stream's interleaved PCM on the graph's streaming thread. A negative result
// ends the run with an error abort.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual AudioRequest RequestedFormat() const { return {}; }
  virtual HRESULT BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) = 0;
};

struct VideoRequest {
  int width = 0;
  int height = 0;
  AVPixelFormat pixelFormat = AV_PIX_FMT_YUV420P;
};

// Receives decoded pictures scaled to the requested size and pixel format.
class VideoSink {
 public:
  virtual ~VideoSink() = default;
  virtual VideoRequest RequestedFormat() const = 0;
  virtual HRESULT FrameCB(double sampleTimeSeconds, const AVFrame& frame) = 0;
};

}  // namespace quorvane
