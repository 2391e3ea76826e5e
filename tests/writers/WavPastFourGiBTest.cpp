/*
 * Writes WAV files just below and above 4 GiB and checks the header that results: plain RIFF, RF64
 * with 64-bit sizes, or RIFF cut off at the limit. Each case gives the size the writer is told to
 * expect, set before Open, and the amount really written. The header is then compared with the
 * file's real size, and ffprobe and ffmpeg read the file independently.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>

#include "WriterStatusPrinting.h"
#include "support/TestMedia.h"
#include "writers/WavFileWriter.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kFourGiB = std::uint64_t{1} << 32;
constexpr std::uint32_t kFrameBytes = 4;  // stereo 16-bit
// 82 bytes: RIFF header, the room for ds64, "fmt " with its 18 bytes, the data chunk's header.
constexpr std::uint64_t kHeaderWithRoom = 12 + 36 + 8 + 18 + 8;
constexpr std::uint64_t kPlainHeader = 12 + 8 + 18 + 8;

// Goes from the highest byte down, so 1C 00 00 00 gives 28. A count of 8 fills the result, and the
// bytes must exist.
std::uint64_t LittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}
std::string TagAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(&bytes[at]), 4);
}
// Reads just the start, as the file is too large to load whole. Bytes past the end of a short file
// stay zero.
std::vector<std::uint8_t> FirstBytes(const std::string& path, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  return bytes;
}

// A second of a tone that no frame of silence looks like, so the end of the data is found.
std::vector<std::uint8_t> ToneTail() {
  std::vector<std::uint8_t> tail(44100 * kFrameBytes);
  for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return tail;
}

// Expecting -1 or ten hours of data leaves 36 bytes of room before "fmt ", so firstChunk is JUNK
// or ds64. Expecting 1,000,000 bytes leaves none, and "fmt " comes first.
struct LargeCase {
  const char* name;
  std::int64_t expectedDataBytes;  // what the writer is told to expect
  std::uint64_t dataBytes;          // what it is given
  bool fits;                        // whether all of it fits the file
  const char* riffId;
  const char* firstChunk;
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

// Silence followed by a tone, written around the 4 GiB a RIFF size field counts. The silence
// becomes holes in the file, so the file system needs no room for it.
class WavPastFourGiB : public testing::TestWithParam<LargeCase> {};

TEST_P(WavPastFourGiB, SizesAreRightOnBothSidesOfTheLimit) {
  const auto& c = GetParam();
  test::TempDir dir;
  struct statvfs space {};
  if (statvfs(dir.path().c_str(), &space) == 0 && space.f_bavail * space.f_frsize < kFourGiB + (kFourGiB >> 3))
    GTEST_SKIP() << "less than 4.5 GiB free in " << dir.path() << ", which a file system without holes would need";
  const auto path = dir.File("long.wav");
  const auto tail = ToneTail();
  {
    WavFileWriter writer;
    writer.SetText(WriterParam::ParamOutputFileName, path);
    writer.SetNumber(WriterParam::ParamExpectedDataBytes, c.expectedDataBytes);
    ASSERT_EQ(writer.Open(MakePcmMediaType(PcmEncoding::SignedInt, 16, 2, 44100, 3)), WriterStatus::Ok);
    const std::vector<std::uint8_t> silence(16 << 20, 0);
    WriterStatus written = WriterStatus::Ok;
    // Blocks of 16 MiB keep memory small and count within 32 bits; the last one takes what is
    // left, and a failed write ends the loop.
    for (std::uint64_t left = c.dataBytes - tail.size(); left > 0 && !Failed(written);) {
      const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, silence.size()));
      written = writer.Write(silence.data(), count);
      left -= count;
    }
    if (!Failed(written)) written = writer.Write(tail.data(), static_cast<std::uint32_t>(tail.size()));
    const WriterStatus closed = writer.Close();
    if (c.fits) {
      ASSERT_EQ(written, WriterStatus::Ok);
      ASSERT_EQ(closed, WriterStatus::Ok) << writer.OutputProblem();
    } else {
      EXPECT_EQ(closed, WriterStatus::WriteFailed);
      EXPECT_NE(writer.OutputProblem(), "");
    }
  }
  const std::uint64_t fileSize = fs::file_size(path);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // st_blocks counts units of 512 bytes. The bound is 256 MiB, while the tone needs about 172 KiB.
  EXPECT_LT(static_cast<std::uint64_t>(info.st_blocks) * 512, kFourGiB / 16) << "the silence took room on disk";

  const auto header = FirstBytes(path, kHeaderWithRoom);
  EXPECT_EQ(TagAt(header, 0), c.riffId);
  EXPECT_EQ(TagAt(header, 8), "WAVE");
  EXPECT_EQ(TagAt(header, 12), c.firstChunk);
  const bool rf64 = std::string(c.riffId) == "RF64";
  const std::uint64_t headerSize = std::string(c.firstChunk) == "fmt " ? kPlainHeader : kHeaderWithRoom;
  // Taken from the file rather than from the case, so that the checks below also hold for a file
  // cut off at the limit.
  const std::uint64_t dataBytes = fileSize - headerSize;
  if (c.fits) {
    EXPECT_EQ(dataBytes, c.dataBytes);
  }
  EXPECT_EQ(dataBytes % kFrameBytes, 0u);
  if (rf64) {
    // In RF64 the 32-bit fields hold 0xFFFFFFFF and the ds64 chunk at byte 12 carries the real
    // sizes: its 28-byte body starts at 20 with three 64-bit values, followed by a 4-byte table
    // length.
    EXPECT_EQ(LittleEndian(header, 4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(LittleEndian(header, 16, 4), 28u) << "ds64 size";
    EXPECT_EQ(LittleEndian(header, 20, 8), fileSize - 8) << "RIFF size";
    EXPECT_EQ(LittleEndian(header, 28, 8), dataBytes) << "data size";
    EXPECT_EQ(LittleEndian(header, 36, 8), dataBytes / kFrameBytes) << "sample count";
    EXPECT_EQ(LittleEndian(header, headerSize - 4, 4), 0xFFFFFFFFu) << "data chunk size";
  } else {
    EXPECT_EQ(LittleEndian(header, 4, 4), fileSize - 8) << "RIFF size";
    EXPECT_EQ(LittleEndian(header, headerSize - 4, 4), dataBytes) << "data chunk size";
  }
  EXPECT_EQ(TagAt(header, static_cast<std::size_t>(headerSize - 8)), "data");

  // An independent reader finds every sample, and the tone where the data ends.
  const auto probed = test::RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                        "stream=duration_ts", "-of", "default=nw=1:nk=1", path});
  ASSERT_EQ(probed.exitCode, 0) << probed.errors;
  EXPECT_EQ(probed.output, std::to_string(dataBytes / kFrameBytes) + "\n");
  // The silence alone passes the limit in this case, so the file holds no tone to compare.
  if (!c.fits) return;
  const auto decodedTail = test::RunProcess(
      {"ffmpeg", "-nostdin", "-v", "error", "-sseof", "-0.5", "-i", path, "-f", "s16le", "-c:a", "pcm_s16le", "-"});
  ASSERT_EQ(decodedTail.exitCode, 0) << decodedTail.errors;
  const std::string& pcm = decodedTail.output;
  // Half a second is about 88,200 bytes. The lower bound keeps the comparison from passing on
  // almost nothing, the upper one keeps its start inside tail.
  ASSERT_GT(pcm.size(), 10'000u);
  ASSERT_LE(pcm.size(), tail.size());
  // Matching up to the end allows for a seek that lands a little off. The cast is needed because
  // char may be signed, and 0xFF would then compare as -1.
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), tail.end() - static_cast<std::ptrdiff_t>(pcm.size()),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
}

// The largest data a RIFF size field still counts with the room kept: 0xFFFFFFFF - 74, in whole frames.
constexpr std::uint64_t kLargestPlainData = (0xFFFFFFFFu - (kHeaderWithRoom - 8)) / kFrameBytes * kFrameBytes;

// With 4,294,967,220 data bytes the RIFF size is 74 more, 4,294,967,294, and fits in 32 bits;
// another frame makes it 4,294,967,298, which needs RF64. Ten hours come to 6,350,400,000 bytes,
// hence the 64-bit factor.
INSTANTIATE_TEST_SUITE_P(
    Sizes, WavPastFourGiB,
    testing::Values(
        LargeCase{"LargestThatStaysRiff", -1, kLargestPlainData, true, "RIFF", "JUNK"},
        LargeCase{"OneFrameMoreBecomesRf64", -1, kLargestPlainData + kFrameBytes, true, "RF64", "ds64"},
        LargeCase{"TenHoursAsExpectedBecomesRf64", 10 * 3600 * 44100 * std::int64_t{kFrameBytes},
                  kFourGiB + (kFourGiB >> 4), true, "RF64", "ds64"},
        LargeCase{"WithoutRoomStopsAtTheLimitAndSaysWhy", 1'000'000, kFourGiB + (1 << 20), false, "RIFF", "fmt "}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quorvane
