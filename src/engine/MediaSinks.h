#pragma once
#include <cstdint>

#include "media/HResult.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace quorvane {

// The sample formats a sink takes.
enum class SampleFormats {
  // Decoded audio as 16-bit integers; a file's own PCM as it is, unless converted for a rate
  // or a channel count.
  Int16,
  // 32-bit float, whatever the source.
  Float,
  // The source's own depth without loss: 16-bit integers for sources of 16 bits or fewer,
  // 32-bit integers for deeper integer sources (24-bit in the top bits), 32-bit float for
  // float decoders and float files.
  NativeDepth,
};

// What an audio sink needs delivered. Zero fields take the stream's own value; a sink that
// fixes the rate or the channel count receives PCM converted to them. A sink that takes the
// stream's channels as they are names the most it carries (zero: no limit); a source with
// more is refused, or downmixed to stereo when the sink asks for that.
struct AudioRequest {
  int sampleRate = 0;
  int channels = 0;
  int maxChannels = 0;
  SampleFormats formats = SampleFormats::Int16;
  bool downmixToStereo = false;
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
