// Every input type the listing takes, made by the ffmpeg command line, converted by the
// command line into every output format, and decoded back by ffmpeg.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLineTest.h"
#include "media/FormatTable.h"
#include "batch/MediaFileName.h"
#include "media/FormatLookup.h"

namespace quorvane {
namespace {

using test::RunProcess;

// The output formats each input is converted to.
const int kOutputFormats[] = {FormatCode::Wav, FormatCode::Wma,  FormatCode::Mp3, FormatCode::Ogg,
                              FormatCode::Flac, FormatCode::Opus, FormatCode::M4a};

struct InputCase {
  const char* extension;
  const char* encoder;  // the ffmpeg encoder the fixture needs
  std::vector<std::string> encoding;
  int channels;
  int rate;
  int frameSamples;  // the source codec's frame: how far a decoded length may differ
  bool withVideo;    // a video stream before the audio, which the conversion drops
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.extension; }

const InputCase kInputs[] = {
    {"flac", "flac", {"-c:a", "flac"}, 2, 44100, 4608, false},
    {"ogg", "libvorbis", {"-c:a", "libvorbis"}, 2, 44100, 2048, false},
    {"oga", "flac", {"-c:a", "flac", "-f", "ogg"}, 1, 48000, 4608, false},
    {"opus", "libopus", {"-c:a", "libopus"}, 2, 48000, 960, false},
    {"m4a", "aac", {"-c:a", "aac"}, 2, 44100, 1024, false},
    {"m4b", "alac", {"-c:a", "alac"}, 2, 44100, 4096, false},
    {"mp4", "aac", {"-c:v", "mpeg4", "-c:a", "aac"}, 2, 48000, 1024, true},
    {"aac", "aac", {"-c:a", "aac"}, 1, 22050, 1024, false},
    {"mka", "libopus", {"-c:a", "libopus"}, 2, 48000, 960, false},
    {"mkv", "ac3", {"-c:v", "mpeg4", "-c:a", "ac3"}, 2, 48000, 1536, true},
    {"webm", "libvorbis", {"-c:v", "libvpx", "-c:a", "libvorbis"}, 2, 44100, 2048, true},
    {"aif", "pcm_s16be", {"-c:a", "pcm_s16be"}, 1, 22050, 0, false},
    {"aiff", "pcm_s16be", {"-c:a", "pcm_s16be"}, 2, 44100, 0, false},
    {"aifc", "pcm_mulaw", {"-c:a", "pcm_mulaw", "-f", "aiff"}, 1, 8000, 0, false},
    {"ape", "ape", {}, 2, 44100, 0, false},
    {"wv", "wavpack", {"-c:a", "wavpack"}, 2, 44100, 4096, false},
    {"tta", "tta", {"-c:a", "tta"}, 2, 44100, 46080, false},
    {"ac3", "ac3", {"-c:a", "ac3"}, 2, 48000, 1536, false},
    {"dts", "dca", {"-c:a", "dca", "-strict", "-2"}, 2, 48000, 512, false},
    {"mp2", "mp2", {"-c:a", "mp2"}, 2, 44100, 1152, false},
    {"mpc", "mpc", {}, 2, 44100, 0, false},
    {"amr", "libopencore_amrnb", {"-c:a", "libopencore_amrnb", "-b:a", "12.2k"}, 1, 8000, 160, false},
    {"3gp", "aac", {"-c:v", "mpeg4", "-c:a", "aac"}, 1, 22050, 1024, true},
    {"flv", "libmp3lame", {"-c:v", "flv1", "-c:a", "libmp3lame"}, 2, 44100, 1152, true},
    {"ts", "mp2", {"-c:v", "mpeg2video", "-c:a", "mp2"}, 2, 48000, 1152, true},
    {"m2ts", "ac3", {"-c:a", "ac3"}, 2, 48000, 1536, false},
    {"vob", "ac3", {"-c:v", "mpeg2video", "-c:a", "ac3"}, 2, 48000, 1536, true},
    {"caf", "alac", {"-c:a", "alac"}, 2, 44100, 4096, false},
    {"w64", "pcm_s16le", {"-c:a", "pcm_s16le"}, 2, 44100, 0, false},
    {"au", "pcm_s16be", {"-c:a", "pcm_s16be"}, 1, 8000, 0, false},
    {"voc", "pcm_s16le", {"-c:a", "pcm_s16le"}, 1, 22050, 0, false},
};

// What a decoded output may hold beyond the source's samples: an MP3 holds the encoder's
// delay and the padding of its last frame; FFmpeg's AAC decoder keeps the padding of the last
// frame that the edit list cuts.
int OutputExtraSamples(int outputFormat) {
  if (outputFormat == FormatCode::Mp3) return 1105 + 1152;
  if (outputFormat == FormatCode::M4a) return 1024;
  return 0;
}

// What a decoded output may lack: the WMA encoder leaves out the last part-filled frame, and
// FFmpeg's Vorbis decoder drops the first short block (libvorbisfile reads every sample).
int OutputMissingSamples(int outputFormat) {
  if (outputFormat == FormatCode::Wma) return 2048;
  if (outputFormat == FormatCode::Ogg) return 256;
  return 0;
}

// The WMA profile fixes stereo at 44.1 kHz; Opus is always 48 kHz; MP3 takes the first MPEG-1
// rate that reaches the source's; the others keep the source's rate and channels.
int OutputChannels(int outputFormat, int sourceChannels) { return outputFormat == FormatCode::Wma ? 2 : sourceChannels; }

int OutputRate(int outputFormat, int sourceRate) {
  if (outputFormat == FormatCode::Wma) return 44100;
  if (outputFormat == FormatCode::Opus) return 48000;
  if (outputFormat != FormatCode::Mp3) return sourceRate;
  for (const int rate : {32000, 44100, 48000}) {
    if (rate >= sourceRate) return rate;
  }
  return 48000;
}

bool FfmpegHasEncoder(const std::string& name) {
  static const std::string listing = RunProcess({"ffmpeg", "-hide_banner", "-encoders"}).output;
  return listing.find(" " + name + " ") != std::string::npos;
}

struct AudioStream {
  int channels = 0;
  int rate = 0;
  std::int64_t samples = -1;  // per channel, as ffmpeg decodes them
};

AudioStream Probe(const std::string& path) {
  AudioStream stream;
  const auto probe = RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                 "stream=channels,sample_rate", "-of", "csv=p=0", path});
  if (std::sscanf(probe.output.c_str(), "%d,%d", &stream.rate, &stream.channels) != 2) return stream;
  stream.samples = static_cast<std::int64_t>(test::DecodeWithFfmpeg(path).size()) / (2 * stream.channels);
  return stream;
}

class InputFormatTest : public test::CommandLineTest, public testing::WithParamInterface<InputCase> {};

TEST_P(InputFormatTest, ConvertsToEveryOutputWithItsLengthChannelsAndRate) {
  const auto& c = GetParam();
  ASSERT_TRUE(IsMediaFileName(std::string("in.") + c.extension));
  if (!FfmpegHasEncoder(c.encoder)) {
    GTEST_SKIP() << "ffmpeg here has no " << c.encoder << " encoder to make a ." << c.extension << " file";
  }
  const auto source = dir.File(std::string("in.") + c.extension);
  std::vector<std::string> make = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                   "-i", "sine=frequency=440:duration=1:sample_rate=" + std::to_string(c.rate)};
  if (c.withVideo) make.insert(make.end(), {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=1"});
  make.insert(make.end(), {"-ac", std::to_string(c.channels)});
  make.insert(make.end(), c.encoding.begin(), c.encoding.end());
  make.push_back(source);
  const auto made = RunProcess(make);
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  const AudioStream input = Probe(source);
  ASSERT_EQ(input.channels, c.channels);
  ASSERT_EQ(input.rate, c.rate);

  for (const int format : kOutputFormats) {
    const FormatRow* row = FormatRowOfCode(format);
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE(std::string(row->name));
    const auto out = Folder(std::string(row->name));
    const auto r = Convert({"-f", std::string(row->commandLineName), "-o", out, source});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
    const AudioStream output = Probe(out + "/in." + std::string(row->name));
    EXPECT_EQ(output.channels, OutputChannels(format, c.channels));
    EXPECT_EQ(output.rate, OutputRate(format, c.rate));
    // Within one frame of the source's codec, counted at the output's rate.
    const std::int64_t expected = input.samples * output.rate / input.rate;
    const std::int64_t frame = static_cast<std::int64_t>(c.frameSamples) * output.rate / input.rate;
    EXPECT_GE(output.samples, expected - frame - OutputMissingSamples(format)) << output.samples << " samples from " << input.samples;
    EXPECT_LE(output.samples, expected + frame + OutputExtraSamples(format))
        << output.samples << " samples from " << input.samples;
  }
}

INSTANTIATE_TEST_SUITE_P(Extensions, InputFormatTest, testing::ValuesIn(kInputs),
                         [](const auto& p) { return std::string(p.param.extension); });


// The title and each picture (MIME type, picture type, whether its bytes are those of argv[2])
// of an MP3 or WMA file.
const char* const kTitleAndPictures = R"(
import sys, struct, mutagen
f = mutagen.File(sys.argv[1])
image = open(sys.argv[2], "rb").read()
if type(f).__name__ == "MP3":
    print(f.tags["TIT2"].text[0])
    for p in f.tags.getall("APIC"):
        print(p.mime, int(p.type), p.data == image)
else:
    print(f.tags["Title"][0])
    for v in f.tags.get("WM/Picture", []):
        kind, size = struct.unpack_from("<BI", v.value, 0)
        print("image/png" if b"i\0m\0a\0g\0e\0/\0p\0n\0g\0" in v.value else "?", kind, v.value[-size:] == image)
)";

using TaggedInputTest = test::CommandLineTest;

TEST_F(TaggedInputTest, AFlacsTagsAndCoverReachTheMp3AndTheWma) {
  const auto cover = dir.File("cover.png");
  ASSERT_EQ(RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=1",
                        "-frames:v", "1", cover})
                .exitCode,
            0);
  const auto source = dir.File("tagged.flac");
  const auto made = RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "sine=duration=2", "-i",
                                cover, "-map", "0", "-map", "1", "-c:a", "flac", "-c:v", "copy", "-disposition:v",
                                "attached_pic", "-metadata:s:v", "comment=Cover (front)", "-metadata", "title=Night Train",
                                source});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  for (const char* format : {"mp3", "wma"}) {
    SCOPED_TRACE(format);
    const auto out = Folder(format);
    const auto r = Convert({"-f", format, "-o", out, source});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
    const auto read =
        RunProcess({"/usr/bin/python3", "-c", kTitleAndPictures, out + "/tagged." + format, cover});
    EXPECT_EQ(read.output, "Night Train\nimage/png 3 True\n") << read.errors;
  }
}

TEST_F(TaggedInputTest, AWavPacksApeBackCoverReachesTheMp3AndTheWmaAsABackCover) {
  const auto cover = dir.File("back.png");
  ASSERT_EQ(RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=1",
                        "-frames:v", "1", cover})
                .exitCode,
            0);
  const auto source = dir.File("tagged.wv");
  const auto made = RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "sine=duration=2", "-c:a",
                                "wavpack", "-metadata", "title=Night Train", source});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  // An APE tag item holds the image's file name, a zero byte, then the image.
  const auto tagged = RunProcess({"/usr/bin/python3", "-c", R"py(
import sys
from mutagen.apev2 import APEv2, APEValue, BINARY
t = APEv2(sys.argv[1])
t["Cover Art (Back)"] = APEValue(b"back.png\0" + open(sys.argv[2], "rb").read(), BINARY)
t.save(sys.argv[1]))py",
                                  source, cover});
  ASSERT_EQ(tagged.exitCode, 0) << tagged.errors;
  for (const char* format : {"mp3", "wma"}) {
    SCOPED_TRACE(format);
    const auto out = Folder(format);
    const auto r = Convert({"-f", format, "-o", out, source});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
    const auto read =
        RunProcess({"/usr/bin/python3", "-c", kTitleAndPictures, out + "/tagged." + format, cover});
    EXPECT_EQ(read.output, "Night Train\nimage/png 4 True\n") << read.errors;
  }
}

}  // namespace
}  // namespace quorvane
