/*
 * Builds the recipes by which a source is encoded as Ogg Vorbis, FLAC, Opus or M4A. Each function
 * returns encoder and muxer names with one or more setup functions, which hold copies of the
 * caller's settings and run later, on an allocated but unopened encoder. A setup fills in sample
 * format, rate, time base, rate or compression control and channel layout, and passes on the
 * layout helper's refusal text, empty on success. Out-of-range settings are clamped rather than
 * refused.
 */
#include "writers/EncodedFormat.h"

#include <algorithm>
#include <array>
#include <climits>

namespace quorvane {
namespace {

// Also the length of kOggLayouts, so the channel check in UseOggLayout keeps its index within the
// table.
constexpr int kMaxChannels = 8;

// The speaker layouts Ogg codecs expect for 1..8 channels (the Vorbis channel mapping), which
// libopus also requires for its surround mapping.
constexpr std::array<std::uint64_t, kMaxChannels> kOggLayouts{
    AV_CH_LAYOUT_MONO, AV_CH_LAYOUT_STEREO,       AV_CH_LAYOUT_SURROUND,     AV_CH_LAYOUT_QUAD,
    AV_CH_LAYOUT_5POINT0_BACK, AV_CH_LAYOUT_5POINT1_BACK, AV_CH_LAYOUT_6POINT1, AV_CH_LAYOUT_7POINT1,
};

std::string TooManyChannels(const std::string& name, const PcmShape& input) {
  return "the " + name + " encoder takes at most " + std::to_string(kMaxChannels) + " channels, not " +
         std::to_string(input.Channels());
}

// Only the source's channel count matters here: six channels take entry 5, 5.1 with back speakers,
// whatever layout the source declares. The count must be at least 1, since it is used less one as
// the index.
std::string UseOggLayout(AVCodecContext& encoder, const std::string& name, const PcmShape& input) {
  if (input.Channels() > kMaxChannels) return TooManyChannels(name, input);
  av_channel_layout_uninit(&encoder.ch_layout);
  av_channel_layout_from_mask(&encoder.ch_layout, kOggLayouts[static_cast<std::size_t>(input.Channels() - 1)]);
  return {};
}

// The source's own layout; an encoder that can't place it refuses to open, with its reason.
std::string UseSourceLayout(AVCodecContext& encoder, const std::string& name, const PcmShape& input) {
  if (input.Channels() > kMaxChannels) return TooManyChannels(name, input);
  av_channel_layout_uninit(&encoder.ch_layout);
  av_channel_layout_copy(&encoder.ch_layout, &input.layout);
  return {};
}

// The source's rate when the encoder takes it, else the lowest listed rate above it, else
// the highest listed rate.
int RateFor(const AVCodec& codec, int sourceRate) {
  // A null list means the encoder names no fixed rates, so the source's rate is kept. Otherwise
  // the list ends with a 0.
  if (!codec.supported_samplerates) return sourceRate;
  int above = INT_MAX;
  int highest = 0;
  for (const int* rate = codec.supported_samplerates; *rate != 0; ++rate) {
    if (*rate == sourceRate) return sourceRate;
    if (*rate > sourceRate) above = std::min(above, *rate);
    highest = std::max(highest, *rate);
  }
  // INT_MAX means no listed rate lies above the source's. With 96000, 64000 and 48000 listed,
  // 50000 becomes 64000 and 192000 becomes 96000.
  return above != INT_MAX ? above : highest;
}

void SetRate(AVCodecContext& encoder, int rate) {
  encoder.sample_rate = rate;
  // One tick is one sample, so the writer can use its running sample count as the time stamp.
  encoder.time_base = AVRational{1, rate};
}

}  // namespace

EncodedFormat OggVorbisFormat(const VorbisRateControl& rate) {
  const EncodedFormat::Setup byQuality = [quality = rate.quality](AVCodecContext& encoder, const PcmShape& input) {
    encoder.sample_fmt = AV_SAMPLE_FMT_FLTP;
    SetRate(encoder, input.sampleRate);
    // The flag makes the encoder go by global_quality, which FFmpeg expects in lambda units:
    // quality 5 is stored as 5 * 118 = 590, and 12 is first held to 10.
    encoder.flags |= AV_CODEC_FLAG_QSCALE;
    encoder.global_quality = std::clamp(quality, 0, 10) * FF_QP2LAMBDA;
    return UseOggLayout(encoder, "Vorbis", input);
  };
  const EncodedFormat::Setup managed = [rate](AVCodecContext& encoder, const PcmShape& input) {
    encoder.sample_fmt = AV_SAMPLE_FMT_FLTP;
    SetRate(encoder, input.sampleRate);
    // With a minimum of 192, a maximum of 128 and a nominal 256, low is 128, high is 192 and the
    // nominal rate becomes 192000 bit/s. Ordering the two first matters because std::clamp
    // requires low not to exceed high.
    const int low = std::min(rate.minKbps, rate.maxKbps);
    const int high = std::max(rate.minKbps, rate.maxKbps);
    encoder.bit_rate = std::int64_t{std::clamp(rate.nominalKbps, low, high)} * 1000;
    encoder.rc_min_rate = std::int64_t{low} * 1000;
    encoder.rc_max_rate = std::int64_t{high} * 1000;
    return UseOggLayout(encoder, "Vorbis", input);
  };
  EncodedFormat format{"Ogg Vorbis", "libvorbis", "ogg", false, {byQuality}};
  // Setups are tried in order, so the managed one goes in front and quality remains as the
  // fallback.
  if (!rate.byQuality) format.setups.insert(format.setups.begin(), managed);
  return format;
}

EncodedFormat FlacFormat(int compressionLevel) {
  EncodedFormat format{"FLAC", "flac", "flac", true, {}};
  format.setups.push_back([compressionLevel](AVCodecContext& encoder, const PcmShape& input) -> std::string {
    // Float sources take the 24-bit path whatever their size. The 24-bit samples travel in the top
    // of S32, and bits_per_raw_sample tells the encoder how many bits count.
    const bool sixteenBits = !input.isFloat && input.bitsPerSample <= 16;
    encoder.sample_fmt = sixteenBits ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_S32;
    encoder.bits_per_raw_sample = sixteenBits ? 16 : 24;
    encoder.compression_level = std::clamp(compressionLevel, 0, 8);
    SetRate(encoder, input.sampleRate);
    return UseSourceLayout(encoder, "FLAC", input);
  });
  return format;
}

EncodedFormat OpusFormat(int kbps) {
  EncodedFormat format{"Opus", "libopus", "ogg", false, {}};
  format.setups.push_back([kbps](AVCodecContext& encoder, const PcmShape& input) {
    constexpr int kOpusRate = 48000;
    constexpr int kMostKbpsPerChannel = 256;
    encoder.sample_fmt = AV_SAMPLE_FMT_FLT;
    SetRate(encoder, kOpusRate);
    // Mono is limited to 256 kbit/s; from two channels up the limit is 510, as 2 * 256 already
    // exceeds it. A request for 320 thus gives 256000 bit/s in mono and 320000 in stereo.
    const int most = std::min(510, kMostKbpsPerChannel * input.Channels());
    encoder.bit_rate = std::int64_t{std::clamp(kbps, 6, most)} * 1000;
    return UseOggLayout(encoder, "Opus", input);
  });
  return format;
}

EncodedFormat M4aFormat(int kbps) {
  EncodedFormat format{"M4A", "aac", "ipod", false, {}};
  format.setups.push_back([kbps](AVCodecContext& encoder, const PcmShape& input) {
    encoder.sample_fmt = AV_SAMPLE_FMT_FLTP;
    // encoder.codec is already set, because the context was allocated for this codec. The rate is
    // settled first, as the bitrate limit below depends on it.
    SetRate(encoder, RateFor(*encoder.codec, input.sampleRate));
    // AAC holds at most 6144 bits a channel in a frame of 1024 samples; the encoder would clamp.
    const std::int64_t most = std::int64_t{6144} * input.Channels() * encoder.sample_rate / 1024;
    // At 8000 Hz mono the limit is 6144 * 8000 / 1024 = 48000 bit/s, so a request for 128 kbit/s
    // is cut to 48000.
    encoder.bit_rate = std::min(std::int64_t{std::clamp(kbps, 16, 512)} * 1000, most);
    return UseSourceLayout(encoder, "AAC", input);
  });
  return format;
}

}  // namespace quorvane
