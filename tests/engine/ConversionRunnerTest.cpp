/*
 * Runs real conversions through ConversionRunner and judges them by what is left on disk, by the
 * recorded failure and by the progress a receiver saw. Each runner gets its settings first, then
 * optional hooks such as a receiver, a metadata log or a number of encoder instances, and then
 * ConvertFile with the range as two texts. Sources come from the media fixtures or are built with
 * ffmpeg, and outputs go to a temporary directory whose full listing also reveals leftover files.
 * Later fixtures cover a source that is its own destination and a source with many audio streams.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/ConversionRunner.h"
#include "engine/Converter.h"
#include "engine/FailureReason.h"
#include "media/FormatLookup.h"
#include "engine/ReportingConverter.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::MediaPath;

// Only the output format is set; the other options keep the defaults of EncoderSettings, which the
// expected results below build on.
EncoderSettings WithFormat(int outputFormat) {
  EncoderSettings settings;
  settings.General.OutputFormat = outputFormat;
  return settings;
}

// Counts what a batch display would see; stops the run at the given report.
class RecordingReceiver : public ProgressReceiver {
 public:
  void ResetProgress() override { ++resets; }
  bool ReportProgress(double percent, const Converter&) override {
    percents.push_back(percent);
    // The report is stored before the comparison, so the count is at least 1 here and a
    // stopAtReport of 0 lets the run go on to its end. With 1, the very first report asks for the
    // stop.
    return static_cast<int>(percents.size()) != stopAtReport;
  }
  int resets = 0;
  // Counts from 1 and runs on over all files reported to this receiver, since ResetProgress leaves
  // the percents in place.
  int stopAtReport = 0;
  std::vector<double> percents;
};

// Reads a tag with ffprobe rather than the engine's own reader, so a fault shared by writer and
// reader cannot hide. The options print the bare value without its key, and a missing tag comes
// back as an empty string.
std::string TagOf(const std::string& path, const std::string& tag) {
  const auto r = test::RunProcess({"ffprobe", "-v", "error", "-show_entries", "format_tags=" + tag, "-of",
                                   "default=nw=1:nk=1", path});
  std::string value = r.output;
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

TEST(Mp3SettingsFrom, MapsTheStoredOptionsToTheEncoderBlock) {
  // The first four numbers are stored options, the last three the expected block. Constant bitrate
  // uses the index cbr: 8 gives 128 and 13 gives 320, while -1 and 14 lie outside the table and
  // fall back to 128. Variable bitrate ignores cbr and takes its two limits from the other
  // indexes: 3 and 13 give 56 and 320.
  struct Case {
    int cbrVbr, cbr, vbrMin, vbrMax;
    int method, bitrate, maxBitrate;
  } cases[] = {{0, 13, 0, 8, 1, 320, 0}, {0, 8, 0, 8, 1, 128, 0}, {0, -1, 0, 8, 1, 128, 0},
               {0, 14, 0, 8, 1, 128, 0}, {1, 8, 0, 12, 0, 32, 256}, {1, 8, 3, 13, 0, 56, 320}};
  for (const auto& c : cases) {
    EncoderSettings::Mp3Options options;
    // The options are stored as 8-bit integers; the casts make the narrowing from the table's int
    // explicit, and the values from -1 to 14 all fit.
    options.CBR_VBR = static_cast<std::int8_t>(c.cbrVbr);
    options.CBR = static_cast<std::int8_t>(c.cbr);
    options.VBRMin = static_cast<std::int8_t>(c.vbrMin);
    options.VBRMax = static_cast<std::int8_t>(c.vbrMax);
    const auto block = Mp3SettingsFrom(options);
    EXPECT_EQ(block.Method, c.method);
    EXPECT_EQ(block.Bitrate, c.bitrate) << c.cbr;
    EXPECT_EQ(block.MaxBitrate, c.maxBitrate);
    EXPECT_EQ(block.MpegRow, 0);
  }
  EncoderSettings::Mp3Options options;
  // The sample rate is stored as an index too, and 5 stands for 22050 Hz. Mode and quality pass
  // through unchanged, and the two bit options turn into booleans.
  options.SampleRate = 5;
  options.Mode = 3;
  options.Quality = 2;
  options.BitOriginal = 0;
  options.BitCRC = 1;
  const auto block = Mp3SettingsFrom(options);
  EXPECT_EQ(block.TargetRate, 22050);
  EXPECT_EQ(block.ChannelMode, 3);
  EXPECT_EQ(block.Quality, 2);
  EXPECT_FALSE(block.Original);
  EXPECT_TRUE(block.Crc);
}

TEST(ConversionRunner, CreatesTheTaskOfEachFormat) {
  const EncoderSettings settings;
  ConversionRunner runner(settings);
  EXPECT_EQ(runner.CreateTask(0)->Name(), "WAV");
  EXPECT_EQ(runner.CreateTask(1)->Name(), "WMV");
  EXPECT_EQ(runner.CreateTask(2)->Name(), "MP3");
  EXPECT_EQ(runner.CreateTask(3)->Name(), "Ogg Vorbis");
  EXPECT_EQ(runner.CreateTask(4)->Name(), "FLAC");
  EXPECT_EQ(runner.CreateTask(5)->Name(), "Opus");
  EXPECT_EQ(runner.CreateTask(6)->Name(), "M4A");
  // Codes on both sides of the valid range 0 to 6 give a null task, so a caller must test the
  // pointer before using it.
  for (int code : {99, -1, 7}) EXPECT_EQ(runner.CreateTask(code), nullptr) << code;
}

TEST(ConversionRunner, FormatsWithoutATaskFailEveryFileWithoutOutput) {
  test::TempDir dir;
  for (int code : {7, 99, -1}) {
    const auto settings = WithFormat(code);
    ConversionRunner runner(settings);
    // The source is a good one, so the failure can only come from the format code.
    EXPECT_FALSE(runner.ConvertFile(MediaPath("pcm16.wav"), dir.File("x.out"), "-1", "-1"));
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ConversionRunner, ConvertsTheRangeTheTextsGive) {
  // Range texts count ten-thousandths of the duration, and -1 leaves an end open. The source has
  // 480000 samples, so 2500 to 7500 keeps half of them, 240000. A leading blank and trailing
  // letters do not spoil the number, and an empty begin starts at the beginning.
  struct Case {
    const char* begin;
    const char* end;
    std::int64_t samples;
  } cases[] = {{"-1", "-1", 480000}, {"2500", "7500", 240000}, {" 2500xyz", "7500", 240000}, {"", "5000", 240000}};
  const auto settings = WithFormat(0);
  for (const auto& c : cases) {
    test::TempDir dir;
    ConversionRunner runner(settings);
    ASSERT_TRUE(runner.ConvertFile(MediaPath("sixty_seconds.wav"), dir.File("x.wav"), c.begin, c.end));
    EXPECT_EQ(test::ReadAudioFacts(dir.File("x.wav")).samples, c.samples) << c.begin << ".." << c.end;
  }
}

// A range with no length fails the file in every format before any output exists, whether
// both ends meet, the begin lies at the very end, or the end lies before the begin.
TEST(ConversionRunner, AnEmptyRangeFailsTheFileWithoutOutput) {
  // The pair 10000 and -1 starts at the very end and leaves the end open, so nothing remains to
  // convert although no end was given.
  const std::pair<const char*, const char*> ranges[] = {{"5000", "5000"}, {"0", "0"}, {"10000", "10000"},
                                                        {"10000", "-1"}, {"7500", "2500"}};
  for (const int format : {0, 1, 2}) {
    const auto settings = WithFormat(format);
    for (const auto& [begin, end] : ranges) {
      test::TempDir dir;
      ConversionRunner runner(settings);
      EXPECT_FALSE(runner.ConvertFile(MediaPath("tone.mp3"), dir.File("x.out"), begin, end));
      // This has to be an ASSERT, because the next lines read through the stored failure and would
      // dereference an empty one.
      ASSERT_TRUE(runner.LastFailure()) << format << ": " << begin << ".." << end;
      EXPECT_EQ(runner.LastFailure()->kind, ExceptionKind::EmptyRange);
      EXPECT_EQ(runner.LastFailure()->message, "the chosen range is empty");
      EXPECT_TRUE(fs::is_empty(dir.path())) << format << ": " << begin << ".." << end;
    }
  }
}

TEST(ConversionRunner, WmaUsesTheStoredProfileOrFallsBackToTheBuiltInOne) {
  // Profile 21 selects its own rate and bitrate. Both -1 and 27 end at the same 32000 Hz and 40000
  // bit/s, which is the built-in profile, so an unusable index does not fail the conversion.
  struct Case {
    int profile;
    const char* expected;
  } cases[] = {{21, "codec_name=wmav2|sample_rate=44100|channels=2|bit_rate=128000"},
               {-1, "codec_name=wmav2|sample_rate=32000|channels=2|bit_rate=40000"},
               {27, "codec_name=wmav2|sample_rate=32000|channels=2|bit_rate=40000"}};
  for (const auto& c : cases) {
    test::TempDir dir;
    auto settings = WithFormat(1);
    settings.WMA.SYSTEMPROFILE = c.profile;
    ConversionRunner runner(settings);
    ASSERT_TRUE(runner.ConvertFile(MediaPath("tone.mp3"), dir.File("x.wma"), "-1", "-1")) << c.profile;
    // The parameters are read from the finished file, so the test sees what the encoder really
    // wrote and not merely which profile was asked for.
    const auto probe = test::RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                         "stream=codec_name,sample_rate,channels,bit_rate", "-of",
                                         "compact=nk=0:p=0", dir.File("x.wma")});
    EXPECT_EQ(probe.output, std::string(c.expected) + "\n") << c.profile;
  }
}

TEST(ConversionRunner, MissingSourceFailsWithoutOutput) {
  test::TempDir dir;
  const auto settings = WithFormat(2);
  ConversionRunner runner(settings);
  EXPECT_FALSE(runner.ConvertFile(dir.File("gone.wma"), dir.File("gone.mp3"), "-1", "-1"));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ConversionRunner, CarriesTheTagsOverAfterAConversion) {
  test::TempDir dir;
  const auto source = dir.File("tagged.wma");
  // Stream copy adds the tags without encoding again. The -nostdin option keeps ffmpeg from
  // reading the test program's standard input.
  ASSERT_EQ(test::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", MediaPath("tone.wma"), "-c", "copy",
                              "-metadata", "title=Evening Song", "-metadata", "artist=The Band", source})
                .exitCode,
            0);
  // Shared by both runners below, so the last check also covers anything the first one logged. The
  // lambdas hold a reference to it, and it must therefore outlive the runs.
  std::vector<std::string> logged;
  const auto mp3 = WithFormat(2);
  ConversionRunner runner(mp3);
  runner.SetMetadataLog([&](const std::string& line) { logged.push_back(line); });
  ASSERT_TRUE(runner.ConvertFile(source, dir.File("out.mp3"), "-1", "-1"));
  EXPECT_EQ(TagOf(dir.File("out.mp3"), "title"), "Evening Song");
  EXPECT_EQ(TagOf(dir.File("out.mp3"), "artist"), "The Band");

  EXPECT_TRUE(logged.empty());

  const auto wav = WithFormat(0);
  ConversionRunner wavRunner(wav);
  wavRunner.SetMetadataLog([&](const std::string& line) { logged.push_back(line); });
  ASSERT_TRUE(wavRunner.ConvertFile(source, dir.File("out.wav"), "-1", "-1"));
  EXPECT_EQ(TagOf(dir.File("out.wav"), "title"), "") << "WAV outputs get no tags";
  // GoogleTest evaluates the streamed message only when the expectation fails, so front() is not
  // called on an empty list.
  EXPECT_TRUE(logged.empty()) << "and nothing is said about it: " << logged.front();
}

TEST(ConversionRunner, ReportsTheProgressOfEachFile) {
  test::TempDir dir;
  const auto settings = WithFormat(0);
  RecordingReceiver receiver;
  // The receiver is passed as a pointer and declared before the runner, so it is still alive
  // whenever the runner reports to it.
  ConversionRunner runner(settings, &receiver);
  ASSERT_TRUE(runner.ConvertFile(MediaPath("sixty_seconds.wav"), dir.File("a.wav"), "2500", "7500"));
  ASSERT_TRUE(runner.ConvertFile(MediaPath("pcm16.wav"), dir.File("b.wav"), "-1", "-1"));
  // One reset for each file. The percents are not cleared, so the list holds the reports of both
  // conversions one after the other.
  EXPECT_EQ(receiver.resets, 2);
  ASSERT_GE(receiver.percents.size(), 4u);
  for (double p : receiver.percents) {
    // A negative value would be the mark for unknown progress, which must not occur while range or
    // duration is known. The upper limit leaves a little room for floating-point rounding.
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 100.0001);
  }
  // The position is where the last buffer written starts, so the last report is near the end.
  EXPECT_GT(receiver.percents.back(), 90);
}

TEST(ProgressPercent, FollowsThePositionWithinTheRange) {
  // Position 150 in the range 100 to 300 is 50 of 200, thus 25 percent; the duration of 999 plays
  // no part once an end is set. With an open end the duration takes its place: 500 of 1000 gives
  // 50. A position before the begin, or neither end nor duration known, gives -1.
  struct Case {
    std::int64_t position, begin, end, duration;
    double expected;
  } cases[] = {{150, 100, 300, 999, 25},  {100, 100, 300, 999, 0},   {50, 100, 300, 999, -1},
               {500, 0, -1, 1000, 50},    {500, 0, -1, -1, -1},      {300, 100, 300, 999, 100}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(ProgressPercent(c.position, c.begin, c.end, c.duration), c.expected) << c.position;
}

TEST(ConversionRunner, AnOverwrittenFileIsReplacedOnlyByAFinishedOutput) {
  test::TempDir dir;
  const auto old = std::vector<std::uint8_t>{1, 2, 3};
  const auto mp3 = dir.File("x.mp3");
  test::WriteFileBytes(mp3, old);
  const auto mp3Settings = WithFormat(2);
  ConversionRunner failing(mp3Settings);
  // The source cannot be read as media, so the run fails and the older file at the destination
  // must keep its three bytes.
  EXPECT_FALSE(failing.ConvertFile(MediaPath("not_media.wav"), mp3, "-1", "-1"));
  EXPECT_EQ(test::ReadFileBytes(mp3), old);

  // Both streams' outputs take their final names; nothing temporary is left.
  const auto wav = dir.File("x.wav");
  test::WriteFileBytes(wav, old);
  const auto wavSettings = WithFormat(0);
  ConversionRunner runner(wavSettings);
  ASSERT_TRUE(runner.ConvertFile(MediaPath("two_audio.avi"), wav, "-1", "-1"));
  EXPECT_EQ(test::ReadAudioFacts(wav).channels, 2);
  // The first stream takes the requested name and the second gets its number in brackets before
  // the extension.
  EXPECT_EQ(test::ReadAudioFacts(dir.File("x(2).wav")).channels, 1);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so the names are sorted before the
  // comparison. x.mp3 is the file kept from the failed run above.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"x(2).wav", "x.mp3", "x.wav"}));
}

// A write the disk refuses fails the file as the engine's own error, with the system's words:
// no writer's status reaches the batch as a code, in any writer.
TEST(ConversionRunner, ADestinationThatFillsUpFailsTheFileWithTheCauseInWords) {
  // MP3 appears twice because one encoder instance and two are to report the same kind of failure.
  struct Case {
    int format;
    unsigned encoderInstances;
    const char* output;
  } cases[] = {{0, 1, "x.wav"}, {2, 1, "x.mp3"}, {2, 2, "parallel.mp3"}, {4, 1, "x.flac"}};
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto settings = WithFormat(c.format);
    ConversionRunner runner(settings);
    runner.SetEncoderInstances(c.encoderInstances);
    {
      // The limit of 16 KiB is smaller than any of these outputs needs. The inner block ends the
      // life of the limit object with the conversion, before the checks below.
      test::FileSizeLimit full(16 * 1024);
      EXPECT_FALSE(runner.ConvertFile(MediaPath("pcm16.wav"), dir.File(c.output), "-1", "-1")) << c.output;
    }
    ASSERT_TRUE(runner.LastFailure()) << c.output;
    const CTVException& failure = *runner.LastFailure();
    EXPECT_EQ(failure.kind, ExceptionKind::OutputFailed) << c.output;
    EXPECT_EQ(failure.code, E_FAIL) << c.output;
    // The system's text for the refused write must survive into the message, while a hexadecimal
    // status, found by its 0x prefix, must not appear there.
    EXPECT_NE(failure.message.find("File too large"), std::string::npos) << c.output << ": " << failure.message;
    EXPECT_EQ(failure.message.find("0x"), std::string::npos) << c.output << ": " << failure.message;
  }
}

// With more than one encoder instance a file's FLAC and Opus are encoded in parallel segments:
// the FLAC file is the serial one byte for byte, the Opus file differs at the joints but holds
// as many samples.
TEST(ConversionRunner, FlacAndOpusOfOneFileUseTheEncoderInstances) {
  struct Case {
    int format;
    const char* output;
    bool sameBytes;
  } cases[] = {{4, "x.flac", true}, {5, "x.opus", false}};
  for (const auto& c : cases) {
    test::TempDir dir;
    // Slot 0 holds the output made with one instance and slot 1 that made with two, hence the
    // index instances - 1.
    std::vector<std::uint8_t> outputs[2];
    for (unsigned instances : {1u, 2u}) {
      const auto settings = WithFormat(c.format);
      ConversionRunner runner(settings);
      runner.SetEncoderInstances(instances);
      const auto path = dir.File(std::to_string(instances) + c.output);
      ASSERT_TRUE(runner.ConvertFile(MediaPath("music.flac"), path, "-1", "-1")) << path;
      outputs[instances - 1] = test::ReadFileBytes(path);
    }
    EXPECT_EQ(outputs[0] == outputs[1], c.sameBytes) << c.output;
    // Decoding both files compares their length in samples, which also holds for Opus, where the
    // bytes are expected to differ.
    EXPECT_EQ(test::DecodeWithFfmpeg(dir.File(std::string("1") + c.output)).size(),
              test::DecodeWithFfmpeg(dir.File(std::string("2") + c.output)).size())
        << c.output;
  }
}

class SameFileTest : public testing::Test {
 protected:
  // Each test gets its own copy of the fixture, since it uses the file as source and destination
  // at once and may replace it. The bytes are read before any run, as the reference for an
  // unchanged file.
  void SetUp() override {
    source = dir.File("song.wav");
    fs::copy_file(MediaPath("pcm16.wav"), source);
    original = test::ReadFileBytes(source);
  }
  // Lists everything in the directory except the source, so a temporary file left behind by a run
  // shows up here.
  std::vector<std::string> OtherFiles() const {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path() != source) others.push_back(entry.path().string());
    return others;
  }
  test::TempDir dir;
  std::string source;
  std::vector<std::uint8_t> original;
};

TEST_F(SameFileTest, ACompleteRunReplacesTheSource) {
  const auto settings = WithFormat(0);
  ConversionRunner runner(settings);
  ASSERT_TRUE(runner.ConvertFile(source, source, "0", "5000"));
  // The range 0 to 5000 keeps the first half. Reading it right also shows that the source was not
  // cut short while the run was still reading from it.
  EXPECT_EQ(test::ReadAudioFacts(source).samples, 66150);
  EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(SameFileTest, AStoppedRunLeavesTheSourceAsItWas) {
  const auto settings = WithFormat(0);
  RecordingReceiver receiver;
  // Stopping at the first report ends the run before the output is complete, so it must not take
  // the source's place.
  receiver.stopAtReport = 1;
  ConversionRunner runner(settings, &receiver);
  EXPECT_FALSE(runner.ConvertFile(source, source, "-1", "-1"));
  EXPECT_EQ(test::ReadFileBytes(source), original);
  EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(SameFileTest, AFailedRunLeavesTheSourceAsItWas) {
  const auto settings = WithFormat(2);
  ConversionRunner runner(settings);
  const auto mp3 = dir.File("song.mp3");
  fs::copy_file(MediaPath("not_media.wav"), mp3);  // no media behind an .mp3 name
  const auto before = test::ReadFileBytes(mp3);
  EXPECT_FALSE(runner.ConvertFile(mp3, mp3, "-1", "-1"));
  EXPECT_EQ(test::ReadFileBytes(mp3), before);
  // This test converts song.mp3, not the fixture's song.wav, so that one file is expected in the
  // list and nothing beside it.
  EXPECT_EQ(OtherFiles(), std::vector<std::string>{mp3});
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// A source of many audio streams converts a group of them at a time: every stream still gets
// its output under its own name, progress runs once from the start to the end, and a stop
// ends the run within the group it came in.
class ManyStreamsTest : public testing::Test {
 protected:
  // Large enough to need several groups, which the stop test relies on: with a single group no
  // stream would be left unconverted.
  static constexpr int kStreams = 30;

  void SetUp() override {
    std::vector<std::string> make{"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=2"};
    // Maps the same two-second tone again and again, so every stream has the same known length.
    for (int i = 0; i < kStreams; ++i) make.insert(make.end(), {"-map", "0:a"});
    make.insert(make.end(), {"-c:a", "pcm_s16le", source});
    const auto r = test::RunProcess(make);
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works on a
    // source that was not made.
    ASSERT_EQ(r.exitCode, 0) << r.errors;
  }

  // Streams count from 1. The first keeps the plain name, and stream 9, for example, becomes
  // tracks(9).flac.
  static std::string OutputName(int stream) {
    return stream == 1 ? "tracks.flac" : "tracks(" + std::to_string(stream) + ").flac";
  }

  test::TempDir dir;
  // Built from dir, which must stay declared above it because members are initialised in order of
  // declaration.
  const std::string source = dir.File("tracks.mkv");
  const EncoderSettings settings = WithFormat(FormatCode::Flac);
};

TEST_F(ManyStreamsTest, EveryStreamGetsItsOutputAndProgressRunsOnce) {
  RecordingReceiver receiver;
  ConversionRunner runner(settings, &receiver);
  // The failure is dereferenced only when the assertion fails, because GoogleTest evaluates the
  // message only then.
  ASSERT_TRUE(runner.ConvertFile(source, dir.File("tracks.flac"), "-1", "-1"))
      << FailureReason(*runner.LastFailure());
  ASSERT_EQ(runner.WrittenOutputs().size(), static_cast<std::size_t>(kStreams));
  for (int stream = 1; stream <= kStreams; ++stream) {
    const auto& written = runner.WrittenOutputs()[static_cast<std::size_t>(stream - 1)];
    EXPECT_EQ(fs::path(written).filename(), OutputName(stream));
    // Two seconds at 44100 Hz are 88200 samples. The loop also ties the order of WrittenOutputs to
    // the order of the streams, whichever group converted them.
    EXPECT_EQ(test::ReadAudioFacts(written).samples, 88200) << written;
  }
  // A second reset, or a percent lower than the one before, would mean that a group started the
  // display over again.
  EXPECT_EQ(receiver.resets, 1);
  EXPECT_TRUE(std::is_sorted(receiver.percents.begin(), receiver.percents.end()));
  ASSERT_FALSE(receiver.percents.empty());
  EXPECT_GT(receiver.percents.back(), 95.0);  // the last sample's start, not its end
}

// A whole group of streams without a sample (eight empty tracks before one of audio) is no
// failure while another group decodes.
TEST(ManyStreams, AGroupWithoutASampleLeavesTheOthersTheirOutputs) {
  test::TempDir dir;
  const auto source = dir.File("empty.mkv");
  std::vector<std::string> make{"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "anullsrc=d=0:r=44100",
                                "-f", "lavfi", "-i", "sine=d=1"};
  for (int i = 0; i < 8; ++i) make.insert(make.end(), {"-map", "0:a"});
  make.insert(make.end(), {"-map", "1:a", "-c:a", "pcm_s16le", source});
  ASSERT_EQ(test::RunProcess(make).exitCode, 0);
  const auto settings = WithFormat(FormatCode::Flac);
  ConversionRunner runner(settings);
  ASSERT_TRUE(runner.ConvertFile(source, dir.File("empty.flac"), "-1", "-1")) << FailureReason(*runner.LastFailure());
  // The eight empty tracks are streams 1 to 8, so the tone is the ninth and keeps that number in
  // its name even though nothing before it held a sample. One second gives 44100 samples.
  EXPECT_EQ(test::ReadAudioFacts(dir.File("empty(9).flac")).samples, 44100);
}

TEST_F(ManyStreamsTest, AStopEndsTheRunInTheGroupItCameIn) {
  RecordingReceiver receiver;
  receiver.stopAtReport = 1;
  ConversionRunner runner(settings, &receiver);
  // The return value is left aside here; the account and the list of written outputs tell how the
  // run ended.
  runner.ConvertFile(source, dir.File("tracks.flac"), "-1", "-1");
  EXPECT_TRUE(runner.Account().stopped);
  const auto written = runner.WrittenOutputs().size();
  // Some outputs but not all: the group in progress leaves its files, and the groups after it are
  // not started, so the last stream has none.
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, static_cast<std::size_t>(kStreams));
  EXPECT_FALSE(fs::exists(dir.File(OutputName(kStreams))));
}

}  // namespace
}  // namespace quorvane
