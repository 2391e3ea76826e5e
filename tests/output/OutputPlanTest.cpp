#include "output/OutputPlan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "output/OutputNames.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

TEST(OutputPlan, TwoNamesOfOneFileNeverGetTheSameOutput) {
  test::TempDir dir;
  fs::create_directories(dir.File("d/sub"));
  fs::create_symlink(dir.File("d"), dir.File("link"));
  int asked = 0;
  OutputPlan plan([&asked](const std::string&) {
    ++asked;
    return ExistingChoice::Overwrite;
  });
  EXPECT_EQ(plan.Claim(dir.File("d/x.mp3"))->path, dir.File("d/x.mp3"));
  for (const std::string& alias : {dir.File("d/./x.mp3"), dir.File("d/sub/../x.mp3"), dir.File("link/x.mp3")}) {
    const auto claimed = plan.Claim(alias);
    ASSERT_TRUE(claimed) << alias;
    EXPECT_NE(OutputIdentity(claimed->path), OutputIdentity(dir.File("d/x.mp3"))) << alias;
    EXPECT_FALSE(claimed->replaces) << alias;
  }
  EXPECT_EQ(asked, 0) << "a name the batch gave out is not a user's file to ask about";
}

TEST(OutputPlan, ExistingNamesGoThroughTheRule) {
  test::TempDir dir;
  std::ofstream(dir.File("file.wav")) << "x";
  fs::create_directories(dir.File("folder.wav"));
  const struct {
    const char* name;
    std::string path;
    ExistingChoice choice;
    std::optional<PlannedOutput> expected;
  } cases[] = {
      {"free", dir.File("new.wav"), ExistingChoice::Cancel, PlannedOutput{dir.File("new.wav"), false}},
      {"rename", dir.File("file.wav"), ExistingChoice::Rename, PlannedOutput{dir.File("file_001.wav"), false}},
      {"overwrite", dir.File("file.wav"), ExistingChoice::Overwrite, PlannedOutput{dir.File("file.wav"), true}},
      {"skip", dir.File("file.wav"), ExistingChoice::Skip, PlannedOutput{}},
      {"cancel", dir.File("file.wav"), ExistingChoice::Cancel, std::nullopt},
      {"a folder is never replaced", dir.File("folder.wav"), ExistingChoice::Overwrite,
       PlannedOutput{dir.File("folder_001.wav"), false}},
  };
  for (const auto& c : cases) {
    OutputPlan plan([&c](const std::string&) { return c.choice; });
    const auto claimed = plan.Claim(c.path);
    ASSERT_EQ(claimed.has_value(), c.expected.has_value()) << c.name;
    if (!claimed) continue;
    EXPECT_EQ(claimed->path, c.expected->path) << c.name;
    EXPECT_EQ(claimed->replaces, c.expected->replaces) << c.name;
  }
}

TEST(StreamOutputName, NumbersTheStreamBeforeTheExtension) {
  EXPECT_EQ(StreamOutputName("/a/song.mp3", 2), "/a/song(2).mp3");
  EXPECT_EQ(StreamOutputName("/a.b/song", 3), "/a.b/song(3)");
}

}  // namespace
}  // namespace quorvane
