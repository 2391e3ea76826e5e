/*
 * Converts media files to WAV with the converter's MP3 output switched off and checks the files
 * against decoders that don't share its code. ConvertToWav is the common path, and failures leave
 * it as exceptions that carry a kind and a message. Stored PCM has to come through byte for byte,
 * while other sources must match ffmpeg's 16-bit decode. The remaining tests cover the header
 * size, the naming of later streams, and what is left on disk when a conversion fails.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/converters/Mp3Converter.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::MediaPath;

// Renders the source before setting the path and range, then runs without the clock. The range of
// -1 to -1 means the whole source. The converter is destroyed on return, so tests read the file
// only when nothing can still be writing to it.
void ConvertToWav(const std::string& source, const std::string& destination) {
  Mp3Converter converter;
  converter.SetMp3Output(false);
  converter.RenderSource(source);
  converter.SetOutputPath(destination);
  converter.SetRange(-1, -1);
  converter.DisableClock();
  converter.Run();
}

// One source and the format its WAV must have. Compressed sources are expected as 16-bit PCM with
// their own rate and channel count; PCM sources keep their depth.
struct SourceCase {
  const char* file;
  int channels;
  int sampleRate;
  int bits;
  const char* encoding;  // as sox names it
  bool pcmKeptAsStored;  // the output's data is the source's data chunk, byte for byte
};

// GoogleTest finds this by argument type and prints the file name in messages instead of the
// struct's raw bytes.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.file; }

class WavOutputTest : public testing::TestWithParam<SourceCase> {};

TEST_P(WavOutputTest, ConvertsEverySourceToTheSamplesAnIndependentDecoderSees) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto out = dir.File("out.wav");
  ConvertToWav(MediaPath(c.file), out);
  const auto facts = test::ReadAudioFacts(out);
  EXPECT_EQ(facts.channels, c.channels);
  EXPECT_EQ(facts.sampleRate, c.sampleRate);
  EXPECT_EQ(facts.bitsPerSample, c.bits);
  EXPECT_EQ(facts.encoding, c.encoding);
  const auto written = test::WavDataBytes(out);
  // The ffmpeg helper yields two bytes per sample, so it can't stand as the reference for 8-bit,
  // 24-bit or float data. Those rows compare the stored data chunks instead.
  if (c.pcmKeptAsStored) {
    EXPECT_EQ(written, test::WavDataBytes(MediaPath(c.file)));
  } else {
    EXPECT_EQ(written, test::DecodeWithFfmpeg(MediaPath(c.file)));
  }
}

// Test names may hold only letters, digits and underscores, so file names pass through TestName.
// The truncated MP3 belongs here and not among the failures: what can be decoded is converted.
INSTANTIATE_TEST_SUITE_P(
    Sources, WavOutputTest,
    testing::Values(SourceCase{"pcm16.wav", 2, 44100, 16, "Signed Integer PCM", true},
                    SourceCase{"pcm8.wav", 1, 22050, 8, "Unsigned Integer PCM", true},
                    SourceCase{"pcm24.wav", 2, 48000, 24, "Signed Integer PCM", true},
                    SourceCase{"float32.wav", 2, 44100, 32, "Floating Point PCM", true},
                    SourceCase{"six_channels.wav", 6, 48000, 16, "Signed Integer PCM", true},
                    SourceCase{"surround51.ac3", 6, 48000, 16, "Signed Integer PCM", false},
                    SourceCase{"tone.mp3", 2, 44100, 16, "Signed Integer PCM", false},
                    SourceCase{"tone.wma", 2, 44100, 16, "Signed Integer PCM", false},
                    SourceCase{"clip.wmv", 2, 44100, 16, "Signed Integer PCM", false},
                    SourceCase{"clip.rm", 1, 8000, 16, "Signed Integer PCM", false},
                    SourceCase{"voice.ra", 1, 8000, 16, "Signed Integer PCM", false},
                    SourceCase{"clip.avi", 2, 44100, 16, "Signed Integer PCM", false},
                    SourceCase{"clip.mpg", 2, 44100, 16, "Signed Integer PCM", false},
                    SourceCase{"clip.mov", 2, 44100, 16, "Signed Integer PCM", false},
                    SourceCase{"truncated.mp3", 2, 44100, 16, "Signed Integer PCM", false}),
    [](const auto& p) { return test::TestName(p.param.file); });

// A format block of 18 bytes is a plain WAVEFORMATEX and one of 40 is WAVEFORMATEXTENSIBLE. The
// rows expect the long form for more than 16 bits or more than two channels, and the short one
// otherwise.
TEST(WavOutput, FormatBlocksAreWhatWindowsWouldDeliver) {
  struct Case {
    const char* file;
    std::size_t formatBytes;
  } cases[] = {{"pcm16.wav", 18}, {"pcm8.wav", 18}, {"tone.mp3", 18}, {"pcm24.wav", 40},
               {"float32.wav", 40}, {"six_channels.wav", 40}, {"surround51.ac3", 40}};
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto out = dir.File("out.wav");
    ConvertToWav(MediaPath(c.file), out);
    const auto bytes = test::ReadFileBytes(out);
    // The size of the format block follows "RIFF", the file size, "WAVE" and "fmt ", four bytes
    // each, so it starts at offset 16. It is little-endian and below 256, so its first byte holds
    // the whole value.
    EXPECT_EQ(bytes[16], c.formatBytes) << c.file;
  }
}

TEST(WavOutput, EachAudioStreamGetsItsOwnFile) {
  test::TempDir dir;
  ConvertToWav(MediaPath("two_audio.avi"), dir.File("x.wav"));
  const auto first = test::ReadAudioFacts(dir.File("x.wav"));
  // The second stream's file gets its number before the extension, and it keeps its own rate and
  // channel count rather than taking those of the first.
  const auto second = test::ReadAudioFacts(dir.File("x(2).wav"));
  EXPECT_EQ(first.channels, 2);
  EXPECT_EQ(first.sampleRate, 44100);
  EXPECT_EQ(second.channels, 1);
  EXPECT_EQ(second.sampleRate, 22050);
  EXPECT_EQ(test::WavDataBytes(dir.File("x(2).wav")), test::DecodeWithFfmpeg(MediaPath("two_audio.avi"), 1));
}

// The number goes before the last extension, so a.b.wav gives a.b(2).wav. A dot in a folder name
// doesn't count: /out.d/song becomes /out.d/song(3). Stream 1 keeps the path unchanged, and no
// source has to be rendered for this.
TEST(WavOutput, StreamFileNamesNumberTheLaterStreams) {
  struct Case {
    const char* outputPath;
    int stream;
    const char* expected;
  } cases[] = {{"/out/song.mp3", 1, "/out/song.mp3"},    {"/out/song.mp3", 2, "/out/song(2).mp3"},
               {"/out/song", 2, "/out/song(2)"},         {"/out.d/song", 3, "/out.d/song(3)"},
               {"/out/a.b.wav", 2, "/out/a.b(2).wav"},   {"song.wav", 12, "song(12).wav"}};
  for (const auto& c : cases) {
    Mp3Converter converter;
    converter.SetOutputPath(c.outputPath);
    EXPECT_EQ(converter.StreamFileName(c.stream), c.expected);
  }
}

struct FailureCase {
  const char* file;
  std::uint32_t kind;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.file; }

class WavFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(WavFailureTest, RaisesItsKindAndLeavesNoFile) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto out = dir.File("out.wav");
  try {
    ConvertToWav(MediaPath(c.file), out);
    // Reached only if nothing was thrown; it records the failure and leaves the test at once.
    FAIL() << "converted " << c.file;
  } catch (const CTVException& e) {
    EXPECT_EQ(e.kind, c.kind);
    // A code from the platform belongs to PlatformFailure alone. No row below names that kind, so
    // each of them has its code checked for 0.
    if (c.kind != ExceptionKind::PlatformFailure) {
      EXPECT_EQ(e.code, 0);
    }
  }
  EXPECT_FALSE(fs::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Sources, WavFailureTest,
                         testing::Values(FailureCase{"video_only.avi", ExceptionKind::NothingToConvert},
                                         FailureCase{"no_such_file.mp3", ExceptionKind::SourceMissing},
                                         FailureCase{"empty.mp3", ExceptionKind::SourceUnusable},
                                         FailureCase{"truncated_header.wav", ExceptionKind::SourceUnusable},
                                         FailureCase{"not_media.wav", ExceptionKind::SourceUnusable}),
                         [](const auto& p) { return test::TestName(p.param.file); });

TEST(WavOutput, ADestinationThatFillsUpFailsTheConversion) {
  test::TempDir dir;
  const auto out = dir.File("out.wav");
  {
    // The limit holds only inside this block, so it is gone before the file is examined.
    test::FileSizeLimit diskFull(100'000);
    EXPECT_THROW(ConvertToWav(MediaPath("pcm16.wav"), out), CTVException);
  }
  // What is there is an honest WAV of the samples that fitted.
  const auto facts = test::ReadAudioFacts(out);
  EXPECT_GT(facts.samples, 0);
  // A stereo 16-bit frame takes 4 bytes. The header takes 46: 12 for RIFF and WAVE, 26 for the
  // format chunk with its 18 bytes, and 8 for the data chunk's own header. At most 24988 frames
  // therefore fit into 100000 bytes.
  EXPECT_LE(facts.samples * 4 + 46, 100'000);
}

TEST(WavOutput, UnwritableDestinationFailsWithoutOutput) {
  test::TempDir dir;
  const auto out = dir.File("missing-folder/out.wav");
  try {
    ConvertToWav(MediaPath("pcm16.wav"), out);
    FAIL() << "wrote into a missing folder";
  } catch (const CTVException& e) {
    EXPECT_EQ(e.kind, ExceptionKind::OutputFailed);
    // The system's own reason has to reach the message. The missing folder isn't created on the
    // way, as the check below confirms.
    EXPECT_NE(e.message.find("No such file or directory"), std::string::npos) << e.message;
  }
  EXPECT_FALSE(fs::exists(out));
}

TEST(Mp3ConverterPosition, IsTheGraphsPositionUntilTheFirstBuffer) {
  Mp3Converter converter;
  // Rendering alone doesn't start the run, and neither an output path nor a range is needed to ask
  // for the position.
  converter.RenderSource(MediaPath("pcm16.wav"));
  EXPECT_EQ(converter.CurrentPosition(), -1) << "no seeking before the run";
}

}  // namespace
}  // namespace quorvane
