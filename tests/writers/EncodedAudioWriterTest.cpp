/*
 * Drives the encoding writer from Open through Write to Close with generated PCM, once for each of
 * Ogg Vorbis, FLAC, Opus and M4A. The output name is set before Open, since that is where the
 * file's fate is first decided. Finished files are read back with ffprobe and FFmpeg, so the
 * checks rest on what another program finds in them and not on the writer's own word. The failure
 * cases look at the status, the text of OutputProblem and what is left on disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "WriterStatusPrinting.h"
#include "support/TestMedia.h"
#include "writers/EncodedAudioWriter.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// The extension names the output file and also selects the expected sample rate. make is a
// function so that each writer gets a format of its own.
struct NamedFormat {
  const char* extension;
  std::function<EncodedFormat()> make;
};

const NamedFormat kFormats[] = {
    {"ogg", [] { return OggVorbisFormat(VorbisRateControl{}); }},
    {"flac", [] { return FlacFormat(5); }},
    {"opus", [] { return OpusFormat(128); }},
    {"m4a", [] { return M4aFormat(192); }},
};

// Interleaved PCM of a 440 Hz tone (every channel alike) in the layout a media type describes.
std::vector<std::uint8_t> Tone(PcmEncoding encoding, int bits, int channels, int rate, int frames) {
  std::vector<std::uint8_t> bytes;
  const auto put = [&bytes](const void* value, int size) {
    const auto* begin = static_cast<const std::uint8_t*>(value);
    bytes.insert(bytes.end(), begin, begin + size);
  };
  for (int frame = 0; frame < frames; ++frame) {
    // Half of full scale, computed once per frame and repeated for every channel.
    const double value = 0.5 * std::sin(2 * M_PI * 440 * frame / rate);
    for (int channel = 0; channel < channels; ++channel) {
      if (encoding == PcmEncoding::Float && bits == 32) {
        const auto sample = static_cast<float>(value);
        put(&sample, 4);
      } else if (encoding == PcmEncoding::Float) {
        put(&value, 8);
      } else if (bits == 8) {
        // Unsigned 8-bit PCM has its silence at 128, so this tone swings between about 64 and 192.
        const auto sample = static_cast<std::uint8_t>(128 + std::lround(value * 127));
        put(&sample, 1);
      } else {
        // The top `bits` bits of a 32-bit sample, little-endian.
        const auto sample = static_cast<std::int32_t>(std::lround(value * 2147483647.0));
        // On a little-endian machine the top bytes come last: 16 bits skip two bytes and copy two,
        // 24 bits skip one and copy three, 32 bits copy all four.
        put(reinterpret_cast<const std::uint8_t*>(&sample) + (4 - bits / 8), bits / 8);
      }
    }
  }
  return bytes;
}

// Returns the bare values for the first audio stream; p=0 drops the section name that ffprobe
// would otherwise print in front of them.
std::string Probe(const std::string& path, const std::string& entries) {
  return test::RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", entries, "-of",
                           "csv=p=0", path})
      .output;
}

TEST(EncodedAudioWriter, TakesEveryPcmLayoutTheGraphDelivers) {
  struct Layout {
    PcmEncoding encoding;
    int bits;
    int channels;
    int rate;
  };
  const Layout layouts[] = {
      {PcmEncoding::UnsignedInt, 8, 1, 22050}, {PcmEncoding::SignedInt, 16, 2, 44100},
      {PcmEncoding::SignedInt, 24, 2, 48000},  {PcmEncoding::SignedInt, 32, 3, 44100},
      {PcmEncoding::Float, 32, 6, 48000},      {PcmEncoding::Float, 64, 1, 11025},
      {PcmEncoding::SignedInt, 16, 8, 37800},
  };
  test::TempDir dir;
  for (const auto& format : kFormats) {
    for (const auto& layout : layouts) {
      const std::string what = std::string(format.extension) + " from " + std::to_string(layout.bits) + "-bit " +
                               std::to_string(layout.channels) + " channels at " + std::to_string(layout.rate);
      const auto path = dir.File(std::string("out.") + format.extension);
      EncodedAudioWriter writer(format.make());
      writer.SetText(WriterParam::ParamOutputFileName, path);
      const auto type = MakePcmMediaType(layout.encoding, layout.bits, layout.channels, layout.rate, 0);
      ASSERT_EQ(writer.Open(type), WriterStatus::Ok) << what << ": " << writer.OutputProblem();
      // As many frames as the rate, which makes exactly one second.
      const auto pcm = Tone(layout.encoding, layout.bits, layout.channels, layout.rate, layout.rate);
      // Deliveries of odd sizes, as the graph makes them.
      for (std::size_t at = 0; at < pcm.size();) {
        // 4099 whole frames at a time, so no delivery splits a frame. At 22050 frames that is five
        // full deliveries and a last one of 1555.
        const std::size_t length = std::min<std::size_t>(pcm.size() - at, 4099 * (layout.bits / 8) * layout.channels);
        ASSERT_EQ(writer.Write(pcm.data() + at, static_cast<std::uint32_t>(length)), WriterStatus::Ok) << what;
        at += length;
      }
      ASSERT_EQ(writer.Close(), WriterStatus::Ok) << what << ": " << writer.OutputProblem();
      std::istringstream probe(Probe(path, "stream=channels,sample_rate"));
      int rate = 0;
      int channels = 0;
      char comma = 0;
      // ffprobe prints fields in its own order, not the order requested, so the rate comes before
      // the channel count, as in "44100,2".
      probe >> rate >> comma >> channels;
      EXPECT_EQ(channels, layout.channels) << what;
      // Opus decodes at 48000 whatever went in. AAC has no 37800 rate, so that layout is expected
      // at 44100; the other combinations keep their rate.
      const int expectedRate = std::string(format.extension) == "opus"                       ? 48000
                               : std::string(format.extension) == "m4a" && layout.rate == 37800 ? 44100
                                                                                                 : layout.rate;
      EXPECT_EQ(rate, expectedRate) << what;
      // One second of tone, loud enough to tell from silence.
      const auto decoded = test::DecodeWithFfmpeg(path);
      // The decoded audio is 16-bit, so a frame takes two bytes per channel. The tolerance of 2048
      // frames leaves room for padding a codec adds at the ends.
      const auto frames = static_cast<std::int64_t>(decoded.size()) / (2 * layout.channels);
      EXPECT_NEAR(static_cast<double>(frames), expectedRate, 2048) << what;
      std::int16_t loudest = 0;
      for (std::size_t i = 0; i + 1 < decoded.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, decoded.data() + i, 2);
        loudest = std::max<std::int16_t>(loudest, static_cast<std::int16_t>(std::abs(sample)));
      }
      // The tone peaks near 16384 in 16-bit samples, so 8000 leaves about half of that for coding
      // loss.
      EXPECT_GT(loudest, 8000) << what;
      // The next layout reuses this name and must not be checked against an old file.
      fs::remove(path);
    }
  }
}

TEST(EncodedAudioWriter, MoreThanEightChannelsAreRefusedBeforeAnyFileIsMade) {
  test::TempDir dir;
  for (const auto& format : kFormats) {
    EncodedAudioWriter writer(format.make());
    writer.SetText(WriterParam::ParamOutputFileName, dir.File(std::string("nine.") + format.extension));
    // Nine is one past the eight channels accepted in the layout test. The empty folder below
    // shows that the refusal came before a file was created.
    EXPECT_EQ(writer.Open(MakePcmMediaType(PcmEncoding::SignedInt, 16, 9, 48000, 0)), WriterStatus::FormatNotAccepted);
    EXPECT_NE(writer.OutputProblem().find("not 9"), std::string::npos) << writer.OutputProblem();
    EXPECT_TRUE(fs::is_empty(dir.path())) << format.extension;
  }
}

TEST(EncodedAudioWriter, AFullDiskFailsTheFileWithTheSystemsWords) {
  test::TempDir dir;
  for (const auto& format : kFormats) {
    const auto path = dir.File(std::string("full.") + format.extension);
    EncodedAudioWriter writer(format.make());
    writer.SetText(WriterParam::ParamOutputFileName, path);
    ASSERT_EQ(writer.Open(MakePcmMediaType(PcmEncoding::SignedInt, 16, 2, 44100, 0)), WriterStatus::Ok);
    // Noise, so that no encoder makes it small.
    std::vector<std::uint8_t> noise(44100 * 4);
    std::uint32_t seed = 1;
    // A linear congruential generator with a fixed seed, so every run gets the same bytes. Its top
    // byte is used because the low bits of such a generator repeat quickly.
    for (auto& byte : noise) byte = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    WriterStatus result = WriterStatus::Ok;
    {
      // Set after Open has succeeded, so the failure has to come from writing data. Close stays
      // inside the scope because output still buffered may only meet the limit there.
      test::FileSizeLimit full(32 * 1024);
      for (int second = 0; second < 30 && result == WriterStatus::Ok; ++second)
        result = writer.Write(noise.data(), static_cast<std::uint32_t>(noise.size()));
      const WriterStatus closed = writer.Close();
      // An error from Write is kept; the result of Close counts only when every Write passed.
      if (result == WriterStatus::Ok) result = closed;
    }
    EXPECT_NE(result, WriterStatus::Ok) << format.extension;
    EXPECT_NE(writer.OutputProblem().find("File too large"), std::string::npos)
        << format.extension << ": " << writer.OutputProblem();
  }
}

// Stopped before the first sample: FLAC keeps a file of no length whose stream reads back;
// an Ogg file of headers alone and an MP4 track without a sample can't be read back (an
// M4A file would show no stream at all), so none is kept.
TEST(EncodedAudioWriter, AStreamWithoutSamplesLeavesAReadableFileOrNone) {
  test::TempDir dir;
  for (const auto& format : kFormats) {
    const auto path = dir.File(std::string("empty.") + format.extension);
    EncodedAudioWriter writer(format.make());
    writer.SetText(WriterParam::ParamOutputFileName, path);
    ASSERT_EQ(writer.Open(MakePcmMediaType(PcmEncoding::SignedInt, 16, 2, 44100, 0)), WriterStatus::Ok);
    // No Write comes between Open and Close, and Close still has to report success, even for a
    // format that keeps no file.
    ASSERT_EQ(writer.Close(), WriterStatus::Ok) << format.extension << ": " << writer.OutputProblem();
    if (format.make().readableWithoutAudio) {
      const auto r = test::RunProcess(
          {"ffprobe", "-v", "error", "-show_entries", "format=nb_streams", "-of", "csv=p=0", path});
      EXPECT_EQ(r.exitCode, 0) << format.extension << ": " << r.errors;
      // Opening without an error isn't enough: the file must also show its one stream.
      EXPECT_EQ(r.output, "1\n") << format.extension;
    } else {
      EXPECT_FALSE(fs::exists(path)) << format.extension;
    }
  }
}

}  // namespace
}  // namespace quorvane
