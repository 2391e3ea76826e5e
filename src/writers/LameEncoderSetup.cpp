#include "writers/LameEncoderSetup.h"

#include <lame/lame.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace quorvane {
namespace {

// MPEG-1, MPEG-2 and MPEG-2.5 sample rates, by row.
constexpr std::array<std::array<std::int32_t, 3>, 3> kSampleRates = {{
    {32000, 44100, 48000},
    {16000, 22050, 24000},
    {8000, 11025, 12000},
}};

bool KeepsInputRate(const Mp3EncoderSettings& settings) {
  return settings.TargetRate == -1 || settings.TargetRate == 0;
}

MPEG_mode OutputMode(std::int8_t channelMode, std::uint16_t inputChannels) {
  if (inputChannels == 1) return MONO;
  switch (channelMode) {
    case 0:
      return STEREO;
    case 2:
      return DUAL_CHANNEL;
    case 3:
      return MONO;  // LAME downmixes the two input channels
    default:
      return JOINT_STEREO;
  }
}

// Every encoder option the writers set, in one place.
void ConfigureEncoder(lame_t encoder, const Mp3EncoderSettings& settings, const WaveFormat& input,
                      std::int32_t outputRate) {
  lame_set_in_samplerate(encoder, static_cast<int>(input.samplesPerSec));
  lame_set_num_channels(encoder, input.channels);
  lame_set_out_samplerate(encoder, outputRate);
  lame_set_mode(encoder, OutputMode(settings.ChannelMode, input.channels));
  lame_set_force_ms(encoder, settings.ForcedMidSide ? 1 : 0);
  lame_set_quality(encoder, settings.Quality);
  if (settings.Method == 1) {
    lame_set_VBR(encoder, vbr_off);
    lame_set_brate(encoder, settings.Bitrate);
    lame_set_bWriteVbrTag(encoder, 0);
  } else {
    lame_set_VBR(encoder, vbr_mtrh);
    lame_set_VBR_q(encoder, std::clamp(settings.VbrQuality, 0, 9));
    lame_set_VBR_min_bitrate_kbps(encoder, settings.Bitrate);
    lame_set_VBR_max_bitrate_kbps(encoder, settings.MaxBitrate);
    lame_set_bWriteVbrTag(encoder, 1);
  }
  // Every frame carries its own data: a frame cut out of the stream still decodes.
  lame_set_disable_reservoir(encoder, 1);
  lame_set_copyright(encoder, settings.Copyright ? 1 : 0);
  lame_set_original(encoder, settings.Original ? 1 : 0);
  lame_set_extension(encoder, settings.Private ? 1 : 0);
  lame_set_error_protection(encoder, settings.Crc ? 1 : 0);
  lame_set_emphasis(encoder, 0);
  // The writer appends its own ID3v1 tag; the source's tags are copied in afterwards.
  lame_set_write_id3tag_automatic(encoder, 0);
}

// LAME's psychoacoustic model asserts on infinite or undefined samples, which a float file
// made by another program may hold.
const float* WithinFullScale(const float* values, std::size_t count, std::vector<float>& scratch) {
  bool within = true;
  for (std::size_t i = 0; i < count; ++i) within &= std::fabs(values[i]) <= 1.0f;
  if (within) return values;
  scratch.resize(std::max(scratch.size(), count));
  for (std::size_t i = 0; i < count; ++i) scratch[i] = std::isnan(values[i]) ? 0.0f : std::clamp(values[i], -1.0f, 1.0f);
  return scratch.data();
}

std::uint32_t SyncSafe(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0] & 0x7F) << 21 | static_cast<std::uint32_t>(bytes[1] & 0x7F) << 14 |
         static_cast<std::uint32_t>(bytes[2] & 0x7F) << 7 | static_cast<std::uint32_t>(bytes[3] & 0x7F);
}

}  // namespace

std::optional<LameSamples> LameSamplesOf(const MediaType& type) {
  const auto wave = ReadWaveFormat(type);
  if (!wave || (wave->channels != 1 && wave->channels != 2)) return std::nullopt;
  // 16-bit samples are taken as integers whatever the tag says, as they always were.
  if (wave->bitsPerSample == 16) return LameSamples::Int16;
  const auto encoding = ReadPcmEncoding(type);
  if (wave->bitsPerSample != 32 || !encoding) return std::nullopt;
  if (*encoding == PcmEncoding::Float) return LameSamples::Float;
  if (*encoding == PcmEncoding::SignedInt) return LameSamples::Int32;
  return std::nullopt;
}

int LameEncodeInterleaved(lame_global_struct* encoder, LameSamples samples, int channels, const std::uint8_t* pcm,
                          int frames, std::uint8_t* out, int room, std::vector<float>& scratch) {
  // LAME reads only the left input of a mono stream, and never writes to its input.
  const bool stereo = channels == 2;
  switch (samples) {
    case LameSamples::Int16: {
      auto* values = reinterpret_cast<short*>(const_cast<std::uint8_t*>(pcm));
      return stereo ? lame_encode_buffer_interleaved(encoder, values, frames, out, room)
                    : lame_encode_buffer(encoder, values, values, frames, out, room);
    }
    case LameSamples::Int32: {
      const auto* values = reinterpret_cast<const int*>(pcm);
      return stereo ? lame_encode_buffer_interleaved_int(encoder, values, frames, out, room)
                    : lame_encode_buffer_int(encoder, values, values, frames, out, room);
    }
    case LameSamples::Float: {
      const auto* values = WithinFullScale(reinterpret_cast<const float*>(pcm),
                                           static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), scratch);
      return stereo ? lame_encode_buffer_interleaved_ieee_float(encoder, values, frames, out, room)
                    : lame_encode_buffer_ieee_float(encoder, values, values, frames, out, room);
    }
  }
  return -1;
}

void LameEncoderCloser::operator()(lame_global_struct* encoder) const { lame_close(encoder); }

// A target rate of the table is met exactly, in the row that holds it. Otherwise the rate
// asked for (the target, or the input's rate) is raised to the first rate of the MpegRow row
// that reaches it, and capped at the row's highest: the encoder resamples to that.
std::optional<std::int32_t> OutputSampleRate(const Mp3EncoderSettings& settings, std::uint32_t inputRate) {
  if (!KeepsInputRate(settings)) {
    for (const auto& row : kSampleRates) {
      if (std::find(row.begin(), row.end(), settings.TargetRate) != row.end()) return settings.TargetRate;
    }
  }
  if (settings.MpegRow < 0 || settings.MpegRow >= static_cast<std::int32_t>(kSampleRates.size())) return std::nullopt;
  const auto& row = kSampleRates[static_cast<std::size_t>(settings.MpegRow)];
  // Compared unsigned, so a negative target other than -1 takes the row's highest rate.
  const std::uint32_t requested =
      KeepsInputRate(settings) ? inputRate : static_cast<std::uint32_t>(settings.TargetRate);
  for (const std::int32_t rate : row) {
    if (static_cast<std::uint32_t>(rate) >= requested) return rate;
  }
  return row.back();
}

LameEncoder CreateLameEncoder(const Mp3EncoderSettings& settings, const WaveFormat& input, std::int32_t outputRate) {
  static std::mutex initialisation;
  const std::lock_guard<std::mutex> lock(initialisation);
  LameEncoder encoder(lame_init());
  if (!encoder) return encoder;
  ConfigureEncoder(encoder.get(), settings, input, outputRate);
  if (lame_init_params(encoder.get()) < 0 || lame_get_framesize(encoder.get()) <= 0) encoder.reset();
  return encoder;
}

std::vector<std::uint8_t> LameInfoFrame(lame_global_struct* encoder) {
  std::vector<std::uint8_t> frame(kLargestFrameBytes);
  std::size_t size = lame_get_lametag_frame(encoder, frame.data(), frame.size());
  if (size > frame.size()) {
    frame.resize(size);
    size = lame_get_lametag_frame(encoder, frame.data(), frame.size());
  }
  frame.resize(size <= frame.size() ? size : 0);
  return frame;
}

std::size_t LameOutputBound(std::size_t samplesPerChannel, std::uint32_t inputRate, std::int32_t outputRate) {
  const auto rateRatio = (static_cast<std::size_t>(outputRate) + inputRate - 1) / inputRate;
  return samplesPerChannel * std::max<std::size_t>(rateRatio, 1) * 5 / 4 + 7200;
}

bool WriteOverFirstFrame(int file, const std::vector<std::uint8_t>& frame) {
  std::array<std::uint8_t, 10> head{};
  if (pread(file, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) return false;
  off_t offset = 0;
  if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
    const bool hasFooter = (head[5] & 0x10) != 0;
    offset = static_cast<off_t>(10 + SyncSafe(&head[6]) + (hasFooter ? 10 : 0));
    if (pread(file, head.data(), 2, offset) != 2) return false;
  }
  const bool isFrameHeader = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
  return isFrameHeader && pwrite(file, frame.data(), frame.size(), offset) == static_cast<ssize_t>(frame.size());
}

}  // namespace quorvane
