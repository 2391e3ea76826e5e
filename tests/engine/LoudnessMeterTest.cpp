// The loudness meter against the level a test signal is known to have, whatever the sample
// format, the buffer sizes, the channel layout and the sample rate it arrives in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/LoudnessMeter.h"

namespace quorvane {
namespace {

PcmShape ShapeOf(AVSampleFormat format, int sampleRate, std::uint64_t channelMask) {
  PcmShape shape;
  shape.sampleFormat = format;
  shape.sampleRate = sampleRate;
  // The channel count comes from this layout, so it must be set before Channels is used for the
  // frame size: stereo float gives 4 * 2 = 8 bytes.
  av_channel_layout_from_mask(&shape.layout, channelMask);
  shape.bitsPerSample = av_get_bytes_per_sample(format) * 8;
  shape.isFloat = format == AV_SAMPLE_FMT_FLT || format == AV_SAMPLE_FMT_DBL;
  shape.bytesPerFrame = av_get_bytes_per_sample(format) * shape.Channels();
  return shape;
}

// A signal: the value of `channel` at `second`, in full-scale units.
using Signal = std::function<double(int channel, double second)>;

// Time starts again at zero in each segment, so a signal's phase does not carry over from the one
// before.
struct Segment {
  double seconds;
  Signal signal;
};

// The level is that of the sine's crest, not its RMS: -20 dBFS gives an amplitude of 0.1.
double Amplitude(double dbfs) { return std::pow(10.0, dbfs / 20.0); }

// Bit n of inChannels stands for the nth interleaved channel, not for an FFmpeg speaker flag;
// 0b110000 means channels 4 and 5. By default every channel sounds. The lambda captures by value,
// so the returned signal doesn't depend on this call's locals.
Signal Sine(double hertz, double dbfs, std::uint64_t inChannels = ~std::uint64_t{0}) {
  const double amplitude = Amplitude(dbfs);
  return [=](int channel, double second) {
    return (inChannels >> channel & 1) != 0 ? amplitude * std::sin(2 * M_PI * hertz * second) : 0.0;
  };
}

// Interleaved float samples of the segments one after another.
std::vector<float> Render(const std::vector<Segment>& segments, int sampleRate, int channels) {
  std::vector<float> samples;
  for (const Segment& segment : segments) {
    // A fraction of a frame at a segment's end is cut off.
    const auto frames = static_cast<long>(segment.seconds * sampleRate);
    for (long frame = 0; frame < frames; ++frame) {
      for (int channel = 0; channel < channels; ++channel) {
        samples.push_back(static_cast<float>(segment.signal(channel, static_cast<double>(frame) / sampleRate)));
      }
    }
  }
  return samples;
}

// The samples in `format`'s bytes (packed 24-bit when `packed24`).
std::vector<std::uint8_t> Encode(const std::vector<float>& samples, AVSampleFormat format, bool packed24 = false) {
  std::vector<std::uint8_t> bytes;
  // Appends a value's bytes in the host's order, which is how FFmpeg's sample formats without an
  // explicit endianness are laid out.
  auto append = [&bytes](const auto& value) {
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
  };
  for (float sample : samples) {
    // Full scale on the positive side has no integer code: 1.0 * 8388608 is one past the largest
    // 24-bit value, while the clamped sample gives 8388352. Float and double output take the
    // unclamped sample.
    const double clamped = std::fmax(-1.0, std::fmin(sample, 32767.0 / 32768.0));
    // Handled ahead of the switch because packed 24-bit audio comes with the 32-bit format. The
    // lowest byte goes first, so 0.5 is 4194304 and is written as 00 00 40.
    if (packed24) {
      const auto value = static_cast<std::int32_t>(std::lround(clamped * 8388608.0));
      for (int shift = 0; shift < 24; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
      continue;
    }
    switch (format) {
      case AV_SAMPLE_FMT_U8:
        // Unsigned samples have silence at 128. The clamped top still rounds to 128 + 128 = 256,
        // which would wrap to 0 in a byte, so it is held at 255.
        bytes.push_back(static_cast<std::uint8_t>(std::min(255L, std::lround(clamped * 128.0) + 128)));
        break;
      case AV_SAMPLE_FMT_S16:
        append(static_cast<std::int16_t>(std::lround(clamped * 32767.0)));
        break;
      case AV_SAMPLE_FMT_S32:
        append(static_cast<std::int32_t>(std::lround(clamped * 2147483647.0)));
        break;
      case AV_SAMPLE_FMT_DBL:
        append(static_cast<double>(sample));
        break;
      default:
        append(sample);
        break;
    }
  }
  return bytes;
}

// The last buffer may be shorter than the rest. The buffer size must not be zero, or the loop
// would never advance, and callers pass whole frames.
void Feed(LoudnessMeter& meter, const std::vector<std::uint8_t>& bytes, std::size_t bufferBytes) {
  for (std::size_t at = 0; at < bytes.size(); at += bufferBytes) {
    meter.Add(bytes.data() + at, static_cast<long>(std::min(bufferBytes, bytes.size() - at)));
  }
}

// Loudness is in LUFS, but the peak is linear with full scale at 1.0; ToDb converts it where a
// test wants decibels.
struct Measured {
  double loudness;
  double peak;
};

Measured Measure(const std::vector<Segment>& segments, int sampleRate, std::uint64_t channelMask,
                 LoudnessMeter::Peak peak = LoudnessMeter::Peak::Sample) {
  const PcmShape shape = ShapeOf(AV_SAMPLE_FMT_FLT, sampleRate, channelMask);
  LoudnessMeter meter(shape, peak);
  // Float input keeps integer quantization out of the result, so a deviation here comes from the
  // meter or the signal.
  Feed(meter, Encode(Render(segments, sampleRate, shape.Channels()), AV_SAMPLE_FMT_FLT),
       4096 * static_cast<std::size_t>(shape.bytesPerFrame));
  return {meter.IntegratedLoudness(), meter.PeakLevel()};
}

// The inverse of Amplitude. A level of zero gives minus infinity.
double ToDb(double level) { return 20.0 * std::log10(level); }

TEST(LoudnessMeter, KnownLevelsAcrossRatesLayoutsAndGates) {
  const Signal silence = [](int, double) { return 0.0; };
  // Two gates are at work. For 20 s at -23 with 10 s at -36, the ungated mean is about -24.7; the
  // relative gate lies 10 below that, at -34.7, and drops the quiet ends. Keeping them would miss
  // the expected -23 by far more than the tolerance. The absolute gate at -70 drops the tones at
  // -72, and it is also the answer when no block remains.
  struct Case {
    const char* what;
    int sampleRate;
    std::uint64_t layout;
    std::vector<Segment> segments;
    // A sine's mean power lies 3 dB under its crest, and two equal channels add those 3 dB back,
    // so a stereo 1 kHz tone reads as its dBFS level and a mono one 3 dB lower.
    double lufs;
  } cases[] = {
      {"stereo 1 kHz at -23 dBFS, 48 kHz", 48000, AV_CH_LAYOUT_STEREO, {{5, Sine(1000, -23)}}, -23.0},
      {"stereo 1 kHz at -33 dBFS, 44.1 kHz", 44100, AV_CH_LAYOUT_STEREO, {{5, Sine(1000, -33)}}, -33.0},
      {"stereo 1 kHz at -23 dBFS, 96 kHz", 96000, AV_CH_LAYOUT_STEREO, {{5, Sine(1000, -23)}}, -23.0},
      {"stereo 1 kHz at -23 dBFS, 22.05 kHz", 22050, AV_CH_LAYOUT_STEREO, {{5, Sine(1000, -23)}}, -23.0},
      {"mono 1 kHz at -20 dBFS is 3 dB below a pair", 48000, AV_CH_LAYOUT_MONO, {{5, Sine(1000, -20)}}, -23.0},
      {"quiet ends under the relative gate", 48000, AV_CH_LAYOUT_STEREO,
       {{5, Sine(1000, -36)}, {20, Sine(1000, -23)}, {5, Sine(1000, -36)}}, -23.0},
      {"near-silent ends under the absolute gate", 48000, AV_CH_LAYOUT_STEREO,
       {{5, Sine(1000, -72)}, {5, Sine(1000, -36)}, {20, Sine(1000, -23)}, {5, Sine(1000, -36)},
        {5, Sine(1000, -72)}},
       -23.0},
      {"silence is the gate", 48000, AV_CH_LAYOUT_STEREO, {{5, silence}}, -70.0},
      {"shorter than one block is the gate", 48000, AV_CH_LAYOUT_STEREO, {{0.39, Sine(1000, -23)}}, -70.0},
      {"a 5.1 front pair counts as stereo", 48000, AV_CH_LAYOUT_5POINT1, {{5, Sine(1000, -23, 0b000011)}}, -23.0},
      {"a 5.1 surround pair weighs 1.41", 48000, AV_CH_LAYOUT_5POINT1, {{5, Sine(1000, -23, 0b110000)}},
       -23.0 + 10 * std::log10(1.41)},
      {"a 5.1 LFE counts for nothing", 48000, AV_CH_LAYOUT_5POINT1,
       {{5,
         [](int channel, double second) {
           // The LFE is channel 3 and plays 13 dB louder than the front pair, so counting it at
           // all would push the result well past the tolerance.
           return Sine(1000, -23, 0b000011)(channel, second) + Sine(60, -10, 0b001000)(channel, second);
         }}},
       -23.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(Measure(c.segments, c.sampleRate, c.layout).loudness, c.lufs, 0.1) << c.what;
}

TEST(LoudnessMeter, TruePeakFindsWhatLiesBetweenTheSamples) {
  // A quarter-rate sine sampled 45 degrees off its crests: every sample is at -3 dB of the
  // wave's real peak.
  auto offCrest = [](int sampleRate) -> Signal {
    // The phase moves 90 degrees per frame at whatever rate is given, so the samples run 0.707,
    // 0.707, -0.707, -0.707 and none meets a crest.
    return [sampleRate](int, double second) { return std::sin(2 * M_PI * (sampleRate / 4.0) * second + M_PI / 4); };
  };
  for (int sampleRate : {44100, 48000, 96000}) {
    const Measured sample = Measure({{2, offCrest(sampleRate)}}, sampleRate, AV_CH_LAYOUT_STEREO);
    const Measured truePeak =
        Measure({{2, offCrest(sampleRate)}}, sampleRate, AV_CH_LAYOUT_STEREO, LoudnessMeter::Peak::True);
    EXPECT_NEAR(ToDb(sample.peak), -3.01, 0.01) << sampleRate;
    // The 0.3 dB allowed is a tenth of the gap to the sample peak, so a meter that only looked at
    // the samples would fail here.
    EXPECT_NEAR(ToDb(truePeak.peak), 0.0, 0.3) << sampleRate;
  }
  // A peak on a sample is found whether or not anything lies between.
  const Signal click = [](int channel, double second) { return channel == 1 && second == 1.0 ? -0.5 : 0.0; };
  // The click falls on frame 48000, where the time is exactly 1.0. It is negative and in the
  // second channel only, so the meter has to take magnitudes and look beyond the first channel.
  EXPECT_NEAR(Measure({{2, click}}, 48000, AV_CH_LAYOUT_STEREO, LoudnessMeter::Peak::True).peak, 0.5, 1e-6);
  EXPECT_DOUBLE_EQ(Measure({{2, click}}, 48000, AV_CH_LAYOUT_STEREO).peak, 0.5);
}

// The filter reads the common formats as they come, and doubles widened from every format when
// the true peak is asked for: both ways, a pair of channels and one left over, give one measure.
TEST(LoudnessMeter, SampleFormatsAndBufferSizesGiveTheSameMeasure) {
  const int sampleRate = 44100;
  struct Case {
    // Tolerances grow with the rounding each format brings, from 1e-9 for floats fed in other
    // buffer sizes to 0.05 for 8-bit samples.
    AVSampleFormat format;
    bool packed24;
    double tolerance;
  } cases[] = {{AV_SAMPLE_FMT_FLT, false, 1e-9}, {AV_SAMPLE_FMT_DBL, false, 1e-6}, {AV_SAMPLE_FMT_S32, false, 1e-6},
               {AV_SAMPLE_FMT_S32, true, 1e-4},  {AV_SAMPLE_FMT_S16, false, 1e-3}, {AV_SAMPLE_FMT_U8, false, 0.05}};
  // Stereo is a single pair of channels; the surround layout has three, a pair and one left over.
  for (const std::uint64_t layout : {AV_CH_LAYOUT_STEREO, AV_CH_LAYOUT_SURROUND}) {
    const PcmShape floats = ShapeOf(AV_SAMPLE_FMT_FLT, sampleRate, layout);
    // The channels carry different signals in the later segments, so skipping one or reading
    // another twice changes the measure. In stereo the third bit of 0b110 matches no channel.
    const std::vector<float> samples =
        Render({{3, Sine(440, -12)}, {3, Sine(5000, -20, 0b001)}, {2, Sine(50, -6, 0b110)}}, sampleRate,
               floats.Channels());
    for (const LoudnessMeter::Peak peak : {LoudnessMeter::Peak::Sample, LoudnessMeter::Peak::True}) {
      // Loudness is compared with this true-peak meter in both modes, because the peak mode must
      // not affect it. The peak itself does depend on the mode, hence the second reference. Both
      // get the whole signal in one buffer.
      LoudnessMeter reference(floats, LoudnessMeter::Peak::True);
      Feed(reference, Encode(samples, AV_SAMPLE_FMT_FLT), samples.size() * sizeof(float));
      LoudnessMeter referencePeak(floats, peak);
      Feed(referencePeak, Encode(samples, AV_SAMPLE_FMT_FLT), samples.size() * sizeof(float));
      for (const Case& c : cases) {
        PcmShape shape = ShapeOf(c.format, sampleRate, layout);
        if (c.packed24) {
          shape.packed24 = true;
          // ShapeOf counted four bytes per sample for the 32-bit format; packed samples take
          // three, so a stereo frame is 6 bytes instead of 8.
          shape.bytesPerFrame = 3 * shape.Channels();
        }
        const std::vector<std::uint8_t> bytes = Encode(samples, c.format, c.packed24);
        // Buffers of a single frame, of an odd count, of exactly 100 ms (4410 frames at 44.1 kHz)
        // and of more than two seconds, so that buffer edges fall both on and between the meter's
        // block boundaries.
        for (std::size_t frames : {1, 17, 4410, 100000}) {
          LoudnessMeter meter(shape, peak);
          Feed(meter, bytes, frames * static_cast<std::size_t>(shape.bytesPerFrame));
          const std::string what = std::string(av_get_sample_fmt_name(c.format)) + (c.packed24 ? " packed 24" : "") +
                                   ", " + std::to_string(shape.Channels()) + " channels, " +
                                   (peak == LoudnessMeter::Peak::True ? "true" : "sample") + " peak, buffers of " +
                                   std::to_string(frames);
          EXPECT_NEAR(meter.IntegratedLoudness(), reference.IntegratedLoudness(), c.tolerance) << what;
          // The peak is a linear level and is allowed ten times the loudness tolerance, since one
          // rounded sample can set it while loudness averages over many.
          EXPECT_NEAR(meter.PeakLevel(), referencePeak.PeakLevel(), c.tolerance * 10) << what;
        }
      }
    }
  }
}

TEST(LoudnessMeter, AnAlbumIsItsTracksGatedTogether) {
  const int sampleRate = 48000;
  const std::vector<std::vector<Segment>> tracks = {
      {{10, Sine(1000, -20)}}, {{5, Sine(300, -30)}}, {{10, Sine(3000, -26)}, {5, Sine(1000, -50)}}};
  std::vector<Segment> together;
  // Owns the meters while album holds plain pointers to them. The pointers stay valid as this
  // vector grows, because only the unique_ptrs move.
  std::vector<std::unique_ptr<LoudnessMeter>> meters;
  std::vector<const LoudnessMeter*> album;
  for (const auto& track : tracks) {
    together.insert(together.end(), track.begin(), track.end());
    meters.push_back(std::make_unique<LoudnessMeter>(ShapeOf(AV_SAMPLE_FMT_FLT, sampleRate, AV_CH_LAYOUT_STEREO),
                                                     LoudnessMeter::Peak::Sample));
    // 8192 frames of stereo float at 8 bytes each, so no buffer splits a frame.
    Feed(*meters.back(), Encode(Render(track, sampleRate, 2), AV_SAMPLE_FMT_FLT), 8192 * 8);
    album.push_back(meters.back().get());
  }
  const double whole = Measure(together, sampleRate, AV_CH_LAYOUT_STEREO).loudness;
  // The tolerance covers blocks that straddle a join between tracks, which exist only when the
  // tracks are measured end to end.
  EXPECT_NEAR(LoudnessMeter::CombinedLoudness(album), whole, 0.05);
  // The mean of the tracks' loudness is not the album's.
  double mean = 0;
  // Averaging decibels gives the five-second track as much say as the longer ones and averages
  // logarithms instead of energies.
  for (const LoudnessMeter* meter : album) mean += meter->IntegratedLoudness() / static_cast<double>(album.size());
  // The gap must be at least ten times the tolerance above, which proves that these tracks can
  // tell the two methods apart.
  EXPECT_GT(std::fabs(mean - whole), 0.5);
}

}  // namespace
}  // namespace quorvane
