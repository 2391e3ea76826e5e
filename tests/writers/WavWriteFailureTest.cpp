#include <gtest/gtest.h>

#include <filesystem>

#include "WriterStatusPrinting.h"
#include "support/OutputChecks.h"
#include "support/TestMedia.h"
#include "writers/WavFileWriter.h"

namespace quorvane {
namespace {

// A disk that fills up mid-buffer: the stream writes part of its buffer and fails. Whatever
// part reached the disk, the file ends where its data chunk says, in whole frames.
TEST(WavFileWriter, AWriteCutShortByAFullDiskLeavesAnHonestFile) {
  for (std::uint64_t limit : {std::uint64_t{46}, std::uint64_t{100'000}, std::uint64_t{100'001},
                              std::uint64_t{262'190}, std::uint64_t{300'003}}) {
    test::TempDir dir;
    const auto path = dir.File("out.wav");
    WavFileWriter writer;
    writer.SetText(WriterParam::ParamOutputFileName, path);
    ASSERT_EQ(writer.Open(MakePcmMediaType(PcmEncoding::SignedInt, 16, 2, 44100, 3)), WriterStatus::Ok);
    const std::vector<std::uint8_t> pcm(4096, 7);
    {
      test::FileSizeLimit full(limit);
      for (int i = 0; i < 200 && writer.Write(pcm.data(), static_cast<std::uint32_t>(pcm.size())) == WriterStatus::Ok;
           ++i) {
      }
      EXPECT_EQ(writer.Close(), WriterStatus::WriteFailed) << limit;
    }
    std::string why;
    EXPECT_TRUE(test::WavHeaderIsHonest(path, &why)) << limit << ": " << why;
    EXPECT_EQ((std::filesystem::file_size(path) - 46) % 4, 0u) << limit;
  }
}

}  // namespace
}  // namespace quorvane
