#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "media/MediaType.h"
#include "writers/Mp3EncoderSettings.h"

struct lame_global_struct;

namespace quorvane {

// What the serial and the parallel MP3 writers share: the output rate, the encoder's
// configuration, and the Info frame written back over the file's first frame.

// The largest MPEG audio layer III frame: 320 kbit/s at 32 kHz, or 160 kbit/s at 8 kHz.
constexpr std::size_t kLargestFrameBytes = 1441;

struct LameEncoderCloser {
  void operator()(lame_global_struct* encoder) const;
};
using LameEncoder = std::unique_ptr<lame_global_struct, LameEncoderCloser>;

// The interleaved samples LAME reads in place.
enum class LameSamples { Int16, Int32, Float };

// The samples of a PCM type, when LAME reads them in place: mono or stereo 16-bit or 32-bit
// integers or 32-bit float. Empty for other types.
std::optional<LameSamples> LameSamplesOf(const MediaType& type);

// Encodes `frames` sample frames of interleaved mono or stereo PCM; LAME's result (bytes
// written to `out`, or negative on failure). `pcm` is aligned for its sample type. Float
// samples beyond full scale are limited to it and those that are no number become silence,
// as in a conversion to integers, in a copy made in `scratch` only when there are any.
int LameEncodeInterleaved(lame_global_struct* encoder, LameSamples samples, int channels, const std::uint8_t* pcm,
                          int frames, std::uint8_t* out, int room, std::vector<float>& scratch);

// The rate the encoder writes for an input rate; empty when the settings name no usable row.
std::optional<std::int32_t> OutputSampleRate(const Mp3EncoderSettings& settings, std::uint32_t inputRate);

// A configured encoder, or null when LAME refuses the settings. The first initialisation in
// a process fills LAME's shared tables, so creations are serialised across threads.
LameEncoder CreateLameEncoder(const Mp3EncoderSettings& settings, const WaveFormat& input, std::int32_t outputRate);

// The encoder's Info frame for what it has encoded; empty when it has none.
std::vector<std::uint8_t> LameInfoFrame(lame_global_struct* encoder);

// LAME's bound for the output of one call encoding `samplesPerChannel` input samples,
// counted at the output rate, which may be far above the input's.
std::size_t LameOutputBound(std::size_t samplesPerChannel, std::uint32_t inputRate, std::int32_t outputRate);

// Writes `frame` over the first MPEG frame of the file, which starts it unless an ID3v2 tag
// was put in front of it. False when the file does not begin so or the write fails.
bool WriteOverFirstFrame(int file, const std::vector<std::uint8_t>& frame);

}  // namespace quorvane
