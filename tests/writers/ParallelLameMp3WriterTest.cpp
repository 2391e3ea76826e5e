/*
 * Encodes synthetic PCM to MP3 twice, mostly once with the serial writer and once with the
 * parallel one, and compares the results by frame count, Info frame fields, decoded length and
 * signal-to-noise ratio. Signals come from Make, go through Encode or EncodeBytes into files in a
 * per-test directory, and come back as raw bytes for ReadInfo and CountFrames or as samples from
 * Decode. The serial output is the yardstick, since MP3 is lossy and the source cannot be matched
 * sample for sample. The last tests cover odd float input, tracing, refused formats, a full disk
 * and destruction without Close.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "TraceTexts.h"
#include "WriterStatusPrinting.h"
#include "support/TestMedia.h"
#include "writers/EncoderTrace.h"
#include "writers/LameMp3Writer.h"
#include "writers/Mp3InfoFrame.h"
#include "writers/ParallelLameMp3Writer.h"

namespace quorvane {
namespace {

using test::ReadFileBytes;
using test::TraceTexts;

MediaType Pcm16(int channels, int rate) {
  return MakePcmMediaType(PcmEncoding::SignedInt, 16, channels, rate, channels == 2 ? 3u : 4u);
}

// TargetRate equals the rate of the PCM in most tests, because the parallel writer refuses a
// stream that would have to be resampled. Layer III allows up to 320 kbit/s at 32 kHz and above
// but only 160 below, so MaxBitrate and the constant bitrate both drop for the lower rates.
Mp3EncoderSettings Settings(bool vbr, int rate) {
  Mp3EncoderSettings settings;
  settings.TargetRate = rate;
  settings.ChannelMode = 1;
  settings.Quality = 5;
  settings.Method = vbr ? 0 : 1;
  settings.Bitrate = vbr ? 8 : (rate >= 32000 ? 128 : 32);
  settings.MaxBitrate = rate >= 32000 ? 320 : 160;
  return settings;
}

// Music-like signals, the same in every channel but for a small shift, so joint stereo has
// work to do.
enum class Signal { NoiseAndTones, Sweep, Transients };

// The seed is fixed, so two calls with the same arguments give the same samples and a serial and a
// parallel encode can be compared. One value is computed per sample frame and then spread over the
// channels, which keeps them in phase.
std::vector<std::int16_t> Make(Signal signal, std::size_t frames, int channels, int rate) {
  std::vector<std::int16_t> pcm(frames * static_cast<std::size_t>(channels));
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 1500.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    double value = 0.0;
    switch (signal) {
      case Signal::NoiseAndTones:
        value = noise(random) + 6000.0 * std::sin(2 * M_PI * 440.0 * t) + 3000.0 * std::sin(2 * M_PI * 1250.0 * t);
        break;
      case Signal::Sweep: {
        // 50 Hz up to just under the Nyquist frequency every three seconds.
        const double hz = 50.0 * std::pow(rate * 0.45 / 50.0, std::fmod(t, 3.0) / 3.0);
        // The phase is summed step by step because the frequency changes with every sample.
        // Computing sin(2 * pi * hz * t) directly would make the phase jump, and when the sweep
        // restarts after three seconds the running phase still carries on without a click.
        phase += 2 * M_PI * hz / rate;
        value = 12000.0 * std::sin(phase);
        break;
      }
      case Signal::Transients: {
        // A decaying click of noise every 0.37 s over a quiet tone.
        const double sinceClick = std::fmod(t, 0.37);
        // The noise starts each click at ten times its usual deviation, 15000, and falls by
        // exp(-60 s): after 50 ms it is down to about 5 percent, near 750, so the quiet tone
        // dominates until the next click.
        value = 1500.0 * std::sin(2 * M_PI * 330.0 * t) + noise(random) * 10.0 * std::exp(-sinceClick * 60.0);
        break;
      }
    }
    for (int c = 0; c < channels; ++c) {
      // Channels after the first get 0.8 of the value. The clamp comes before the cast since noise
      // can pass the 16-bit range, and converting an out-of-range double to an integer is
      // undefined.
      pcm[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          static_cast<std::int16_t>(std::clamp(value * (c == 0 ? 1.0 : 0.8), -32767.0, 32767.0));
    }
  }
  return pcm;
}

// instances 0: the serial writer.
std::unique_ptr<AudioFileWriter> MakeWriter(unsigned instances) {
  if (instances == 0) return std::make_unique<LameMp3Writer>();
  return std::make_unique<ParallelLameMp3Writer>(instances);
}

// Feeds the PCM in pieces of an odd byte count, so segments fill across Write calls and
// pieces end inside a sample.
WriterStatus EncodeBytes(unsigned instances, const std::string& path, const Mp3EncoderSettings& settings,
                         const MediaType& type, const std::uint8_t* bytes, std::size_t total,
                         std::size_t pieceBytes = 20001) {
  auto writer = MakeWriter(instances);
  writer->SetBlock(WriterParam::ParamMp3Settings, &settings, sizeof settings);
  writer->SetText(WriterParam::ParamOutputFileName, path);
  WriterStatus result = writer->Open(type);
  // A failed Open returns at once, without Write or Close.
  if (Failed(result)) return result;
  // With no input the loop body never runs, so an empty stream is just Open and Close. With the
  // default 20001 bytes, a piece of 16-bit stereo holds 5000 sample frames and one byte of the
  // next.
  for (std::size_t at = 0; at < total && !Failed(result);) {
    const std::size_t piece = std::min(total - at, pieceBytes);
    result = writer->Write(bytes + at, static_cast<std::uint32_t>(piece));
    at += piece;
  }
  // Close runs even after a failed Write, but the Write's status is the one returned, so the first
  // failure is what the caller sees.
  const WriterStatus closed = writer->Close();
  return Failed(result) ? result : closed;
}

WriterStatus Encode(unsigned instances, const std::string& path, const Mp3EncoderSettings& settings, int channels,
                    int rate, const std::vector<std::int16_t>& pcm, std::size_t pieceBytes = 20001) {
  return EncodeBytes(instances, path, settings, Pcm16(channels, rate), reinterpret_cast<const std::uint8_t*>(pcm.data()),
                     pcm.size() * sizeof(std::int16_t), pieceBytes);
}

// The decoded samples (interleaved), by the ffmpeg command line or by mpg123.
std::vector<std::int16_t> Decode(const std::string& decoder, const std::string& path) {
  const auto result =
      decoder == "mpg123"
          ? test::RunProcess({"mpg123", "-q", "-s", path})
          : test::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "s16le", "-"});
  // A non-fatal check, because gtest's ASSERT macros only work in functions that return void.
  // After a failed decode the caller goes on with whatever samples came out.
  EXPECT_EQ(result.exitCode, 0) << decoder << ": " << result.errors;
  // The tool's output arrives as bytes. The division drops an odd last byte, and memcpy avoids
  // reading 16-bit values through a pointer to char data.
  std::vector<std::int16_t> pcm(result.output.size() / sizeof(std::int16_t));
  std::memcpy(pcm.data(), result.output.data(), pcm.size() * sizeof(std::int16_t));
  return pcm;
}

// Holds the values as stored in the file next to the outcome of recomputing the two CRCs. If found
// is false the rest keeps its defaults, so callers check it before they rely on the other fields.
struct InfoFields {
  bool found = false;
  std::uint32_t frames = 0;
  std::uint32_t bytes = 0;
  int delay = 0;
  int padding = 0;
  std::uint32_t musicLength = 0;
  std::uint16_t musicCrc = 0;
  std::uint16_t tagCrc = 0;
  bool tagCrcHolds = false;
  bool musicCrcHolds = false;
  std::vector<std::uint8_t> toc;
};

std::uint32_t BigEndian(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  // The shift binds tighter than the OR: bytes 01 02 give 0x01, then 0x0100 | 0x02 = 258. A count
  // above 4 would push the first bytes out of the result.
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

// The fields of the Info frame that starts a file ending in an ID3v1 tag.
InfoFields ReadInfo(const std::vector<std::uint8_t>& file) {
  InfoFields info;
  // The furthest fixed offset read below is mark + 155, at most 194, so 400 bytes cover the header
  // fields wherever the mark is found.
  if (file.size() < 400) return info;
  // The mark follows the frame header and the side information, whose size depends on MPEG version
  // and channel count, and a CRC moves it by two more bytes. MPEG-1 stereo has 4 + 32 = 36, or 38
  // with a CRC, so searching up to 39 is enough.
  std::size_t mark = 4;
  while (mark < 40 && std::memcmp(&file[mark], "Info", 4) != 0 && std::memcmp(&file[mark], "Xing", 4) != 0) ++mark;
  if (mark == 40) return info;
  // The mark, the flags, the frame count and the byte count take 4 bytes each, the seek table 100
  // and the quality field 4, which makes 120. This holds only when all of the optional fields are
  // present.
  const std::uint8_t* lame = &file[mark + 120];
  const std::size_t frameLength = Mp3FrameLength(file.data());
  const std::size_t audioEnd = file.size() - LameMp3Writer::kId3v1TagBytes;
  info.found = true;
  info.frames = BigEndian(&file[mark + 8], 4);
  info.bytes = BigEndian(&file[mark + 12], 4);
  info.toc.assign(&file[mark + 16], &file[mark + 116]);
  // Delay and padding are 12 bits each, packed into three bytes. For example 24 04 5C gives a
  // delay of 0x240 = 576 and a padding of 0x45C = 1116.
  info.delay = lame[21] << 4 | lame[22] >> 4;
  info.padding = (lame[22] & 0x0F) << 8 | lame[23];
  info.musicLength = BigEndian(lame + 28, 4);
  info.musicCrc = static_cast<std::uint16_t>(BigEndian(lame + 32, 2));
  info.tagCrc = static_cast<std::uint16_t>(BigEndian(lame + 34, 2));
  // The tag's CRC covers the file from its first byte up to the CRC field itself. The music CRC
  // below covers what lies between the end of the Info frame and the ID3v1 tag.
  info.tagCrcHolds = UpdateCrc16(0, file.data(), static_cast<std::size_t>(lame + 34 - file.data())) == info.tagCrc;
  info.musicCrcHolds = UpdateCrc16(0, &file[frameLength], audioEnd - frameLength) == info.musicCrc;
  return info;
}

// Walks from header to header by frame length, counting an Info frame like any other. The ID3v1
// tag starts with the letters TAG, which is no frame sync, so the walk ends there; stopping on a
// zero length also keeps the loop from standing still.
std::size_t CountFrames(const std::vector<std::uint8_t>& file) {
  std::size_t count = 0;
  for (std::size_t at = 0; at + 4 <= file.size();) {
    const std::size_t length = Mp3FrameLength(&file[at]);
    if (length == 0) break;
    at += length;
    ++count;
  }
  return count;
}

class ParallelLameMp3WriterTest : public testing::Test {
 protected:
  std::string Out(const std::string& name) const { return dir_.File(name); }

  // Must stay declared before stateHome_, whose initializer calls dir_.File. Members are destroyed
  // in reverse order, so the environment setting also goes before the directory does.
  test::TempDir dir_;
  test::ScopedEnvironment stateHome_{"XDG_STATE_HOME", dir_.File("state")};
};

// The last two members have defaults so that most cases can leave them out. A new member belongs
// at the end, or the positional initializers below would shift.
struct LengthCase {
  const char* name;
  int rate;
  int channels;
  bool vbr;
  double seconds;  // not a whole number of frames: the last frame is padded
  unsigned instances;
  std::size_t pieceBytes = 20001;
  bool crc = false;  // a CRC after every frame header, the Info frame's too
};

// gtest finds this by argument-dependent lookup and prints the case's name in place of a dump of
// the struct's bytes.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class ParallelLengthTest : public ParallelLameMp3WriterTest, public testing::WithParamInterface<LengthCase> {};

// The parallel file holds as many frames as the serial one, and decodes to as many samples.
TEST_P(ParallelLengthTest, DecodesToAsManySamplesAsTheSerialFile) {
  const LengthCase& c = GetParam();
  // The conversion truncates. 8.5 s at 32 kHz are 272000 sample frames, which fill 236 MP3 frames
  // of 1152 and leave 128 samples over.
  const auto frames = static_cast<std::size_t>(c.seconds * c.rate);
  const auto pcm = Make(Signal::NoiseAndTones, frames, c.channels, c.rate);
  auto settings = Settings(c.vbr, c.rate);
  settings.Crc = c.crc;
  ASSERT_EQ(Encode(0, Out("serial.mp3"), settings, c.channels, c.rate, pcm), WriterStatus::Ok);
  ASSERT_EQ(Encode(c.instances, Out("parallel.mp3"), settings, c.channels, c.rate, pcm, c.pieceBytes),
            WriterStatus::Ok);

  const auto serial = ReadFileBytes(Out("serial.mp3"));
  const auto parallel = ReadFileBytes(Out("parallel.mp3"));
  EXPECT_EQ(CountFrames(parallel), CountFrames(serial));
  EXPECT_TRUE(std::equal(serial.end() - 128, serial.end(), parallel.end() - 128)) << "the ID3v1 tag ends the file";
  // A file of no samples has no audio for a decoder to find.
  for (const std::string decoder : {"ffmpeg", "mpg123"}) {
    if (pcm.empty()) break;
    const auto serialPcm = Decode(decoder, Out("serial.mp3"));
    EXPECT_EQ(Decode(decoder, Out("parallel.mp3")).size(), serialPcm.size()) << decoder;
    // Delay and padding in the Info frame let a decoder cut off what the encoder added at both
    // ends, so VBR output is as long as the input. CBR files are only compared with each other.
    if (c.vbr) {
      EXPECT_EQ(serialPcm.size(), pcm.size()) << decoder << " trims to the input";
    }
  }
  if (c.vbr) {
    const InfoFields expected = ReadInfo(serial);
    const InfoFields info = ReadInfo(parallel);
    ASSERT_TRUE(info.found);
    EXPECT_EQ(info.frames, expected.frames);
    EXPECT_EQ(info.frames + 1, CountFrames(parallel)) << "every frame but the Info frame";
    EXPECT_EQ(info.delay, expected.delay);
    EXPECT_EQ(info.padding, expected.padding);
    // The byte count takes in the Info frame and leaves out just the 128 bytes of the ID3v1 tag.
    EXPECT_EQ(info.bytes, parallel.size() - 128);
    EXPECT_EQ(info.musicLength, info.bytes);
    EXPECT_TRUE(info.tagCrcHolds);
    EXPECT_TRUE(info.musicCrcHolds);
    EXPECT_EQ(info.toc.front(), 0);
    EXPECT_TRUE(std::is_sorted(info.toc.begin(), info.toc.end()));
    // The table gives, for each percent of the playing time, a position in 256ths of the file.
    // With 100 or more fairly even frames the last entry is near 99 * 256 / 100 = 253; with 10
    // frames it could be only about 230.
    if (info.frames >= 100) {
      EXPECT_GT(info.toc.back(), 240);
    }
  }
}

// The rates span MPEG-1, MPEG-2 and MPEG-2.5, with both frame sizes. A piece size of 1u << 30 is
// larger than any of these inputs, so the whole stream goes into one Write.
INSTANTIATE_TEST_SUITE_P(
    Streams, ParallelLengthTest,
    testing::Values(LengthCase{"Stereo44100CbrTwo", 44100, 2, false, 9.3, 2},
                    LengthCase{"Stereo44100VbrThree", 44100, 2, true, 9.3, 3},
                    LengthCase{"Mono48000VbrEight", 48000, 1, true, 13.01, 8},
                    LengthCase{"Stereo32000CbrOne", 32000, 2, false, 8.5, 1},
                    LengthCase{"Mono22050CbrTwo", 22050, 1, false, 9.7, 2},
                    LengthCase{"Stereo16000VbrTwo", 16000, 2, true, 9.1, 2},
                    LengthCase{"Stereo11025VbrEight", 11025, 2, true, 12.2, 8},
                    LengthCase{"Mono8000CbrThree", 8000, 1, false, 9.9, 3},
                    LengthCase{"Mono8000VbrOne", 8000, 1, true, 4.5, 1},
                    // Exactly two segments of 44.1 kHz frames, and shorter than one segment.
                    LengthCase{"WholeSegmentsVbrTwo", 44100, 2, true,
                               2.0 * static_cast<double>(ParallelLameMp3Writer::SegmentFrames(44100, 1152) * 1152) / 44100, 2},
                    LengthCase{"ShorterThanASegmentCbrTwo", 44100, 2, false, 0.3, 2},
                    LengthCase{"EmptyVbrTwo", 44100, 2, true, 0.0, 2},
                    // Many segments in one Write.
                    LengthCase{"OneWriteVbrTwo", 44100, 2, true, 21.7, 2, 1u << 30},
                    LengthCase{"OneWriteCbrMonoThree", 24000, 1, false, 30.2, 3, 1u << 30},
                    LengthCase{"CrcVbrTwo", 44100, 2, true, 9.3, 2, 20001, true},
                    LengthCase{"CrcVbrMono12000Two", 12000, 1, true, 9.3, 2, 20001, true}),
    [](const auto& p) { return std::string(p.param.name); });

// Signal-to-noise ratio in dB of `decoded` against `source` (one channel of each, from
// `first` for `count` samples).
double Snr(const std::vector<std::int16_t>& source, const std::vector<std::int16_t>& decoded, std::size_t lag,
           int channels, std::size_t first, std::size_t count) {
  double signal = 0.0;
  double noise = 0.0;
  for (std::size_t i = first; i < first + count; ++i) {
    // Indexing by whole sample frames reads only the first channel. With two channels, i = 10 and
    // a lag of 5, source sample 20 is set against decoded sample 30.
    const std::size_t at = i * static_cast<std::size_t>(channels);
    const std::size_t decodedAt = (i + lag) * static_cast<std::size_t>(channels);
    if (decodedAt >= decoded.size() || at >= source.size()) break;
    const double s = source[at];
    signal += s * s;
    noise += (s - decoded[decodedAt]) * (s - decoded[decodedAt]);
  }
  // Adding 1 to both sums keeps the result finite for silence or a perfect match. If the range
  // lies past the end of either signal, nothing is summed and the result is 0 dB.
  return 10.0 * std::log10((signal + 1.0) / (noise + 1.0));
}

// The decoder's lag behind the source: the one that gives the serial output its best SNR.
std::size_t BestLag(const std::vector<std::int16_t>& source, const std::vector<std::int16_t>& decoded, int channels,
                    int rate) {
  std::size_t best = 0;
  double bestSnr = -1e9;
  // Tries a little more than two MPEG-1 frames (2304 samples) of delay. The quarter second
  // compared starts one second in, so the source has to be longer than 1.25 s; on a tie the
  // smallest lag wins.
  for (std::size_t lag = 0; lag < 2400; ++lag) {
    const double snr = Snr(source, decoded, lag, channels, static_cast<std::size_t>(rate), static_cast<std::size_t>(rate) / 4);
    if (snr > bestSnr) {
      bestSnr = snr;
      best = lag;
    }
  }
  return best;
}

struct SeamCase {
  const char* name;
  Signal signal;
  int rate;
  int channels;
  bool vbr;
};

void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

class ParallelSeamTest : public ParallelLameMp3WriterTest, public testing::WithParamInterface<SeamCase> {};

// Where one segment's frames meet the next one's, the parallel file sounds as the serial one.
TEST_P(ParallelSeamTest, JointsAreNoWorseThanTheSerialEncoding) {
  const SeamCase& c = GetParam();
  // MPEG-1 Layer III frames hold 1152 samples, those of the lower rates 576. SegmentFrames counts
  // MP3 frames, so multiplying by this size gives the joints as positions in the source.
  const std::size_t frameSize = c.rate >= 32000 ? 1152 : 576;
  const std::size_t segment = ParallelLameMp3Writer::SegmentFrames(static_cast<std::uint32_t>(c.rate), frameSize) * frameSize;
  // Three joints, the last one a second before the end.
  const auto frames = 3 * segment + static_cast<std::size_t>(c.rate);
  const auto pcm = Make(c.signal, frames, c.channels, c.rate);
  const auto settings = Settings(c.vbr, c.rate);
  ASSERT_EQ(Encode(0, Out("serial.mp3"), settings, c.channels, c.rate, pcm), WriterStatus::Ok);
  ASSERT_EQ(Encode(3, Out("parallel.mp3"), settings, c.channels, c.rate, pcm), WriterStatus::Ok);
  const auto serial = Decode("ffmpeg", Out("serial.mp3"));
  const auto parallel = Decode("ffmpeg", Out("parallel.mp3"));
  // The lag is found on the serial file and used for both. A parallel file shifted by even a few
  // samples therefore scores badly instead of being realigned.
  const std::size_t lag = BestLag(pcm, serial, c.channels, c.rate);

  const double serialSnr = Snr(pcm, serial, lag, c.channels, 0, frames);
  const double parallelSnr = Snr(pcm, parallel, lag, c.channels, 0, frames);
  // Without this floor, a wrong lag could leave both ratios equally poor and the relative checks
  // below would pass without proving anything.
  EXPECT_GT(serialSnr, 5.0) << "the serial file is aligned with the source";
  EXPECT_GE(parallelSnr, serialSnr - 0.2);

  // A twentieth of a second, 2205 samples at 44.1 kHz, with the joint in the middle. A defect at a
  // joint would hardly move the ratio of the whole file, but it stands out in so short a window.
  const std::size_t window = static_cast<std::size_t>(c.rate) / 20;
  for (std::size_t joint = segment; joint + window < frames; joint += segment) {
    const std::size_t first = joint - window / 2;
    const double serialWindow = Snr(pcm, serial, lag, c.channels, first, window);
    const double parallelWindow = Snr(pcm, parallel, lag, c.channels, first, window);
    EXPECT_GE(parallelWindow, serialWindow - 1.0) << "joint at sample " << joint;
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, ParallelSeamTest,
                         testing::Values(SeamCase{"NoiseAndTonesCbr", Signal::NoiseAndTones, 44100, 2, false},
                                         SeamCase{"NoiseAndTonesVbr", Signal::NoiseAndTones, 44100, 2, true},
                                         SeamCase{"SweepVbr", Signal::Sweep, 44100, 2, true},
                                         SeamCase{"SweepCbrMono22050", Signal::Sweep, 22050, 1, false},
                                         SeamCase{"TransientsCbr", Signal::Transients, 48000, 2, false},
                                         SeamCase{"TransientsVbr", Signal::Transients, 44100, 2, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Both the 16-bit and the wide encoding use the same number of instances, 0 being the serial
// writer, so a case varies only the sample format.
struct DepthCase {
  const char* name;
  PcmEncoding encoding;
  unsigned instances;
  bool vbr;
  int channels;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class WiderSamplesTest : public ParallelLameMp3WriterTest, public testing::WithParamInterface<DepthCase> {};

// The same signal handed to LAME as float or 32-bit samples gives the file the 16-bit
// samples give: as many frames, the same delay and padding, and at least as close to the
// source. Pieces of an odd length split samples between Writes.
TEST_P(WiderSamplesTest, EncodeAsTheSixteenBitSamplesDo) {
  const DepthCase& c = GetParam();
  constexpr int kRate = 44100;
  const auto pcm = Make(Signal::NoiseAndTones, static_cast<std::size_t>(kRate * 9.3), c.channels, kRate);
  std::vector<std::uint8_t> wide(pcm.size() * 4);
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    if (c.encoding == PcmEncoding::Float) {
      // Both conversions are exact, so the wide input carries the same signal: 16384 becomes 0.5
      // as float and 1073741824 as a 32-bit integer. Multiplying by 65536 cannot overflow, since
      // even -32768 gives just the lowest 32-bit value.
      const float value = static_cast<float>(pcm[i]) / 32768.0f;
      std::memcpy(&wide[4 * i], &value, 4);
    } else {
      const std::int32_t value = static_cast<std::int32_t>(pcm[i]) * 65536;
      std::memcpy(&wide[4 * i], &value, 4);
    }
  }
  const auto settings = Settings(c.vbr, kRate);
  const auto wideType = MakePcmMediaType(c.encoding, 32, c.channels, kRate, c.channels == 2 ? 3u : 4u);
  ASSERT_EQ(Encode(c.instances, Out("narrow.mp3"), settings, c.channels, kRate, pcm), WriterStatus::Ok);
  ASSERT_EQ(EncodeBytes(c.instances, Out("wide.mp3"), settings, wideType, wide.data(), wide.size()), WriterStatus::Ok);

  const auto narrowFile = ReadFileBytes(Out("narrow.mp3"));
  const auto wideFile = ReadFileBytes(Out("wide.mp3"));
  EXPECT_EQ(CountFrames(wideFile), CountFrames(narrowFile));
  if (c.vbr) {
    const InfoFields narrowInfo = ReadInfo(narrowFile);
    const InfoFields wideInfo = ReadInfo(wideFile);
    ASSERT_TRUE(wideInfo.found);
    EXPECT_EQ(wideInfo.frames, narrowInfo.frames);
    EXPECT_EQ(wideInfo.delay, narrowInfo.delay);
    EXPECT_EQ(wideInfo.padding, narrowInfo.padding);
    EXPECT_TRUE(wideInfo.musicCrcHolds);
  }
  const auto narrow = Decode("ffmpeg", Out("narrow.mp3"));
  const auto decodedWide = Decode("ffmpeg", Out("wide.mp3"));
  EXPECT_EQ(decodedWide.size(), narrow.size());
  const std::size_t lag = BestLag(pcm, narrow, c.channels, kRate);
  const std::size_t frames = pcm.size() / static_cast<std::size_t>(c.channels);
  // Uses the lag of the 16-bit file for both, so a wide encoding with a different alignment would
  // fail here too.
  EXPECT_GE(Snr(pcm, decodedWide, lag, c.channels, 0, frames), Snr(pcm, narrow, lag, c.channels, 0, frames) - 0.1);
}

INSTANTIATE_TEST_SUITE_P(Depths, WiderSamplesTest,
                         testing::Values(DepthCase{"FloatSerialVbr", PcmEncoding::Float, 0, true, 2},
                                         DepthCase{"FloatSerialCbrMono", PcmEncoding::Float, 0, false, 1},
                                         DepthCase{"FloatParallelVbr", PcmEncoding::Float, 3, true, 2},
                                         DepthCase{"FloatParallelCbrMono", PcmEncoding::Float, 2, false, 1},
                                         DepthCase{"Int32SerialVbr", PcmEncoding::SignedInt, 0, true, 2},
                                         DepthCase{"Int32ParallelCbr", PcmEncoding::SignedInt, 2, false, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// Float samples from a file made elsewhere may be beyond full scale or no number at all:
// they are limited as a conversion to integers would, and the encoder never sees them.
TEST_F(ParallelLameMp3WriterTest, FloatSamplesThatAreNoNumberAreSilenced) {
  // Two seconds of interleaved stereo. The odd values sit at even indices, so all of them fall in
  // the first channel, 1000 being sample frame 500.
  std::vector<float> samples(44100 * 2 * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.01f);
  samples[1000] = std::nanf("");
  samples[5000] = INFINITY;
  samples[9000] = -INFINITY;
  samples[20000] = 1e30f;
  const auto type = MakePcmMediaType(PcmEncoding::Float, 32, 2, 44100, 3);
  for (unsigned instances : {0u, 2u}) {
    const auto path = Out("odd" + std::to_string(instances) + ".mp3");
    ASSERT_EQ(EncodeBytes(instances, path, Settings(true, 44100), type,
                          reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * sizeof(float)),
              WriterStatus::Ok);
    // Both sizes count interleaved samples over the two channels. The settings are VBR, so the
    // decoder trims to the input's length and the two must be equal.
    EXPECT_EQ(Decode("ffmpeg", path).size(), samples.size()) << instances;
  }
}

TEST_F(ParallelLameMp3WriterTest, TracesAsTheSerialWriter) {
  const auto pcm = Make(Signal::Sweep, 44100 * 5 + 17, 2, 44100);
  ASSERT_EQ(Encode(0, Out("serial.mp3"), Settings(true, 44100), 2, 44100, pcm), WriterStatus::Ok);
  const auto serialTrace = TraceTexts();
  // The serial trace has been read by now. Removing its file leaves only the parallel encode's
  // entries for the comparison.
  std::filesystem::remove(EncoderTracePath());
  ASSERT_EQ(Encode(2, Out("parallel.mp3"), Settings(true, 44100), 2, 44100, pcm), WriterStatus::Ok);
  EXPECT_EQ(TraceTexts(), serialTrace);
}

TEST_F(ParallelLameMp3WriterTest, RefusesAStreamTheEncoderWouldResample) {
  ParallelLameMp3Writer writer(2);
  const auto settings = Settings(false, 48000);
  writer.SetBlock(WriterParam::ParamMp3Settings, &settings, sizeof settings);
  writer.SetText(WriterParam::ParamOutputFileName, Out("resampled.mp3"));
  // The settings ask for 48000 Hz while the stream has 44100. Suits and Open must agree on this,
  // and Open has to refuse before it creates the output.
  EXPECT_FALSE(ParallelLameMp3Writer::Suits(settings, Pcm16(2, 44100)));
  EXPECT_EQ(writer.Open(Pcm16(2, 44100)), WriterStatus::FormatNotAccepted);
  EXPECT_FALSE(std::filesystem::exists(Out("resampled.mp3")));
}

// A full disk fails the segment being written and every later call, and the file keeps its
// frames up to there.
TEST_F(ParallelLameMp3WriterTest, LostWriteFailsEveryLaterWriteAndClose) {
  const auto pcm = Make(Signal::NoiseAndTones, 44100 * 60, 2, 44100);
  ParallelLameMp3Writer writer(2);
  const auto settings = Settings(false, 44100);
  writer.SetBlock(WriterParam::ParamMp3Settings, &settings, sizeof settings);
  writer.SetText(WriterParam::ParamOutputFileName, Out("out.mp3"));
  // At 128 kbit/s, 16000 bytes a second, the limit is reached after about 4.1 s of audio. The rest
  // of the minute leaves plenty of input for the failure to show in a later Write. Declared after
  // the writer, the limit is lifted before the writer is destroyed.
  const test::FileSizeLimit limit(64 * 1024);
  ASSERT_EQ(writer.Open(Pcm16(2, 44100)), WriterStatus::Ok);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.data());
  constexpr std::uint32_t kPiece = 16384;
  std::size_t at = 0;
  WriterStatus result = WriterStatus::Ok;
  // The step also runs after the Write that fails, so the extra Write below sends the piece after
  // the refused one.
  for (; at + kPiece <= pcm.size() * 2 && result == WriterStatus::Ok; at += kPiece)
    result = writer.Write(bytes + at, kPiece);
  ASSERT_EQ(result, WriterStatus::WriteFailed) << "60 s at 128 kbit/s pass the limit";
  EXPECT_EQ(writer.Write(bytes + at, kPiece), WriterStatus::WriteFailed);
  EXPECT_EQ(writer.Close(), WriterStatus::WriteFailed);
}

// Destroyed without Close (a converter torn down mid-stream): the instances stop.
TEST_F(ParallelLameMp3WriterTest, DestroyedMidStreamStopsItsInstances) {
  const auto pcm = Make(Signal::NoiseAndTones, 44100 * 12, 2, 44100);
  auto writer = std::make_unique<ParallelLameMp3Writer>(4);
  const auto settings = Settings(true, 44100);
  writer->SetBlock(WriterParam::ParamMp3Settings, &settings, sizeof settings);
  writer->SetText(WriterParam::ParamOutputFileName, Out("abandoned.mp3"));
  ASSERT_EQ(writer->Open(Pcm16(2, 44100)), WriterStatus::Ok);
  ASSERT_EQ(writer->Write(reinterpret_cast<const std::uint8_t*>(pcm.data()),
                          static_cast<std::uint32_t>(pcm.size() * sizeof(std::int16_t))),
            WriterStatus::Ok);
  // Nothing is checked afterwards: the test passes when the destructor returns, and an instance
  // that never stopped could hold it up here.
  writer.reset();
}

}  // namespace
}  // namespace quorvane
