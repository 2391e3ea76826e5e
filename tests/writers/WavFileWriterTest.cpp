/*
 * Drives WavFileWriter through its calls in order (output name, Open with a media type, Write,
 * Close) and checks the status of the calls and the bytes left on disk. The file is read back
 * after Close, when the sizes in its header must match the data. U32At and TagAt pick header
 * fields out by offset, and those after the format block shift with its length.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "WriterStatusPrinting.h"
#include "support/TestMedia.h"
#include "writers/WavFileWriter.h"

namespace quorvane {
namespace {

using test::ReadFileBytes;

// Little-endian; four bytes must exist from the offset on. The top byte is widened to unsigned
// first, because as an int a value of 0x80 or more shifted by 24 would reach the sign bit.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::string TagAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(&b[at]), 4);
}

// formatBytes is the expected length of the "fmt " chunk's body, from which the later offsets
// follow.
struct LayoutCase {
  const char* name;
  MediaType type;
  std::uint32_t dataBytes;
  std::uint32_t formatBytes;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class WavLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(WavLayoutTest, HeaderDescribesExactlyTheDataWritten) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto path = dir.File("out.wav");
  std::vector<std::uint8_t> pcm(c.dataBytes);
  // As 7 is odd, 256 successive bytes all differ, so data shifted by a few bytes does not match.
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::uint8_t>(i * 7 + 1);
  {
    WavFileWriter writer;
    writer.SetText(WriterParam::ParamOutputFileName, path);
    ASSERT_EQ(writer.Open(c.type), WriterStatus::Ok);
    // Two writes, the first of odd length, to show the data is appended in order.
    const std::uint32_t first = c.dataBytes / 2 | 1u;
    // With 1001 bytes, first is 500 | 1 = 501 and the second write gets 500. With 0 bytes, first
    // is 1 and both writes are skipped.
    if (c.dataBytes > 0) {
      ASSERT_EQ(writer.Write(pcm.data(), std::min(first, c.dataBytes)), WriterStatus::Ok);
    }
    if (first < c.dataBytes) {
      ASSERT_EQ(writer.Write(pcm.data() + first, c.dataBytes - first), WriterStatus::Ok);
    }
    ASSERT_EQ(writer.Close(), WriterStatus::Ok);
  }
  const auto bytes = ReadFileBytes(path);
  // The 28 is 12 bytes of RIFF header plus two chunk headers of 8: 46 bytes in total for an
  // 18-byte format, 68 for a 40-byte one.
  const std::uint32_t headerSize = c.formatBytes + 28;
  ASSERT_EQ(bytes.size(), headerSize + c.dataBytes) << "no pad byte, no other chunk";
  EXPECT_EQ(TagAt(bytes, 0), "RIFF");
  // The RIFF size leaves out the first 8 bytes: 4000 + 46 - 8 = 4038 for Stereo16.
  EXPECT_EQ(U32At(bytes, 4), c.dataBytes + headerSize - 8);
  EXPECT_EQ(TagAt(bytes, 8), "WAVE");
  EXPECT_EQ(TagAt(bytes, 12), "fmt ");
  EXPECT_EQ(U32At(bytes, 16), c.formatBytes);
  EXPECT_TRUE(std::equal(c.type.format.begin(), c.type.format.end(), bytes.begin() + 20));
  EXPECT_EQ(TagAt(bytes, 20 + c.formatBytes), "data");
  EXPECT_EQ(U32At(bytes, 24 + c.formatBytes), c.dataBytes);
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), bytes.begin() + headerSize));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WavLayoutTest,
    testing::Values(
        LayoutCase{"Stereo16", MakePcmMediaType(PcmEncoding::SignedInt, 16, 2, 44100, 3), 4000, 18},
        LayoutCase{"NoPcm", MakePcmMediaType(PcmEncoding::SignedInt, 16, 2, 44100, 3), 0, 18},
        LayoutCase{"OddLength8Bit", MakePcmMediaType(PcmEncoding::UnsignedInt, 8, 1, 22050, 4), 1001, 18},
        LayoutCase{"Extensible24Bit", MakePcmMediaType(PcmEncoding::SignedInt, 24, 2, 48000, 3), 600, 40},
        LayoutCase{"SixChannels", MakePcmMediaType(PcmEncoding::SignedInt, 16, 6, 48000, 0x3F), 1200, 40},
        LayoutCase{"Float", MakePcmMediaType(PcmEncoding::Float, 32, 2, 44100, 3), 800, 40}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WavFileWriter, RefusesTypesWithoutWaveFormatAndCreatesNoFile) {
  test::TempDir dir;
  const auto path = dir.File("out.wav");
  WavFileWriter writer;
  writer.SetText(WriterParam::ParamOutputFileName, path);
  // A type marked as video has no wave format to put in the header, so Open must refuse it.
  MediaType video;
  video.formatType = FormatType::VideoInfo;
  EXPECT_EQ(writer.Open(video), WriterStatus::FormatNotAccepted);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(WavFileWriter, UnwritableDestinationFailsOpenAndLeavesNothing) {
  test::TempDir dir;
  // The parent folder is not created, so Open itself has to report the failure, before a Write.
  const auto path = dir.File("missing-folder/out.wav");
  WavFileWriter writer;
  writer.SetText(WriterParam::ParamOutputFileName, path);
  EXPECT_EQ(writer.Open(MakePcmMediaType(PcmEncoding::SignedInt, 16, 2, 44100, 3)), WriterStatus::CreateFailed);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(WavFileWriter, TruncatesAnExistingFile) {
  test::TempDir dir;
  const auto path = dir.File("out.wav");
  test::WriteFileBytes(path, std::vector<std::uint8_t>(10000, 0xAB));
  WavFileWriter writer;
  writer.SetText(WriterParam::ParamOutputFileName, path);
  ASSERT_EQ(writer.Open(MakePcmMediaType(PcmEncoding::SignedInt, 16, 1, 8000, 4)), WriterStatus::Ok);
  const std::uint8_t pcm[4] = {1, 2, 3, 4};
  writer.Write(pcm, 4);
  ASSERT_EQ(writer.Close(), WriterStatus::Ok);
  // Overwriting in place without truncating would leave the size at 10000 rather than 50.
  EXPECT_EQ(std::filesystem::file_size(path), 46u + 4u);
}

TEST(WavFileWriter, StopsAtTheSizeLimitWithAnHonestHeaderAndFails) {
  test::TempDir dir;
  const auto path = dir.File("out.wav");
  // A RIFF size limit of 38 + 10 leaves room for 10 data bytes: 2 whole stereo 16-bit frames.
  WavFileWriter writer(38 + 10);
  writer.SetText(WriterParam::ParamOutputFileName, path);
  ASSERT_EQ(writer.Open(MakePcmMediaType(PcmEncoding::SignedInt, 16, 2, 44100, 3)), WriterStatus::Ok);
  const std::vector<std::uint8_t> pcm(12, 5);
  EXPECT_EQ(writer.Write(pcm.data(), 6), WriterStatus::Ok);
  // With 6 bytes already in, 6 more pass the 10 that fit. The part that completes the second frame
  // is still kept, which makes 8 bytes, and the next Write and Close report the failure too.
  EXPECT_EQ(writer.Write(pcm.data(), 6), WriterStatus::WriteFailed);
  EXPECT_EQ(writer.Write(pcm.data(), 4), WriterStatus::WriteFailed);
  EXPECT_EQ(writer.Close(), WriterStatus::WriteFailed);
  const auto bytes = ReadFileBytes(path);
  EXPECT_EQ(U32At(bytes, 42), 8u);
  EXPECT_EQ(bytes.size(), 46u + 8u);
  EXPECT_EQ(test::ReadAudioFacts(path).samples, 2);
}

// Silence is skipped rather than written; wherever it falls, the file still holds all of it.
TEST(WavFileWriter, SilenceAnywhereIsPartOfTheFile) {
  const std::vector<std::uint8_t> sound(4000, 9);
  const std::vector<std::uint8_t> silence(6000, 0);
  const std::vector<std::vector<const std::vector<std::uint8_t>*>> orders{
      {&silence}, {&sound, &silence}, {&silence, &sound}, {&sound, &silence, &sound, &silence}};
  for (const auto& order : orders) {
    test::TempDir dir;
    const auto path = dir.File("out.wav");
    std::vector<std::uint8_t> expected;
    {
      WavFileWriter writer;
      writer.SetText(WriterParam::ParamOutputFileName, path);
      ASSERT_EQ(writer.Open(MakePcmMediaType(PcmEncoding::SignedInt, 16, 2, 44100, 3)), WriterStatus::Ok);
      for (const auto* part : order) {
        ASSERT_EQ(writer.Write(part->data(), static_cast<std::uint32_t>(part->size())), WriterStatus::Ok);
        expected.insert(expected.end(), part->begin(), part->end());
      }
      ASSERT_EQ(writer.Close(), WriterStatus::Ok);
    }
    // Skipped silence at the end would leave the file short unless it is extended to its full
    // length; sound followed by silence must give 46 + 4000 + 6000 = 10046 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 46 + expected.size()) << order.size();
    EXPECT_EQ(test::WavDataBytes(path), expected) << order.size();
  }
}

TEST(WavFileWriter, KeepsTheOutputFileNameParameter) {
  WavFileWriter writer;
  // Open is not called, so the path need not exist. Setting a text the writer does not keep is no
  // error, and it reads back empty.
  writer.SetText(WriterParam::ParamOutputFileName, "/x/y.wav");
  writer.SetText(0x10002, "ignored");
  EXPECT_EQ(writer.GetText(WriterParam::ParamOutputFileName), "/x/y.wav");
  EXPECT_EQ(writer.GetText(0x10002), "");
  EXPECT_EQ(writer.GetNumber(0x20001), 0);
}

}  // namespace
}  // namespace quorvane
