/*
 * Converts generated and stored audio to Ogg Vorbis, FLAC, Opus and AAC through ConversionRunner,
 * then inspects the results with outside tools: ffprobe for stream facts, ffmpeg and sox for
 * lengths and samples, and raw header bytes for the Opus mapping family and the Vorbis bitrates.
 * The source WAVs are synthesized once for the suite into a shared directory, while outputs go to
 * a directory belonging to the running test. Convert leaves the runner's failure text in the
 * fixture, where assertions print or search it. Loops delete an output before the next case reuses
 * its name. The programs sox, ffmpeg and ffprobe must be installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>

#include "media/FormatTable.h"
#include "engine/ConversionRunner.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::MediaPath;

// These codes go into General.OutputFormat and are also looked up in the format table for the file
// extension, so they have to match the table's codes.
constexpr int kOgg = 3;
constexpr int kFlac = 4;
constexpr int kOpus = 5;
constexpr int kM4a = 6;
// Samples per channel in one AAC frame. An encoder can only write whole frames, so this bounds the
// padding at the end.
constexpr std::int64_t kAacFrame = 1024;
constexpr std::int64_t kVorbisLongBlock = 2048;

// A generated WAV: `bits`-bit signed PCM of a tone on every channel.
struct WavSource {
  // The name is both the file's stem and the key the tests hand to Wav, so renaming a source means
  // changing the tests that ask for it.
  const char* name;
  int rate;
  int channels;
  int bits;
};

// The mix covers both depths, one to eight channels, and rates below, at and above the 48 kHz that
// Opus output is expected to have, so that resampling is exercised in both directions.
const WavSource kWavSources[] = {
    {"s16_mono_8k", 8000, 1, 16},         {"s16_stereo_44k", 44100, 2, 16}, {"s24_stereo_48k", 48000, 2, 24},
    {"s16_six_48k", 48000, 6, 16},        {"s24_mono_96k", 96000, 1, 24},   {"s16_eight_44k", 44100, 8, 16},
};

// What ffprobe says of a file's audio stream and its container.
struct Probe {
  // Keyed as ffprobe prints them, with tags under a "TAG:" prefix. Stream and container entries
  // share this one map, so a key printed twice keeps its later value.
  std::map<std::string, std::string> fields;
  // A missing field reads as an empty string, which lets a test assert that a tag is absent.
  std::string Field(const std::string& name) const {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
  }
  // A missing field counts as 0, which matches no expected rate, depth or channel count. Text that
  // doesn't start with a number makes std::stoi throw.
  int Int(const std::string& name) const { return std::stoi(Field(name).empty() ? "0" : Field(name)); }
};

Probe ProbeFile(const std::string& path) {
  // Asks for the first audio stream only. The nw=1 option drops the section wrappers, leaving
  // plain key=value lines for the loop below.
  const auto r = test::RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                   "stream=codec_name,sample_rate,channels,sample_fmt,bits_per_raw_sample:format="
                                   "duration:format_tags:stream_tags",
                                   "-of", "default=nw=1", path});
  // ASSERT needs a function returning void, so a failed probe is recorded here and the caller goes
  // on with whatever fields were read.
  EXPECT_EQ(r.exitCode, 0) << path << ": " << r.errors;
  Probe probe;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    // Splits at the first equals sign, so a value that contains one stays whole: "TAG:comment=a=b"
    // gives the value "a=b".
    if (equals != std::string::npos) probe.fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return probe;
}

// Samples per channel the ffmpeg decoder gets out of a file.
std::int64_t DecodedFrames(const std::string& path, int channels) {
  // Two bytes per sample in every channel: 352800 decoded bytes of stereo are 88200 frames. The
  // channel count is a divisor and must not be zero.
  return static_cast<std::int64_t>(test::DecodeWithFfmpeg(path).size()) / (2 * channels);
}

// Every sample of a file as the ffmpeg decoder gives it, as 32-bit integers.
std::vector<std::uint8_t> DecodeToS32(const std::string& path) {
  // At 32 bits, sources of 8, 16 and 24 bits all land on one scale without loss, so files that
  // store the same sound at different depths can be compared byte for byte.
  const auto r = test::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "s32le", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  return std::vector<std::uint8_t>(r.output.begin(), r.output.end());
}

// The sources in media_ outlive the single tests, while dir_ is new for each one because
// GoogleTest builds a fixture object per test. Tests that check for leftovers depend on dir_
// holding nothing but outputs.
class EncodedOutput : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    media_ = std::make_unique<test::TempDir>();
    for (const auto& source : kWavSources) {
      // Each source is a two-second tone sweeping from 300 to 3000 Hz. The expected lengths in the
      // tests count on those two seconds, so a change here must be made there too.
      const auto r = test::RunProcess({"sox", "-V1", "-n", "-r", std::to_string(source.rate), "-c",
                                       std::to_string(source.channels), "-b", std::to_string(source.bits), "-e",
                                       "signed-integer", media_->File(std::string(source.name) + ".wav"), "synth",
                                       "2", "sine", "300-3000"});
      ASSERT_EQ(r.exitCode, 0) << r.errors;
    }
  }
  // Released when the suite ends instead of at static destruction, after the last test that reads
  // a source.
  static void TearDownTestSuite() { media_.reset(); }

  static std::string Wav(const std::string& name) { return media_->File(name + ".wav"); }

  // Converts with the runner, from `start` to `end` seconds (-1: open).
  bool Convert(const std::string& source, const std::string& output, const EncoderSettings& settings,
               double start = -1, double end = -1) {
    ConversionRunner runner(settings);
    runner.SetMetadataLog([](const std::string&) {});
    // The runner takes times in units of 100 ns, so 1.25 s becomes 12500000. Rounding absorbs the
    // binary error of values such as 0.1. Any negative time is passed as -1 for open, whereas a
    // start of 0 stays an explicit 0.
    runner.SetTimes(start < 0 ? -1 : std::llround(start * 1e7), end < 0 ? -1 : std::llround(end * 1e7));
    const bool converted = runner.ConvertFile(source, output, "-1", "-1");
    // Copied because the runner ends with this call. A run without a failure leaves the text of an
    // earlier one in place.
    if (runner.LastFailure()) lastFailure_ = runner.LastFailure()->message;
    return converted;
  }
  // Leaves every setting but the format at its default. Tests that tune an encoder fill in an
  // EncoderSettings and call the overload above.
  bool Convert(const std::string& source, const std::string& output, int format, double start = -1,
               double end = -1) {
    EncoderSettings settings;
    settings.General.OutputFormat = format;
    return Convert(source, output, settings, start, end);
  }
  // The table row is dereferenced unchecked, so the format must be a code the table knows.
  std::string Output(const std::string& stem, int format) const {
    return dir_.File(stem + "." + std::string(FormatRowOfCode(format)->name));
  }

  static std::unique_ptr<test::TempDir> media_;
  test::TempDir dir_;
  std::string lastFailure_;
};

std::unique_ptr<test::TempDir> EncodedOutput::media_;

// The codec is spelled as ffprobe reports it. The rate function holds no state, so a captureless
// lambda converts to the plain pointer.
struct FormatFacts {
  int format;
  const char* codec;
  // The rate the encoder runs at for a source rate.
  int (*rateFor)(int sourceRate);
};

// Opus is decoded at 48 kHz whatever its source had, so its row ignores the rate it is given; the
// others keep the source's rate.
const FormatFacts kFormats[] = {
    {kOgg, "vorbis", [](int rate) { return rate; }},
    {kFlac, "flac", [](int rate) { return rate; }},
    {kOpus, "opus", [](int) { return 48000; }},
    {kM4a, "aac", [](int rate) { return rate; }},
};

// The decoded length against the source's length at the output's rate: exact for FLAC, and
// for Vorbis as libvorbisfile (sox) reads it (FFmpeg's Ogg reader places a short stream's
// start only within a block); within a sample for Opus (resampled); and for AAC at most one
// frame more (the decoder keeps the last frame's padding; the container's duration says where
// it ends).
void ExpectLength(int format, const std::string& path, int channels, std::int64_t expected, const std::string& what) {
  // Lengths are in samples per channel at the output's rate.
  const std::int64_t decoded = DecodedFrames(path, channels);
  switch (format) {
    case kOgg:
      EXPECT_EQ(test::ReadAudioFacts(path).samples, expected) << what;
      EXPECT_LE(std::abs(decoded - expected), kVorbisLongBlock) << what << ": FFmpeg decodes " << decoded;
      break;
    case kOpus:
      EXPECT_LE(std::abs(decoded - expected), 1) << what << ": " << decoded << " against " << expected;
      break;
    case kM4a:
      // For two seconds at 44.1 kHz, 88200 samples are expected; 87 whole frames decode to 89088,
      // which passes because it is under 88200 + 1024 = 89224. A shorter result means that audio
      // was lost.
      EXPECT_GE(decoded, expected) << what;
      EXPECT_LT(decoded, expected + kAacFrame) << what;
      break;
    default:
      EXPECT_EQ(decoded, expected) << what;
  }
}

TEST_F(EncodedOutput, EveryFormatFromEverySourceHasItsCodecChannelsRateAndLength) {
  struct Source {
    std::string path;
    int rate;
    int channels;
    // Samples per channel at the source's own rate, converted to the output's rate further down.
    std::int64_t frames;
  };
  std::vector<Source> sources;
  for (const auto& wav : kWavSources) sources.push_back({Wav(wav.name), wav.rate, wav.channels, 2LL * wav.rate});
  // A compressed source lasts as long as its decoded audio.
  const auto mp3Frames = DecodedFrames(MediaPath("tone.mp3"), 2);
  sources.push_back({MediaPath("tone.mp3"), 44100, 2, mp3Frames});
  sources.push_back({MediaPath("pcm8.wav"), 22050, 1, 3 * 22050});
  sources.push_back({MediaPath("float32.wav"), 44100, 2, 3 * 44100});

  for (const auto& facts : kFormats) {
    for (const auto& source : sources) {
      const std::string what = source.path + " to " + facts.codec;
      const auto output = Output("out", facts.format);
      // Without an output there is nothing to probe, so the test stops here instead of adding a
      // string of misleading failures.
      ASSERT_TRUE(Convert(source.path, output, facts.format)) << what << ": " << lastFailure_;
      const auto probe = ProbeFile(output);
      EXPECT_EQ(probe.Field("codec_name"), facts.codec) << what;
      EXPECT_EQ(probe.Int("channels"), source.channels) << what;
      const int rate = facts.rateFor(source.rate);
      EXPECT_EQ(probe.Int("sample_rate"), rate) << what;
      // 88200 frames at 44.1 kHz become 88200 * 48000 / 44100 = 96000 for Opus. Where the rate is
      // kept, the count comes out unchanged.
      const auto expected = static_cast<std::int64_t>(std::llround(static_cast<double>(source.frames) * rate /
                                                                   source.rate));
      ExpectLength(facts.format, output, source.channels, expected, what);
      if (facts.format == kM4a) {
        // The container's duration may miss the source's by one AAC frame at most: about 0.023 s
        // at 44.1 kHz, but 0.128 s at 8 kHz.
        EXPECT_NEAR(std::stod(probe.Field("duration")), static_cast<double>(source.frames) / source.rate,
                    static_cast<double>(kAacFrame) / rate)
            << what;
      }
      // Tags come from the source later; the container holds none of its own.
      EXPECT_EQ(probe.Field("TAG:encoder"), "") << what;
      // The next source writes to the same name, so a leftover could otherwise be mistaken for its
      // result.
      fs::remove(output);
    }
  }
}

TEST_F(EncodedOutput, ATrimmedRunHoldsItsRangeInEveryFormat) {
  struct Range {
    double start;
    double end;
  };
  // A range inside the file, one from an explicit zero, and one with an open end. The last leaves
  // 0.1 s of the two-second sources but 58.1 s of the long MP3.
  const Range ranges[] = {{0.5, 1.25}, {0, 0.1}, {1.9, -1}};
  const std::pair<std::string, int> sources[] = {
      {Wav("s16_stereo_44k"), 44100}, {Wav("s16_mono_8k"), 8000}, {Wav("s16_six_48k"), 48000}, {MediaPath("sixty_seconds.mp3"), 8000}};
  for (const auto& facts : kFormats) {
    for (const auto& [source, sourceRate] : sources) {
      for (const auto& range : ranges) {
        const std::string what = source + " from " + std::to_string(range.start) + " to " +
                                 std::to_string(range.end) + " s in " + facts.codec;
        const auto output = Output("trimmed", facts.format);
        ASSERT_TRUE(Convert(source, output, facts.format, range.start, range.end)) << what << ": " << lastFailure_;
        // An open end has to be turned into a length, so the source's duration is told from its
        // name: 60 s for the stored MP3, 2 s for the synthesized files.
        const double sourceEnd = source.find("sixty") != std::string::npos ? 60.0 : 2.0;
        const double seconds = (range.end < 0 ? sourceEnd : range.end) - range.start;
        const int rate = facts.rateFor(sourceRate);
        // The source list carries no channel counts, so the count that turns bytes into frames is
        // read from the output.
        const int channels = ProbeFile(output).Int("channels");
        // From 0.5 to 1.25 s is 0.75 s, which gives 33075 samples at 44.1 kHz and 36000 for Opus
        // at 48 kHz.
        ExpectLength(facts.format, output, channels, std::llround(seconds * rate), what);
        fs::remove(output);
      }
    }
  }
}

TEST_F(EncodedOutput, FlacGivesBackTheSourceSamplesBitForBitAtTheirDepth) {
  struct Case {
    std::string source;
    const char* sampleFormat;
    int bits;
  };
  // FFmpeg has no 24-bit sample format and shows such audio as s32 with 24 raw bits. The 8-bit
  // source is expected at 16 bits, which holds its values exactly.
  const Case cases[] = {
      {Wav("s16_stereo_44k"), "s16", 16}, {Wav("s24_stereo_48k"), "s32", 24}, {Wav("s16_mono_8k"), "s16", 16},
      {Wav("s24_mono_96k"), "s32", 24},   {Wav("s16_six_48k"), "s16", 16},    {Wav("s16_eight_44k"), "s16", 16},
      {MediaPath("pcm8.wav"), "s16", 16},
  };
  for (const auto& c : cases) {
    const auto output = Output("lossless", kFlac);
    ASSERT_TRUE(Convert(c.source, output, kFlac)) << c.source << ": " << lastFailure_;
    const auto probe = ProbeFile(output);
    EXPECT_EQ(probe.Field("sample_fmt"), c.sampleFormat) << c.source;
    EXPECT_EQ(probe.Int("bits_per_raw_sample"), c.bits) << c.source;
    const auto original = DecodeToS32(c.source);
    // Two failed decodes would both be empty and compare equal, so an empty original has to stop
    // the test.
    ASSERT_FALSE(original.empty());
    // Compared with a plain == so that a mismatch prints this message and not the contents of the
    // byte vectors.
    EXPECT_TRUE(DecodeToS32(output) == original) << c.source << ": the samples differ";
    fs::remove(output);
  }
}

TEST_F(EncodedOutput, FlacTakesFloatSourcesAt24Bits) {
  const auto output = Output("float", kFlac);
  ASSERT_TRUE(Convert(MediaPath("float32.wav"), output, kFlac)) << lastFailure_;
  const auto probe = ProbeFile(output);
  EXPECT_EQ(probe.Field("sample_fmt"), "s32");
  EXPECT_EQ(probe.Int("bits_per_raw_sample"), 24);
  // Each sample within one step of 24 bits of the float it came from.
  const auto r = test::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", MediaPath("float32.wav"), "-f", "f32le",
                                   "-"});
  const auto converted = DecodeToS32(output);
  // Both decodes use four bytes per sample, so equal sizes mean that one offset addresses the same
  // sample in both.
  ASSERT_EQ(converted.size(), r.output.size());
  double worst = 0;
  for (std::size_t i = 0; i + 4 <= converted.size(); i += 4) {
    float original = 0;
    std::int32_t sample = 0;
    std::memcpy(&original, r.output.data() + i, 4);
    std::memcpy(&sample, converted.data() + i, 4);
    // Dividing by 2^31 brings the integer to the float's scale: 1073741824 becomes 0.5.
    worst = std::max(worst, std::fabs(original - sample / 2147483648.0));
  }
  // The limit is 2 / 8388608, about 2.4e-7 where full scale is 1.0.
  EXPECT_LE(worst, 2.0 / (1 << 23));
}

// The Opus header's channel mapping family: 0 for mono and stereo, 1 (Vorbis order) beyond.
int OpusMappingFamily(const std::string& path) {
  const auto bytes = test::ReadFileBytes(path);
  const std::string head = "OpusHead";
  const auto found = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
  // The eight-byte marker is followed by version (1), channel count (1), pre-skip (2), input rate
  // (4) and gain (2), which puts the family at byte 18 and requires 19 bytes. The result -1
  // matches no family, so a missing header fails the test.
  if (found == bytes.end() || bytes.end() - found < 19) return -1;
  return found[18];
}

TEST_F(EncodedOutput, OpusMapsSurroundChannelsWithFamilyOne) {
  const std::pair<std::string, int> cases[] = {
      {Wav("s16_mono_8k"), 0}, {Wav("s16_stereo_44k"), 0}, {Wav("s16_six_48k"), 1}, {Wav("s16_eight_44k"), 1}};
  for (const auto& [source, family] : cases) {
    const auto output = Output("surround", kOpus);
    ASSERT_TRUE(Convert(source, output, kOpus)) << source << ": " << lastFailure_;
    EXPECT_EQ(OpusMappingFamily(output), family) << source;
    fs::remove(output);
  }
}

// The Vorbis identification header's maximum, nominal and minimum bitrates.
struct VorbisBitrates {
  // The initial -2 is a value no test expects, so a header that couldn't be read isn't taken for
  // one with zero bounds.
  std::int32_t maximum = -2;
  std::int32_t nominal = -2;
  std::int32_t minimum = -2;
};

VorbisBitrates ReadVorbisBitrates(const std::string& path) {
  const auto bytes = test::ReadFileBytes(path);
  // Byte 1 marks the identification packet; the comment and setup packets carry other type bytes
  // before the same word. The hex escape ends at the "v", which is no hex digit.
  const std::string head = "\x01vorbis";
  const auto found = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
  VorbisBitrates rates;
  // Version (4), channels (1) and rate (4) come first.
  const std::size_t offset = static_cast<std::size_t>(found - bytes.begin()) + head.size() + 9;
  // Three four-byte fields must fit after the offset. If the marker was not found the offset is
  // meaningless, and this return keeps it from being used.
  if (found == bytes.end() || offset + 12 > bytes.size()) return rates;
  // The header stores the fields as little-endian in the order maximum, nominal, minimum. Copying
  // the bytes straight into integers relies on a little-endian host.
  std::memcpy(&rates.maximum, bytes.data() + offset, 4);
  std::memcpy(&rates.nominal, bytes.data() + offset + 4, 4);
  std::memcpy(&rates.minimum, bytes.data() + offset + 8, 4);
  return rates;
}

TEST_F(EncodedOutput, OggVorbisTakesTheManagedBitrateOrTheQuality) {
  struct Case {
    const char* what;
    std::int8_t mode;
    std::int8_t nominalIndex;  // MP3.CBR, the window's bitrate
    std::int8_t minIndex;
    std::int8_t maxIndex;
    std::int32_t nominal, minimum, maximum;  // bit/s in the header; -1: not checked
  };
  // The indices pick bitrates: 0 is 32000, 4 is 64000, 8 is 128000, 10 is 192000 and 13 is 320000.
  // In the second case a nominal of 320000 is cut to the maximum of 128000; in the third, 192000
  // and 64000 trade places as minimum and maximum.
  const Case cases[] = {
      {"managed 128 within 32..320", 0, 8, 0, 13, 128000, 32000, 320000},
      {"a nominal above the maximum is held at it", 0, 13, 0, 8, 128000, 32000, 128000},
      {"a minimum above the maximum swaps them", 0, 8, 10, 4, 128000, 64000, 192000},
      {"quality mode sets no bounds", 1, 8, 0, 13, -1, 0, 0},
  };
  for (const auto& c : cases) {
    EncoderSettings settings;
    settings.General.OutputFormat = kOgg;
    settings.OGG.MODE = c.mode;
    settings.MP3.CBR = c.nominalIndex;
    settings.OGG.VBRMIN = c.minIndex;
    settings.OGG.VBRMAX = c.maxIndex;
    const auto output = Output("rate", kOgg);
    ASSERT_TRUE(Convert(Wav("s16_stereo_44k"), output, settings)) << c.what << ": " << lastFailure_;
    const auto rates = ReadVorbisBitrates(output);
    if (c.nominal != -1) {
      EXPECT_EQ(rates.nominal, c.nominal) << c.what;
    }
    EXPECT_EQ(rates.minimum, c.minimum) << c.what;
    EXPECT_EQ(rates.maximum, c.maximum) << c.what;
    fs::remove(output);
  }
}

TEST_F(EncodedOutput, OggVorbisQualityOrdersTheBitrates) {
  // Starting from 0 makes the lowest quality prove a positive nominal bitrate, and an unread
  // header, at -2, fails at once.
  std::int32_t previous = 0;
  for (const std::int8_t quality : {std::int8_t{0}, std::int8_t{5}, std::int8_t{10}}) {
    EncoderSettings settings;
    settings.General.OutputFormat = kOgg;
    settings.OGG.MODE = 1;
    settings.OGG.QUALITY = quality;
    const auto output = Output("quality", kOgg);
    ASSERT_TRUE(Convert(Wav("s16_stereo_44k"), output, settings)) << lastFailure_;
    const auto nominal = ReadVorbisBitrates(output).nominal;
    EXPECT_GT(nominal, previous) << "quality " << int{quality};
    previous = nominal;
    fs::remove(output);
  }
}

// libvorbis can't hold 128 kbit/s on 8 kHz mono, nor manage any bitrate at 96 kHz: those
// sources are encoded at the quality setting rather than failing.
TEST_F(EncodedOutput, OggVorbisFallsBackToTheQualityWhereNoBitrateCanBeManaged) {
  for (const auto* source : {"s16_mono_8k", "s24_mono_96k"}) {
    EncoderSettings settings;
    settings.General.OutputFormat = kOgg;
    settings.OGG.MODE = 0;
    const auto output = Output("fallback", kOgg);
    ASSERT_TRUE(Convert(Wav(source), output, settings)) << source << ": " << lastFailure_;
    const auto rates = ReadVorbisBitrates(output);
    // Zero bounds are what quality mode writes, so they show that the fallback took place even
    // though MODE asks for a managed bitrate.
    EXPECT_EQ(rates.minimum, 0) << source;
    EXPECT_EQ(rates.maximum, 0) << source;
    fs::remove(output);
  }
}

TEST_F(EncodedOutput, SettingsOutOfRangeStillConvert) {
  struct Case {
    int format;
    void (*set)(EncoderSettings&);
  };
  // Values lie on both sides of what the encoders accept, since clamping one end says nothing
  // about the other.
  const Case cases[] = {
      {kOgg, [](EncoderSettings& s) { s.OGG.MODE = 1, s.OGG.QUALITY = 127; }},
      {kOgg, [](EncoderSettings& s) { s.OGG.MODE = 0, s.OGG.VBRMIN = -5, s.OGG.VBRMAX = 99, s.MP3.CBR = 44; }},
      {kFlac, [](EncoderSettings& s) { s.FLAC.LEVEL = -1; }},
      {kFlac, [](EncoderSettings& s) { s.FLAC.LEVEL = 100; }},
      {kOpus, [](EncoderSettings& s) { s.OPUS.BITRATE = 0; }},
      {kOpus, [](EncoderSettings& s) { s.OPUS.BITRATE = 1 << 30; }},
      {kM4a, [](EncoderSettings& s) { s.M4A.BITRATE = -7; }},
      {kM4a, [](EncoderSettings& s) { s.M4A.BITRATE = 100000; }},
  };
  for (const auto& c : cases) {
    EncoderSettings settings;
    settings.General.OutputFormat = c.format;
    c.set(settings);
    const auto output = Output("extreme", c.format);
    EXPECT_TRUE(Convert(Wav("s16_mono_8k"), output, settings)) << c.format << ": " << lastFailure_;
    // A conversion can report success and still write a file without audio, so the output is
    // decoded as well. The source is mono, hence one channel.
    EXPECT_GT(DecodedFrames(output, 1), 0) << c.format;
    fs::remove(output);
  }
}

TEST_F(EncodedOutput, MoreChannelsThanAnEncoderTakesFailWithTheReasonAndNoOutput) {
  // The source goes into the shared directory so that dir_ stays empty unless a conversion leaves
  // something behind.
  const auto source = media_->File("ten_channels.wav");
  const auto r = test::RunProcess({"sox", "-V1", "-n", "-r", "48000", "-c", "10", "-b", "16", source, "synth", "0.5",
                                   "sine", "440"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  for (const auto& facts : kFormats) {
    const auto output = Output("ten", facts.format);
    EXPECT_FALSE(Convert(source, output, facts.format)) << facts.codec;
    EXPECT_NE(lastFailure_.find("10 channels"), std::string::npos) << facts.codec << ": " << lastFailure_;
    EXPECT_TRUE(fs::is_empty(dir_.path())) << facts.codec << " left a file";
  }
}

// AAC has no place for height channels: such a source fails with the layout named, and the
// Ogg formats, which map every layout to theirs, still take it.
TEST_F(EncodedOutput, ALayoutTheEncoderCannotTakeFailsWithTheLayoutNamed) {
  const auto source = media_->File("height.wav");
  // The pan filter copies the mono sine into four channels: front left and right, and top front
  // left and right. With only four channels, the count alone gives no reason to refuse the file.
  const auto r = test::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "sine=d=0.5", "-af",
                                   "pan=FL+FR+TFL+TFR|c0=c0|c1=c0|c2=c0|c3=c0", "-c:a", "pcm_s16le", source});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_FALSE(Convert(source, Output("height", kM4a), kM4a));
  EXPECT_NE(lastFailure_.find("channel layout 4 channels (FL+FR+TFL+TFR)"), std::string::npos) << lastFailure_;
  // This has to come before the loop below, which leaves its outputs in the same directory.
  EXPECT_TRUE(fs::is_empty(dir_.path()));
  for (const int format : {kOgg, kOpus, kFlac}) {
    const auto output = Output("height", format);
    EXPECT_TRUE(Convert(source, output, format)) << format << ": " << lastFailure_;
    // All four channels must survive; a downmix to stereo would also convert without an error.
    EXPECT_EQ(ProbeFile(output).Int("channels"), 4) << format;
  }
}

}  // namespace
}  // namespace quorvane
