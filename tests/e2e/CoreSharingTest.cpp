#include <gtest/gtest.h>

#include <filesystem>

#include "CommandLineTest.h"
#include "batch/CoreShare.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class CoreSharing : public test::CommandLineTest {
 protected:
  // Converts two copies of a 20-second source to MP3 into `folder`, on the cores `cpus`
  // (taskset's list), `jobs` files at a time; returns the first file's output.
  std::vector<std::uint8_t> ConvertOn(const std::string& cpus, const std::string& jobs, const std::string& folder) {
    const std::string out = Folder(folder);
    for (const char* name : {"a.flac", "b.flac"}) {
      if (!fs::exists(dir.File(name))) fs::copy_file(test::MediaPath("music.flac"), dir.File(name));
    }
    auto command = Command({"-f", "mp3", "--bitrate", "128", "-j", jobs, "-o", out, dir.File("a.flac"),
                            dir.File("b.flac")});
    command.insert(command.begin(), {"taskset", "-c", cpus});
    const auto r = test::RunProcess(command);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    return test::ReadFileBytes(out + "/a.mp3");
  }
};

// One core, or as many jobs as cores: every file is encoded serially. Fewer jobs than cores:
// each file's encoding takes the cores left over, and decodes to the same length.
TEST_F(CoreSharing, JobsAndEncoderInstancesShareTheCores) {
  if (AvailableCores() < 2) GTEST_SKIP() << "needs two cores";
  const auto oneCore = ConvertOn("0", "1", "one_core");
  const auto jobPerCore = ConvertOn("0,1", "2", "job_per_core");
  const auto oneJob = ConvertOn("0,1", "1", "one_job");
  ASSERT_FALSE(oneCore.empty());
  EXPECT_EQ(jobPerCore, oneCore) << "one encoder instance per job";
  EXPECT_NE(oneJob, oneCore) << "one job encodes on both cores";
  EXPECT_EQ(test::DecodeWithFfmpeg(dir.File("one_job/a.mp3")).size(),
            test::DecodeWithFfmpeg(dir.File("one_core/a.mp3")).size());
}

}  // namespace
}  // namespace quorvane
