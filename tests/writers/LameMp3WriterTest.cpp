/*
 * Encodes generated tones with LameMp3Writer and examines the resulting files from several sides:
 * a small frame parser here, ffprobe for the stream's properties, mpg123 for the decoded samples,
 * and the trace the writer leaves. Most tests go through Encode, which sets the parameters, then
 * calls Open, Write and Close in that order and returns the three statuses. The fixtures share a
 * base that gives each test its own folder for output and trace, so trace lines can be counted.
 * The last tests call the writer directly, to check its parameter blocks and writes that fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "ScopedEnvironment.h"
#include "TraceTexts.h"
#include "WriterStatusPrinting.h"
#include "support/TestMedia.h"
#include "writers/EncoderTrace.h"
#include "writers/LameMp3Writer.h"

namespace quorvane {
namespace {

using test::ReadFileBytes;
using test::TraceTexts;
// Taken from the writer, so the expected end of the frames moves with the tag's size.
constexpr std::size_t kTagBytes = LameMp3Writer::kId3v1TagBytes;

// The last argument is the speaker mask: 3 is front left plus front right, 4 is front centre.
MediaType Pcm16(int channels, int rate) {
  return MakePcmMediaType(PcmEncoding::SignedInt, 16, channels, rate, channels == 2 ? 3u : 4u);
}

// 440 Hz left, 660 Hz right, loud: a piece of it lost on the way shows as silence.
std::vector<std::int16_t> Tone(int frames, int channels, int rate) {
  std::vector<std::int16_t> pcm;
  // The samples are interleaved, so the count is frames times channels. The longest tone used
  // here, 30 seconds of stereo at 44100 Hz, gives 2646000, well inside an int.
  pcm.reserve(static_cast<std::size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const double hz = c == 0 ? 440.0 : 660.0;
      // The phase is computed from the frame number and not added up, so no rounding error builds
      // up over a long tone. The peak of 12000 leaves ample room above the 4000 the decoded files
      // must exceed.
      pcm.push_back(static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    }
  }
  return pcm;
}

// The base of nearly all settings here. Method 1 means constant bitrate, and a TargetRate of -1
// leaves the output rate to be chosen from the input: the cases below expect 44100 to stay and
// 22050 to become 32000.
Mp3EncoderSettings Cbr(int kbps) {
  Mp3EncoderSettings settings;
  settings.TargetRate = -1;
  settings.ChannelMode = 1;
  settings.Quality = 5;
  settings.Method = 1;
  settings.Bitrate = kbps;
  return settings;
}

// With Method 0 the Bitrate field is the lower bound, set through Cbr, and MaxBitrate the upper
// one.
Mp3EncoderSettings Vbr(int minKbps, int maxKbps) {
  Mp3EncoderSettings settings = Cbr(minKbps);
  settings.Method = 0;
  settings.MaxBitrate = maxKbps;
  return settings;
}

// Takes the settings by value and returns them, so it can wrap Cbr or Vbr inside a table of cases.
Mp3EncoderSettings WithTargetRate(Mp3EncoderSettings settings, int rate) {
  settings.TargetRate = rate;
  return settings;
}

Mp3EncoderSettings WithChannelMode(Mp3EncoderSettings settings, int mode) {
  settings.ChannelMode = static_cast<std::int8_t>(mode);
  return settings;
}

// A step that was not reached keeps Ok. After a failed Open, write and close therefore say
// nothing, and a test has to look at open first.
struct Results {
  WriterStatus open = WriterStatus::Ok;
  WriterStatus write = WriterStatus::Ok;
  WriterStatus close = WriterStatus::Ok;
};

// Feeds the PCM in pieces of an odd byte count, so chunks fill across Write calls and
// pieces end inside a sample.
Results Encode(const std::string& path, const Mp3EncoderSettings& settings, const MediaType& type,
               const std::vector<std::int16_t>& pcm) {
  LameMp3Writer writer;
  // Settings and file name have to be in place before Open, which starts the encoder and creates
  // the file.
  writer.SetBlock(WriterParam::ParamMp3Settings, &settings, sizeof settings);
  writer.SetText(WriterParam::ParamOutputFileName, path);
  Results results;
  results.open = writer.Open(type);
  // Neither Write nor Close is called after a failed Open, so what a refusal test finds on disk is
  // what Open left.
  if (Failed(results.open)) return results;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.data());
  const std::size_t total = pcm.size() * sizeof(std::int16_t);
  // 4099 is 1024 stereo frames of 4 bytes plus 3 bytes, so the first piece ends in the middle of a
  // sample and the writer must carry the rest over to the next call.
  constexpr std::size_t kPiece = 4099;
  // Stops at the first failed Write. The last piece is cut to what remains, and with no PCM the
  // loop does not run, leaving a bare Open and Close.
  for (std::size_t at = 0; at < total && !Failed(results.write); at += kPiece) {
    results.write = writer.Write(bytes + at, static_cast<std::uint32_t>(std::min(kPiece, total - at)));
  }
  results.close = writer.Close();
  return results;
}

// One MPEG audio layer III frame header, and the start of its side information.
struct Frame {
  std::size_t offset = 0;
  // Counts the header as well, so offset plus length is where the next frame starts.
  std::size_t length = 0;
  bool mpeg1 = false;
  int bitrateKbps = 0;
  int sampleRate = 0;
  bool crc = false;
  bool privateBit = false;
  int mode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  int modeExtension = 0;
  bool copyright = false;
  bool original = false;
  // How many bytes before this frame its audio data begins. Zero means the frame borrows no room
  // from earlier ones.
  int mainDataBegin = 0;
};

// Decodes the header at one position and returns nothing for bytes that are not a layer III frame.
// That result ends the walk at the ID3v1 tag, whose first byte is 'T' and not 0xFF.
std::optional<Frame> ReadFrame(const std::vector<std::uint8_t>& file, std::size_t at) {
  static const int kMpeg1Kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int kMpeg2Kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  // 8 bytes are the most that is read: 4 of header, 2 of checksum if present, and 2 of side
  // information.
  if (at + 8 > file.size()) return std::nullopt;
  const std::uint8_t* h = &file[at];
  const int version = (h[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  const int layer = (h[1] >> 1) & 3;    // 1 layer III
  const int bitrateIndex = h[2] >> 4;
  const int rateIndex = (h[2] >> 2) & 3;
  // Besides a missing sync pattern, this refuses the reserved version and rate, the invalid
  // bitrate index 15, and index 0, free format, whose length cannot be computed from the header.
  // What passes is inside the tables above.
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3) {
    return std::nullopt;
  }
  Frame frame;
  frame.offset = at;
  frame.mpeg1 = version == 3;
  frame.bitrateKbps = frame.mpeg1 ? kMpeg1Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
  frame.sampleRate = kRates[frame.mpeg1 ? 0 : version == 2 ? 1 : 2][rateIndex];
  // A frame holds 1152 samples in MPEG-1 and 576 otherwise; divided by 8 bits and multiplied by
  // 1000 that gives 144000 and 72000. At 128 kbit/s and 44100 Hz the division yields 417, and the
  // padding bit makes it 418.
  frame.length = static_cast<std::size_t>((frame.mpeg1 ? 144000 : 72000) * frame.bitrateKbps / frame.sampleRate +
                                          ((h[2] >> 1) & 1));
  // The bit is inverted in the format: 0 means that a checksum follows the header.
  frame.crc = (h[1] & 1) == 0;
  frame.privateBit = (h[2] & 1) != 0;
  frame.mode = h[3] >> 6;
  frame.modeExtension = (h[3] >> 4) & 3;
  frame.copyright = (h[3] & 0x08) != 0;
  frame.original = (h[3] & 0x04) != 0;
  const std::uint8_t* side = h + 4 + (frame.crc ? 2 : 0);
  // The field has 9 bits in MPEG-1, so the top bit of the second byte completes it, and 8 bits in
  // the lower versions. Bytes 0x01 and 0x80 give 3 in MPEG-1 and 1 otherwise.
  frame.mainDataBegin = frame.mpeg1 ? side[0] << 1 | side[1] >> 7 : side[0];
  return frame;
}

struct FrameWalk {
  std::vector<Frame> frames;
  std::size_t end = 0;  // where the frames stop
};

// Starts at byte 0 and does not search for a sync, so data ahead of the first frame gives an empty
// walk with end 0. If the last frame is cut short, end lies past its real data, which the tests
// notice by comparing end with the start of the tag.
FrameWalk WalkFrames(const std::vector<std::uint8_t>& file) {
  FrameWalk walk;
  while (auto frame = ReadFrame(file, walk.end)) {
    walk.frames.push_back(*frame);
    walk.end += frame->length;
  }
  return walk;
}

// The length is passed along, so zero bytes in the frame do not end the text. The frame must lie
// wholly within the file.
std::string FrameText(const std::vector<std::uint8_t>& file, const Frame& frame) {
  return std::string(reinterpret_cast<const char*>(&file[frame.offset]), frame.length);
}

std::uint32_t BigEndian32(const std::string& text, std::size_t at) {
  std::uint32_t value = 0;
  // The cast stops a char above 0x7F from being sign-extended, which would set all the higher
  // bits.
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(text[at + i]);
  return value;
}

// Returns ffprobe's key=value lines for the first audio stream as a map. A property it did not
// print is missing from the map, so at() throws for it.
std::map<std::string, std::string> Probe(const std::string& path) {
  const auto result =
      test::RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                        "stream=codec_name,sample_rate,channels,bit_rate", "-of", "default=noprint_wrappers=1", path});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  std::map<std::string, std::string> facts;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) facts[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return facts;
}

// mpg123 honours an Info frame's encoder delay and padding, so a variable-bitrate file
// decodes to exactly the samples that went in.
std::vector<std::int16_t> DecodeWithMpg123(const std::string& path) {
  const auto result = test::RunProcess({"mpg123", "-q", "-s", path});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // The result holds interleaved samples of all channels, so its size is frames times channels.
  std::vector<std::int16_t> pcm(result.output.size() / sizeof(std::int16_t));
  std::memcpy(pcm.data(), result.output.data(), pcm.size() * sizeof(std::int16_t));
  return pcm;
}

int Loudest(const std::vector<std::int16_t>& pcm) {
  int loudest = 0;
  // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
  for (const std::int16_t sample : pcm) loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  return loudest;
}

std::vector<std::uint8_t> Tail(const std::vector<std::uint8_t>& bytes) {
  // A file shorter than the tag is returned whole, so the comparison fails cleanly instead of
  // forming an iterator before the beginning.
  if (bytes.size() < kTagBytes) return bytes;
  return {bytes.end() - static_cast<std::ptrdiff_t>(kTagBytes), bytes.end()};
}

std::vector<std::uint8_t> EmptyTag() {
  const auto tag = LameMp3Writer::EmptyId3v1Tag();
  return {tag.begin(), tag.end()};
}

// Every test traces into its own folder.
class LameMp3WriterTest : public testing::Test {
 protected:
  std::string Out(const std::string& name) const { return dir_.File(name); }

  test::TempDir dir_;
  // Must be declared after dir_, because members are initialised in order of declaration and this
  // one asks dir_ for its path.
  test::ScopedEnvironment stateHome_{"XDG_STATE_HOME", dir_.File("state")};
};

// One second through constant bitrate, checked by ffprobe for the stream and by the walk for each
// frame.
TEST_F(LameMp3WriterTest, StereoAt44100ConstantBitrate128) {
  const auto path = Out("cbr.mp3");
  const auto results = Encode(path, Cbr(128), Pcm16(2, 44100), Tone(44100, 2, 44100));
  ASSERT_EQ(results.open, WriterStatus::Ok);
  ASSERT_EQ(results.write, WriterStatus::Ok);
  ASSERT_EQ(results.close, WriterStatus::Ok);

  const auto facts = Probe(path);
  EXPECT_EQ(facts.at("codec_name"), "mp3");
  EXPECT_EQ(facts.at("sample_rate"), "44100");
  EXPECT_EQ(facts.at("channels"), "2");
  EXPECT_EQ(facts.at("bit_rate"), "128000");

  const auto bytes = ReadFileBytes(path);
  const auto walk = WalkFrames(bytes);
  ASSERT_FALSE(walk.frames.empty());
  const std::string first = FrameText(bytes, walk.frames.front());
  // A constant-bitrate file starts straight with audio, so neither marker of an information frame
  // may appear in its first frame.
  EXPECT_EQ(first.find("Xing"), std::string::npos);
  EXPECT_EQ(first.find("Info"), std::string::npos);
  for (const auto& frame : walk.frames) {
    EXPECT_TRUE(frame.mpeg1);
    EXPECT_EQ(frame.bitrateKbps, 128);
    EXPECT_EQ(frame.mode, 1) << "joint stereo";
  }

  const auto trace = TraceTexts();
  // An assertion, because the lines below index the trace.
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[0], "44100, 0");
  EXPECT_EQ(trace[1], "128");
}

TEST_F(LameMp3WriterTest, MonoAt22050VariableBitrate32To128) {
  const auto path = Out("vbr.mp3");
  const auto results = Encode(path, Vbr(32, 128), Pcm16(1, 22050), Tone(22050, 1, 22050));
  ASSERT_EQ(results.open, WriterStatus::Ok);
  ASSERT_EQ(results.close, WriterStatus::Ok);

  const auto facts = Probe(path);
  // The target rate is left open, so the 22050 Hz input is raised to 32000 Hz.
  EXPECT_EQ(facts.at("sample_rate"), "32000");
  EXPECT_EQ(facts.at("channels"), "1");

  const auto bytes = ReadFileBytes(path);
  const auto walk = WalkFrames(bytes);
  ASSERT_GE(walk.frames.size(), 2u);
  // The first frame is the Info frame written back at Close: it counts the frames after it.
  const std::string info = FrameText(bytes, walk.frames.front());
  const auto xing = info.find("Xing");
  ASSERT_NE(xing, std::string::npos);
  // After the four letters come 4 bytes of flags, then the frame count if the lowest flag is set.
  // Without this check the bytes at +8 could be some other field.
  ASSERT_NE(BigEndian32(info, xing + 4) & 1u, 0u) << "frame count present";
  // The count leaves out the information frame itself, hence the minus one.
  EXPECT_EQ(BigEndian32(info, xing + 8), walk.frames.size() - 1);
  std::set<int> bitrates;
  // Starts at 1 because the information frame carries no audio and its bitrate need not lie in the
  // range.
  for (std::size_t i = 1; i < walk.frames.size(); ++i) {
    EXPECT_EQ(walk.frames[i].mode, 3);
    EXPECT_GE(walk.frames[i].bitrateKbps, 32);
    EXPECT_LE(walk.frames[i].bitrateKbps, 128);
    bitrates.insert(walk.frames[i].bitrateKbps);
  }
  EXPECT_GT(bitrates.size(), 1u) << "the bitrate varies";
  // One second at the output rate, no encoder delay or padding left over.
  EXPECT_EQ(DecodeWithMpg123(path).size(), 32000u);

  const auto trace = TraceTexts();
  ASSERT_GE(trace.size(), 2u);
  // This is the rate of the input, not the 32000 Hz of the output.
  EXPECT_EQ(trace[0], "22050, 0");
  EXPECT_EQ(trace[1], "32");
}

struct FileCase {
  const char* name;
  int channels;
  int inputRate;
  Mp3EncoderSettings settings;
  int frames;  // of PCM fed in
  int outputRate;
  int outputChannels;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Takes the folders from the base fixture and the case from WithParamInterface, as the base is
// also used by tests without parameters.
class LameMp3FileTest : public LameMp3WriterTest, public testing::WithParamInterface<FileCase> {};

// Whatever was fed in: whole frames at the chosen rate and channel count, then the ID3v1 tag
// and nothing else, and every sample decodable.
TEST_P(LameMp3FileTest, HoldsFramesThenTheId3v1Tag) {
  const auto& c = GetParam();
  const auto path = Out("out.mp3");
  const auto results =
      Encode(path, c.settings, Pcm16(c.channels, c.inputRate), Tone(c.frames, c.channels, c.inputRate));
  ASSERT_EQ(results.open, WriterStatus::Ok);
  ASSERT_EQ(results.write, WriterStatus::Ok);
  ASSERT_EQ(results.close, WriterStatus::Ok);

  const auto bytes = ReadFileBytes(path);
  ASSERT_GT(bytes.size(), kTagBytes);
  EXPECT_EQ(Tail(bytes), EmptyTag());
  const auto walk = WalkFrames(bytes);
  EXPECT_FALSE(walk.frames.empty());
  // The frames must reach exactly to the tag, with no stray bytes between. The size was asserted
  // above, so the subtraction cannot wrap around.
  EXPECT_EQ(walk.end, bytes.size() - kTagBytes);
  for (const auto& frame : walk.frames) {
    EXPECT_EQ(frame.sampleRate, c.outputRate);
    EXPECT_EQ(frame.mode == 3 ? 1 : 2, c.outputChannels);
    EXPECT_EQ(frame.mainDataBegin, 0) << "bit reservoir off";
  }
  // Without input there is nothing to hear or measure, but the layout checks above still hold:
  // even then the file must contain a frame and the tag.
  if (c.frames == 0) return;

  const auto facts = Probe(path);
  EXPECT_EQ(facts.at("sample_rate"), std::to_string(c.outputRate));
  EXPECT_EQ(facts.at("channels"), std::to_string(c.outputChannels));
  const auto decoded = DecodeWithMpg123(path);
  // The factor 1.0 makes this floating-point: 48000 frames times 48000 Hz is 2304000000, more than
  // a 32-bit int holds. 22050 frames taken from 22050 to 32000 Hz give 32000.
  const auto expectedFrames = static_cast<std::size_t>(std::llround(1.0 * c.frames * c.outputRate / c.inputRate));
  // Only the variable-bitrate files carry the information frame from which mpg123 trims delay and
  // padding. They may differ by two frames at most, while constant-bitrate files can only be held
  // to a lower bound.
  const bool gapless = c.settings.Method == 0;
  if (gapless) {
    EXPECT_NEAR(static_cast<double>(decoded.size()), static_cast<double>(expectedFrames * c.outputChannels),
                2.0 * c.outputChannels);
  } else {
    EXPECT_GE(decoded.size(), expectedFrames * c.outputChannels);
  }
  EXPECT_GT(Loudest(decoded), 4000);
}

// 250 stereo frames are the thousand bytes of the names, less than one MPEG frame of input, so all
// of it has to come out at Close. The rate cases cover the three MPEG versions, and 40000 Hz,
// which is not an MP3 rate, leaves the input's rate in place.
INSTANTIATE_TEST_SUITE_P(
    Files, LameMp3FileTest,
    testing::Values(FileCase{"StereoCbr", 2, 44100, Cbr(128), 44100, 44100, 2},
                    FileCase{"MonoVbrRaisedTo32000", 1, 22050, Vbr(32, 128), 22050, 32000, 1},
                    FileCase{"ThousandBytesOnly", 2, 44100, Cbr(128), 250, 44100, 2},
                    FileCase{"ThousandBytesOnlyVbr", 2, 44100, Vbr(32, 128), 250, 44100, 2},
                    FileCase{"WholeChunksOnly", 1, 44100, Vbr(32, 128), 1152 * 4, 44100, 1},
                    FileCase{"NoPcmCbr", 2, 44100, Cbr(128), 0, 44100, 2},
                    FileCase{"NoPcmVbr", 1, 22050, Vbr(32, 128), 0, 32000, 1},
                    FileCase{"LowRateRaisedTo32000", 1, 8000, Cbr(64), 8000, 32000, 1},
                    FileCase{"HighRateCappedAt48000", 2, 96000, Cbr(192), 48000, 48000, 2},
                    FileCase{"TargetRateMpeg1", 2, 22050, WithTargetRate(Cbr(128), 48000), 22050, 48000, 2},
                    FileCase{"TargetRateMpeg2", 2, 44100, WithTargetRate(Vbr(32, 128), 22050), 44100, 22050, 2},
                    FileCase{"TargetRateMpeg25", 1, 44100, WithTargetRate(Cbr(32), 11025), 44100, 11025, 1},
                    FileCase{"TargetRateOutsideTheTable", 2, 44100, WithTargetRate(Cbr(128), 40000), 44100, 44100, 2},
                    FileCase{"MonoModeDownmixes", 2, 44100, WithChannelMode(Cbr(128), 3), 44100, 44100, 1},
                    FileCase{"MonoSourceStaysMono", 1, 44100, WithChannelMode(Cbr(128), 0), 44100, 44100, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// What a frame header shows of the options; the defaults are those of Cbr().
struct HeaderBits {
  int mode = 1;
  // False means not checked: in joint stereo the encoder may choose mid/side frame by frame.
  bool midSideEveryFrame = false;
  bool copyright = false;
  bool original = true;
  bool privateBit = false;
  bool crc = false;
};

// Both functions start from the defaults and change one thing, so each case also shows that its
// option leaves the other header bits alone.
struct HeaderCase {
  const char* name;
  void (*setOption)(Mp3EncoderSettings&);
  void (*expectBits)(HeaderBits&);
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class LameMp3HeaderTest : public LameMp3WriterTest, public testing::WithParamInterface<HeaderCase> {};

// The options show in every frame header of a stereo source, and the file still decodes.
TEST_P(LameMp3HeaderTest, EveryFrameCarriesTheOptions) {
  const auto& c = GetParam();
  auto settings = Cbr(128);
  c.setOption(settings);
  HeaderBits expected;
  c.expectBits(expected);
  const auto path = Out("out.mp3");
  ASSERT_EQ(Encode(path, settings, Pcm16(2, 44100), Tone(22050, 2, 44100)).close, WriterStatus::Ok);
  const auto bytes = ReadFileBytes(path);
  const auto walk = WalkFrames(bytes);
  ASSERT_EQ(walk.end, bytes.size() - kTagBytes);
  for (const auto& frame : walk.frames) {
    EXPECT_EQ(frame.mode, expected.mode);
    if (expected.midSideEveryFrame) {
      // In joint stereo, bit 2 of the mode extension marks mid/side coding; bit 1, for intensity
      // stereo, is not looked at.
      EXPECT_EQ(frame.modeExtension & 2, 2) << "mid/side at " << frame.offset;
    }
    EXPECT_EQ(frame.copyright, expected.copyright);
    EXPECT_EQ(frame.original, expected.original);
    EXPECT_EQ(frame.privateBit, expected.privateBit);
    EXPECT_EQ(frame.crc, expected.crc);
    EXPECT_EQ(frame.mainDataBegin, 0);
  }
  EXPECT_GT(Loudest(DecodeWithMpg123(path)), 4000);
}

using Settings = Mp3EncoderSettings;
INSTANTIATE_TEST_SUITE_P(
    Options, LameMp3HeaderTest,
    testing::Values(
        HeaderCase{"Stereo", [](Settings& s) { s.ChannelMode = 0; }, [](HeaderBits& b) { b.mode = 0; }},
        HeaderCase{"JointStereo", [](Settings& s) { s.ChannelMode = 1; }, [](HeaderBits& b) { b.mode = 1; }},
        HeaderCase{"DualChannel", [](Settings& s) { s.ChannelMode = 2; }, [](HeaderBits& b) { b.mode = 2; }},
        HeaderCase{"Mono", [](Settings& s) { s.ChannelMode = 3; }, [](HeaderBits& b) { b.mode = 3; }},
        HeaderCase{"ForcedMidSide", [](Settings& s) { s.ForcedMidSide = true; },
                   [](HeaderBits& b) { b.midSideEveryFrame = true; }},
        HeaderCase{"Copyright", [](Settings& s) { s.Copyright = true; }, [](HeaderBits& b) { b.copyright = true; }},
        HeaderCase{"NotOriginal", [](Settings& s) { s.Original = false; }, [](HeaderBits& b) { b.original = false; }},
        HeaderCase{"Private", [](Settings& s) { s.Private = true; }, [](HeaderBits& b) { b.privateBit = true; }},
        HeaderCase{"Crc", [](Settings& s) { s.Crc = true; }, [](HeaderBits& b) { b.crc = true; }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LameMp3WriterTest, QualitySettingsReachTheEncoder) {
  const auto pcm = Tone(44100, 2, 44100);
  const auto encode = [&](const char* name, const Mp3EncoderSettings& settings) {
    EXPECT_EQ(Encode(Out(name), settings, Pcm16(2, 44100), pcm).close, WriterStatus::Ok);
    return ReadFileBytes(Out(name));
  };
  auto bestVbr = Vbr(32, 320);
  bestVbr.VbrQuality = 0;
  auto smallestVbr = bestVbr;
  smallestVbr.VbrQuality = 9;
  // 0 is the best quality and 9 the smallest file. The best must be more than a quarter larger, so
  // a small chance difference does not pass for the setting having arrived.
  EXPECT_GT(encode("v0.mp3", bestVbr).size(), encode("v9.mp3", smallestVbr).size() * 5 / 4);

  auto fastest = Cbr(128);
  fastest.Quality = 9;
  auto best = fastest;
  best.Quality = 0;
  // At one constant bitrate the size says little about quality, so the contents are compared
  // instead.
  EXPECT_NE(encode("q9.mp3", fastest), encode("q0.mp3", best));
}

struct ChunkCase {
  const char* name;
  int channels;
  Mp3EncoderSettings settings;
  int frames;
  // An MPEG-1 frame has 1152 samples, so a stereo chunk takes 2304 input frames: 44100 of them
  // make 19 whole chunks and a partial one, 20. With MPEG-2 output the frame has 576, the chunk
  // takes 1152, and the same input makes 39.
  std::size_t chunks;
};

void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.name; }

class LameMp3ChunkTest : public LameMp3WriterTest, public testing::WithParamInterface<ChunkCase> {};

// Each chunk handed to the encoder is traced, so the trace counts the chunks: frame size ×
// channels samples of each channel (two frames of stereo input), the partial one at Close.
TEST_P(LameMp3ChunkTest, EncodesOneChunkOfInputPerCall) {
  const auto& c = GetParam();
  ASSERT_EQ(Encode(Out("out.mp3"), c.settings, Pcm16(c.channels, 44100), Tone(c.frames, c.channels, 44100)).close,
            WriterStatus::Ok);
  const auto trace = TraceTexts();
  const auto count = [&](const std::string& text) {
    return static_cast<std::size_t>(std::count(trace.begin(), trace.end(), text));
  };
  // Begin and end are counted separately, so a chunk that was started but not finished would show.
  EXPECT_EQ(count("**********begin*************************"), c.chunks);
  EXPECT_EQ(count("**********end*********"), c.chunks);
}

INSTANTIATE_TEST_SUITE_P(Chunks, LameMp3ChunkTest,
                         testing::Values(ChunkCase{"Mpeg1StereoWithPartialChunk", 2, Cbr(128), 44100, 20},
                                         ChunkCase{"Mpeg1MonoWholeChunks", 1, Cbr(128), 1152 * 3, 3},
                                         ChunkCase{"Mpeg2Output", 2, WithTargetRate(Cbr(64), 22050), 44100, 39},
                                         ChunkCase{"NoPcm", 2, Cbr(128), 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

struct RefusalCase {
  const char* name;
  MediaType type;
  Mp3EncoderSettings settings;
  WriterStatus result;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

MediaType VideoType() {
  MediaType type;
  type.formatType = FormatType::VideoInfo;
  return type;
}

class LameMp3RefusalTest : public LameMp3WriterTest, public testing::WithParamInterface<RefusalCase> {};

// The tone passed in is not used, since Encode returns as soon as Open fails. The file must not
// exist afterwards, not even empty.
TEST_P(LameMp3RefusalTest, OpenFailsAndLeavesNoFile) {
  const auto& c = GetParam();
  const auto path = Out("out.mp3");
  EXPECT_EQ(Encode(path, c.settings, c.type, Tone(100, 2, 44100)).open, c.result);
  EXPECT_FALSE(std::filesystem::exists(path));
}

Mp3EncoderSettings WithMpegRow(Mp3EncoderSettings settings, int row) {
  settings.MpegRow = row;
  return settings;
}

// Two statuses are told apart here. A type that is not 16-bit PCM in one or two channels is turned
// down as a format, while a zero rate or an unknown row comes with an acceptable type and fails
// when the encoder is set up.
INSTANTIATE_TEST_SUITE_P(
    Refusals, LameMp3RefusalTest,
    testing::Values(RefusalCase{"Pcm24Bit", MakePcmMediaType(PcmEncoding::SignedInt, 24, 2, 44100, 3), Cbr(128),
                                WriterStatus::FormatNotAccepted},
                    RefusalCase{"Pcm8Bit", MakePcmMediaType(PcmEncoding::UnsignedInt, 8, 1, 22050, 4), Cbr(128),
                                WriterStatus::FormatNotAccepted},
                    RefusalCase{"Float64", MakePcmMediaType(PcmEncoding::Float, 64, 2, 44100, 3), Cbr(128),
                                WriterStatus::FormatNotAccepted},
                    RefusalCase{"SixChannels", MakePcmMediaType(PcmEncoding::SignedInt, 16, 6, 48000, 0x3F), Cbr(128),
                                WriterStatus::FormatNotAccepted},
                    RefusalCase{"Video", VideoType(), Cbr(128), WriterStatus::FormatNotAccepted},
                    RefusalCase{"ZeroSampleRate", Pcm16(2, 0), Cbr(128), WriterStatus::EncoderInitFailed},
                    RefusalCase{"UnknownMpegRow", Pcm16(2, 44100), WithMpegRow(Cbr(128), 3),
                                WriterStatus::EncoderInitFailed}),
    [](const auto& p) { return std::string(p.param.name); });

// The parent folder does not exist, and Open must report that instead of creating it.
TEST_F(LameMp3WriterTest, UnwritableDestinationFailsOpenAndLeavesNothing) {
  const auto path = Out("missing-folder/out.mp3");
  EXPECT_EQ(Encode(path, Cbr(128), Pcm16(2, 44100), Tone(100, 2, 44100)).open, WriterStatus::CreateFailed);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LameMp3WriterTest, TraceThatCannotBeWrittenIsSkipped) {
  // A state folder that is a file: neither the folders nor the trace can be created.
  test::WriteFileBytes(Out("not-a-folder"), {1, 2, 3});
  // Takes the place of the fixture's setting for the rest of this test.
  const test::ScopedEnvironment blocked("XDG_STATE_HOME", Out("not-a-folder"));
  const auto path = Out("out.mp3");
  const auto results = Encode(path, Vbr(32, 128), Pcm16(2, 44100), Tone(44100, 2, 44100));
  EXPECT_EQ(results.open, WriterStatus::Ok);
  EXPECT_EQ(results.write, WriterStatus::Ok);
  EXPECT_EQ(results.close, WriterStatus::Ok);
  // One second of stereo is 44100 frames of 2 samples. The exact count shows that the lost trace
  // cost no audio.
  EXPECT_EQ(DecodeWithMpg123(path).size(), 2u * 44100u);
  EXPECT_EQ(ReadFileBytes(Out("not-a-folder")).size(), 3u);
}

TEST_F(LameMp3WriterTest, Id3v1TagBlockSetBeforeOpenEndsTheFile) {
  auto tag = LameMp3Writer::EmptyId3v1Tag();
  // A tag starts with the three letters TAG, so its title field begins at offset 3.
  std::memcpy(&tag[3], "Title", 5);
  tag[127] = 17;
  const auto path = Out("out.mp3");
  {
    LameMp3Writer writer;
    const auto settings = Cbr(128);
    writer.SetBlock(WriterParam::ParamMp3Settings, &settings, sizeof settings);
    writer.SetBlock(WriterParam::ParamId3v1Tag, tag.data(), tag.size());
    writer.SetText(WriterParam::ParamOutputFileName, path);
    ASSERT_EQ(writer.Open(Pcm16(2, 44100)), WriterStatus::Ok);
    // No Write in between: the tag has to end the file even when no audio was given.
    ASSERT_EQ(writer.Close(), WriterStatus::Ok);
  }
  EXPECT_EQ(Tail(ReadFileBytes(path)), std::vector<std::uint8_t>(tag.begin(), tag.end()));
}

TEST(LameMp3WriterBlocks, ParametersRoundTripAndUnknownCodesGiveNothing) {
  LameMp3Writer writer;
  std::vector<std::uint8_t> block;
  // A new writer already holds the empty tag, and GetBlock returns the number of bytes it gives
  // back.
  EXPECT_EQ(writer.GetBlock(WriterParam::ParamId3v1Tag, block), kTagBytes);
  EXPECT_EQ(block, EmptyTag());

  auto settings = Vbr(64, 256);
  settings.VbrQuality = 2;
  settings.Crc = true;
  writer.SetBlock(WriterParam::ParamMp3Settings, &settings, sizeof settings);
  ASSERT_EQ(writer.GetBlock(WriterParam::ParamMp3Settings, block), sizeof settings);
  Mp3EncoderSettings readBack;
  std::memcpy(&readBack, block.data(), sizeof readBack);
  EXPECT_EQ(readBack.MaxBitrate, 256);
  EXPECT_EQ(readBack.VbrQuality, 2);
  EXPECT_TRUE(readBack.Crc);

  // A block of only the leading fields leaves the options after them alone.
  const Mp3EncoderSettings leading = Cbr(96);
  // The size ends just before VbrQuality, so only the fields ahead of it are replaced: Bitrate
  // becomes 96 and Method 1, while the VbrQuality of 2 set earlier stays.
  writer.SetBlock(WriterParam::ParamMp3Settings, &leading, offsetof(Mp3EncoderSettings, VbrQuality));
  writer.GetBlock(WriterParam::ParamMp3Settings, block);
  std::memcpy(&readBack, block.data(), sizeof readBack);
  EXPECT_EQ(readBack.Bitrate, 96);
  EXPECT_EQ(readBack.Method, 1);
  EXPECT_EQ(readBack.VbrQuality, 2);

  block.assign(3, 0xEE);
  EXPECT_EQ(writer.GetBlock(0x30003, block), 0u);
  // The file name is set as text and is not available as a block, so its code gives 0 like an
  // unknown one.
  EXPECT_EQ(writer.GetBlock(WriterParam::ParamOutputFileName, block), 0u);
}


TEST_F(LameMp3WriterTest, LostWriteFailsEveryLaterWriteAndClose) {
  // 30 seconds at 128 kbit/s make about 480000 bytes. The limit of 65536 is passed after roughly 4
  // seconds, so plenty of PCM is left for the write after the failure.
  const auto pcm = Tone(44100 * 30, 2, 44100);
  LameMp3Writer writer;
  const auto settings = Cbr(128);
  writer.SetBlock(WriterParam::ParamMp3Settings, &settings, sizeof settings);
  writer.SetText(WriterParam::ParamOutputFileName, Out("out.mp3"));
  const test::FileSizeLimit limit(64 * 1024);
  ASSERT_EQ(writer.Open(Pcm16(2, 44100)), WriterStatus::Ok);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.data());
  constexpr std::uint32_t kPiece = 16384;
  std::size_t at = 0;
  WriterStatus result = WriterStatus::Ok;
  // The bound is in bytes, two per sample. The step also runs after the failing call, so at then
  // points to the next unused piece.
  for (; at + kPiece <= pcm.size() * 2 && result == WriterStatus::Ok; at += kPiece)
    result = writer.Write(bytes + at, kPiece);
  ASSERT_EQ(result, WriterStatus::WriteFailed) << "30 s at 128 kbit/s pass the limit";
  // The failure must stick: both a further Write and Close report it, so a caller that looks only
  // at Close still learns of the loss.
  EXPECT_EQ(writer.Write(bytes + at, kPiece), WriterStatus::WriteFailed);
  EXPECT_EQ(writer.Close(), WriterStatus::WriteFailed);
}

TEST_F(LameMp3WriterTest, LossFoundOnlyAtCloseFailsClose) {
  const auto pcm = Tone(44100, 2, 44100);
  LameMp3Writer writer;
  const auto settings = Vbr(32, 128);
  writer.SetBlock(WriterParam::ParamMp3Settings, &settings, sizeof settings);
  writer.SetText(WriterParam::ParamOutputFileName, Out("out.mp3"));
  // Smaller than the tone's encoded size, yet not reached by the writer until its buffered output
  // goes to disk.
  const test::FileSizeLimit limit(4096);
  ASSERT_EQ(writer.Open(Pcm16(2, 44100)), WriterStatus::Ok);
  // The output stays in the file buffer until Close, so every Write succeeds.
  ASSERT_EQ(writer.Write(reinterpret_cast<const std::uint8_t*>(pcm.data()), static_cast<std::uint32_t>(pcm.size() * 2)),
            WriterStatus::Ok);
  // Any failure will do here; the test does not fix which status Close gives.
  EXPECT_NE(writer.Close(), WriterStatus::Ok);
}

}  // namespace
}  // namespace quorvane
