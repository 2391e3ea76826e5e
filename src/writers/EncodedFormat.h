#pragma once
#include <functional>
#include <string>
#include <vector>

#include "media/FFmpegHandles.h"
#include "media/PcmShape.h"

namespace quorvane {

// How one output format is made with FFmpeg: the encoder, the container, and the encoder's
// settings for a given source.
struct EncodedFormat {
  std::string displayName;  // in messages: "Ogg Vorbis"
  std::string encoderName;  // FFmpeg's name of the encoder, "libvorbis"
  std::string muxerName;    // FFmpeg's name of the container, "ogg"
  // Whether a file of headers alone, without a sample, can be read back. An Ogg stream can't
  // (readers find its streams from the first audio page), nor can an MP4 track without a
  // sample (readers pass it over), so such a file is not kept.
  bool readableWithoutAudio;
  // Sets the rate, sample format, channel layout and rate control of an allocated encoder for
  // PCM of the given shape. Returns why the source can't be encoded; empty when it can.
  using Setup = std::function<std::string(AVCodecContext& encoder, const PcmShape& input)>;
  // Tried in order: the first the encoder opens with is used.
  std::vector<Setup> setups;
};

// Ogg Vorbis rate control: a quality (0..10), or a managed bitrate in kbit/s.
struct VorbisRateControl {
  bool byQuality = false;
  int quality = 5;
  int nominalKbps = 128;
  int minKbps = 32;
  int maxKbps = 128;
};

// libvorbis in Ogg. A managed bitrate whose minimum exceeds its maximum takes the two the
// other way round, and the nominal bitrate is held inside them. libvorbis manages bitrates
// only within limits that depend on the rate and channels (8 kHz mono: 32 kbit/s at most;
// nothing above 50 kHz): beyond them the stream is encoded at the quality instead.
EncodedFormat OggVorbisFormat(const VorbisRateControl& rate);
// FLAC at compression level 0..8. 8- and 16-bit sources become 16-bit, every other source
// 24-bit; the source's rate and channels are kept.
EncodedFormat FlacFormat(int compressionLevel);
// libopus in Ogg at 48 kHz, 6..510 kbit/s (at most 256 kbit/s a channel).
EncodedFormat OpusFormat(int kbps);
// FFmpeg's AAC encoder in an MPEG-4 (.m4a) file, 16..512 kbit/s (at most what AAC holds at the
// rate). The rate is the source's when AAC has it, else the next higher AAC rate.
EncodedFormat M4aFormat(int kbps);

}  // namespace quorvane
