/*
 * Checks how a batch's output names are handed out. A plan is built around a callback that decides
 * about existing files, may be told the batch's sources, and then turns a wished path into a
 * claim: no value means cancel, a default claim means skip, anything else carries the path and
 * whether a file is replaced. A plan remembers the names it gave out, so the table tests build a
 * fresh one for each case.
 */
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
  // Links d under a second name, so link/x.mp3 and d/x.mp3 are one file. No x.mp3 exists on disk,
  // so a clash can come only from the earlier claim.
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
    // Compared by identity, since two different strings may still name one file.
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
      {"free", dir.File("new.wav"), ExistingChoice::Cancel, PlannedOutput{dir.File("new.wav"), false, {}}},
      {"rename", dir.File("file.wav"), ExistingChoice::Rename, PlannedOutput{dir.File("file_001.wav"), false, {}}},
      {"overwrite", dir.File("file.wav"), ExistingChoice::Overwrite, PlannedOutput{dir.File("file.wav"), true, {}}},
      {"skip", dir.File("file.wav"), ExistingChoice::Skip, PlannedOutput{}},
      {"cancel", dir.File("file.wav"), ExistingChoice::Cancel, std::nullopt},
      {"a folder is never replaced", dir.File("folder.wav"), ExistingChoice::Overwrite,
       PlannedOutput{dir.File("folder_001.wav"), false, {}}},
  };
  // The "free" case answers Cancel: if the rule were asked about an unoccupied name, the claim
  // would have no value and the case would fail.
  for (const auto& c : cases) {
    OutputPlan plan([&c](const std::string&) { return c.choice; });
    const auto claimed = plan.Claim(c.path);
    ASSERT_EQ(claimed.has_value(), c.expected.has_value()) << c.name;
    if (!claimed) continue;
    EXPECT_EQ(claimed->path, c.expected->path) << c.name;
    EXPECT_EQ(claimed->replaces, c.expected->replaces) << c.name;
  }
}

TEST(OutputPlan, NoOutputReplacesAnotherSourceOfTheBatch) {
  test::TempDir dir;
  for (const char* name : {"x.wav", "x.mp3", "y.mp3"}) std::ofstream(dir.File(name)) << name;
  fs::create_symlink(dir.File("y.mp3"), dir.File("alias.mp3"));
  const struct {
    const char* name;
    std::string output;
    std::string from;
    std::string planned;
    bool replaces;
  } cases[] = {
      {"another source", dir.File("x.mp3"), dir.File("x.wav"), dir.File("x_001.mp3"), false},
      {"a source named by a link", dir.File("y.mp3"), dir.File("x.wav"), dir.File("y_001.mp3"), false},
      // Its own conversion replaces a source only once it is complete, which is safe.
      {"its own source", dir.File("x.mp3"), dir.File("x.mp3"), dir.File("x.mp3"), true},
      {"a file that is no source", dir.File("x.wav"), dir.File("x.mp3"), dir.File("x.wav"), true},
  };
  for (const auto& c : cases) {
    // The rule says Overwrite throughout, so x_001.mp3 in place of x.mp3 shows that protection of
    // sources outranks the answer.
    OutputPlan plan([](const std::string&) { return ExistingChoice::Overwrite; });
    std::vector<std::string> sources{dir.File("x.wav"), dir.File("x.mp3"), dir.File("alias.mp3")};
    // x.wav has to leave the list here, or it would be protected as another source.
    if (std::string(c.name) == "a file that is no source") sources = {dir.File("x.mp3")};
    plan.ProtectSources(sources);
    const auto claimed = plan.Claim(c.output, c.from);
    ASSERT_TRUE(claimed) << c.name;
    EXPECT_EQ(claimed->path, c.planned) << c.name;
    EXPECT_EQ(claimed->replaces, c.replaces) << c.name;
    // A note goes with a renamed output and is absent when the file is replaced.
    EXPECT_EQ(claimed->note.empty(), c.replaces) << c.name << ": " << claimed->note;
  }
}

TEST(StreamOutputName, NumbersTheStreamBeforeTheExtension) {
  EXPECT_EQ(StreamOutputName("/a/song.mp3", 2), "/a/song(2).mp3");
  // The dot in the folder a.b starts no extension, so the number goes at the end.
  EXPECT_EQ(StreamOutputName("/a.b/song", 3), "/a.b/song(3)");
}

}  // namespace
}  // namespace quorvane
