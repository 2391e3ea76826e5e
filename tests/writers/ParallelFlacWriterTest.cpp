#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "WriterStatusPrinting.h"
#include "support/TestMedia.h"
#include "media/PcmShape.h"
#include "writers/EncodedAudioWriter.h"
#include "writers/ParallelFlacWriter.h"

namespace quorvane {
namespace {

using test::ReadFileBytes;

// Noise over a tone, different in every channel, so that every frame has work in it and
// channel decorrelation has something to find. `bits`: 16 or 24, little-endian; 32: float.
std::vector<std::uint8_t> Music(std::size_t frames, int channels, int rate, int bits) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(frames * static_cast<std::size_t>(channels * bits / 8));
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0.0, 0.02);
  for (std::size_t i = 0; i < frames; ++i) {
    const double tone = 0.4 * std::sin(2 * M_PI * 441.0 * static_cast<double>(i) / rate);
    for (int c = 0; c < channels; ++c) {
      const double value = std::clamp(tone * (1.0 - 0.1 * c) + noise(random), -0.99, 0.99);
      if (bits == 32) {
        const auto sample = static_cast<float>(value);
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&sample);
        bytes.insert(bytes.end(), raw, raw + 4);
      } else {
        const auto sample = static_cast<std::int32_t>(value * ((1 << (bits - 1)) - 1));
        for (int b = 0; b < bits / 8; ++b) bytes.push_back(static_cast<std::uint8_t>(sample >> (8 * b)));
      }
    }
  }
  return bytes;
}

MediaType PcmType(int bits, int channels, int rate) {
  return MakePcmMediaType(bits == 32 ? PcmEncoding::Float : PcmEncoding::SignedInt, bits, channels, rate, 0);
}

// instances 0: the serial writer. Feeds the PCM in pieces of an odd number of sample frames,
// as the graph delivers them, so segments fill across Write calls.
WriterStatus EncodeFlac(unsigned instances, const std::string& path, const MediaType& type,
                        const std::vector<std::uint8_t>& pcm) {
  std::unique_ptr<AudioFileWriter> writer;
  if (instances == 0) {
    writer = std::make_unique<EncodedAudioWriter>(FlacFormat(5));
  } else {
    writer = std::make_unique<ParallelFlacWriter>(FlacFormat(5), instances);
  }
  writer->SetText(WriterParam::ParamOutputFileName, path);
  WriterStatus result = writer->Open(type);
  if (Failed(result)) return result;
  const std::size_t pieceBytes = 4099 * static_cast<std::size_t>(ReadPcmShape(type)->bytesPerFrame);
  for (std::size_t at = 0; at < pcm.size() && !Failed(result);) {
    const std::size_t piece = std::min(pcm.size() - at, pieceBytes);
    result = writer->Write(pcm.data() + at, static_cast<std::uint32_t>(piece));
    at += piece;
  }
  const WriterStatus closed = writer->Close();
  return Failed(result) ? result : closed;
}

class ParallelFlacWriterTest : public testing::Test {
 protected:
  std::string Out(const std::string& name) const { return dir_.File(name); }

  test::TempDir dir_;
  test::ScopedEnvironment stateHome_{"XDG_STATE_HOME", dir_.File("state")};
};

struct StreamCase {
  const char* name;
  int rate;
  int channels;
  int bits;  // 32: float
  std::size_t frames;
  unsigned instances;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class ParallelFlacStreamTest : public ParallelFlacWriterTest, public testing::WithParamInterface<StreamCase> {};

// The segments' frames, renumbered and put together, make the very file one encoder makes:
// same frames, same STREAMINFO (largest frame, length, checksum). The flac tool checks every
// frame's checksums and the samples' MD5, and the samples decode back to the source's.
TEST_P(ParallelFlacStreamTest, WritesTheSerialFileByteForByte) {
  const StreamCase& c = GetParam();
  const auto pcm = Music(c.frames, c.channels, c.rate, c.bits);
  const auto type = PcmType(c.bits, c.channels, c.rate);
  ASSERT_EQ(EncodeFlac(0, Out("serial.flac"), type, pcm), WriterStatus::Ok);
  ASSERT_EQ(EncodeFlac(c.instances, Out("parallel.flac"), type, pcm), WriterStatus::Ok);
  const auto parallel = ReadFileBytes(Out("parallel.flac"));
  EXPECT_TRUE(parallel == ReadFileBytes(Out("serial.flac"))) << "the files differ";


  const auto tested = test::RunProcess({"flac", "-t", "-s", Out("parallel.flac")});
  EXPECT_EQ(tested.exitCode, 0) << tested.errors;
  if (c.bits == 32) return;  // float samples are rounded to 24 bits
  const auto decoded = test::RunProcess({"flac", "-d", "-s", "-c", "--force-raw-format", "--endian=little",
                                         "--sign=signed", Out("parallel.flac")});
  ASSERT_EQ(decoded.exitCode, 0) << decoded.errors;
  EXPECT_TRUE(std::vector<std::uint8_t>(decoded.output.begin(), decoded.output.end()) == pcm)
      << "decoded " << decoded.output.size() << " bytes of " << pcm.size();
}

// 44.1 kHz stereo has segments of 76 blocks of 4608 samples: its second segment's frames
// are numbered from 76 and its third from 152, past the one-byte frame numbers.
INSTANTIATE_TEST_SUITE_P(
    Streams, ParallelFlacStreamTest,
    testing::Values(StreamCase{"OneSample", 44100, 2, 16, 1, 2},
                    StreamCase{"LessThanABlock", 44100, 2, 16, 4607, 2},
                    StreamCase{"ThreeSegmentsAndAnOddTail", 44100, 2, 16, 3 * 76 * 4608 + 1001, 2},
                    StreamCase{"ExactlyTwoSegments", 44100, 2, 16, 2 * 76 * 4608, 3},
                    StreamCase{"Mono8kHz", 8000, 1, 16, 8000 * 25 + 7, 2},
                    StreamCase{"TwentyFourBit96kHz", 96000, 2, 24, 96000 * 20 + 333, 2},
                    StreamCase{"EightChannels192kHz24Bit", 192000, 8, 24, 192000 * 3 + 5, 4},
                    StreamCase{"SixChannels48kHzFloat", 48000, 6, 32, 48000 * 10 + 17, 2},
                    StreamCase{"OneInstance", 22050, 3, 16, 22050 * 20 + 1, 1}),
    [](const testing::TestParamInfo<StreamCase>& param) { return std::string(param.param.name); });

// A stream without a sample is a FLAC file without a frame, as the serial writer makes it.
TEST_F(ParallelFlacWriterTest, AStreamWithoutSamplesIsAFileWithoutFrames) {
  ASSERT_EQ(EncodeFlac(0, Out("serial.flac"), PcmType(16, 2, 44100), {}), WriterStatus::Ok);
  ASSERT_EQ(EncodeFlac(2, Out("parallel.flac"), PcmType(16, 2, 44100), {}), WriterStatus::Ok);
  EXPECT_TRUE(ReadFileBytes(Out("parallel.flac")) == ReadFileBytes(Out("serial.flac")));

}

TEST_F(ParallelFlacWriterTest, MoreThanEightChannelsAreRefusedBeforeAnyFileIsMade) {
  ParallelFlacWriter writer(FlacFormat(5), 2);
  writer.SetText(WriterParam::ParamOutputFileName, Out("nine.flac"));
  EXPECT_EQ(writer.Open(PcmType(16, 9, 48000)), WriterStatus::FormatNotAccepted);
  EXPECT_NE(writer.OutputProblem().find("not 9"), std::string::npos) << writer.OutputProblem();
  EXPECT_FALSE(std::filesystem::exists(Out("nine.flac")));
}

// A full disk fails the segment being written and every later call, with the system's words.
TEST_F(ParallelFlacWriterTest, AFullDiskFailsEveryLaterWriteAndClose) {
  const auto pcm = Music(44100 * 60, 2, 44100, 16);
  ParallelFlacWriter writer(FlacFormat(5), 2);
  writer.SetText(WriterParam::ParamOutputFileName, Out("full.flac"));
  const test::FileSizeLimit limit(256 * 1024);
  ASSERT_EQ(writer.Open(PcmType(16, 2, 44100)), WriterStatus::Ok);
  constexpr std::uint32_t kPiece = 16384;
  std::size_t at = 0;
  WriterStatus result = WriterStatus::Ok;
  for (; at + kPiece <= pcm.size() && result == WriterStatus::Ok; at += kPiece)
    result = writer.Write(pcm.data() + at, kPiece);
  ASSERT_EQ(result, WriterStatus::WriteFailed) << "a minute of noise passes the limit";
  EXPECT_EQ(writer.Write(pcm.data() + at, kPiece), WriterStatus::WriteFailed);
  EXPECT_EQ(writer.Close(), WriterStatus::WriteFailed);
  EXPECT_NE(writer.OutputProblem().find("File too large"), std::string::npos) << writer.OutputProblem();
}

// Destroyed without Close (a converter torn down mid-stream): the instances stop.
TEST_F(ParallelFlacWriterTest, DestroyedMidStreamStopsItsInstances) {
  const auto pcm = Music(44100 * 30, 2, 44100, 16);
  auto writer = std::make_unique<ParallelFlacWriter>(FlacFormat(5), 4);
  writer->SetText(WriterParam::ParamOutputFileName, Out("abandoned.flac"));
  ASSERT_EQ(writer->Open(PcmType(16, 2, 44100)), WriterStatus::Ok);
  ASSERT_EQ(writer->Write(pcm.data(), static_cast<std::uint32_t>(pcm.size())), WriterStatus::Ok);
  writer.reset();
}

}  // namespace
}  // namespace quorvane
