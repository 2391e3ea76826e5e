/*
 * These tests drive an output file through its life on a real temporary folder: Create opens a
 * hidden temporary, the test writes through its descriptor, and Publish gives the data its final
 * name. Several check the folder listing as well as the content, so a stray temporary fails them.
 * The outside world is played by the test itself, which adds files, links, locks or removals
 * between those steps. The last test moves on to OutputPlan, which clears temporaries that no
 * writer holds locked.
 */
#include "output/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "output/OutputPlan.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so a missing output fails a comparison
// with "new" instead of throwing.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Returns void because ASSERT_EQ needs it; a failed write ends this helper only, and the calling
// test goes on.
void Write(const OutputFile& file, const std::string& text) {
  ASSERT_EQ(write(file.Descriptor(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// Hidden names are listed too, which is how temporaries get noticed. Directory order is
// unspecified, hence the sort before lists are compared.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<OutputFile> Create(const std::string& path, OutputFile::Existing existing) {
  OutputStatus status;
  auto file = OutputFile::Create(path, existing, status);
  EXPECT_TRUE(file) << status.reason;
  return file;
}

TEST(OutputFile, IsHiddenUntilPublishedAndThenHasItsName) {
  test::TempDir dir;
  const auto file = Create(dir.File("a.mp3"), OutputFile::Existing::Keep);
  Write(*file, "new");
  // The single entry shows that the temporary lies in the destination folder itself and that the
  // final name is not there yet.
  const auto names = NamesIn(dir.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(IsOutputTemporaryName(names.front())) << names.front();
  EXPECT_LE(names.front().size(), 40u) << "short, so that any final name fits";
  EXPECT_EQ(ReadText(file->DescriptorPath()), "new");
  ASSERT_TRUE(file->Publish().Ok());
  EXPECT_TRUE(file->Published());
  EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"a.mp3"});
  EXPECT_EQ(ReadText(dir.File("a.mp3")), "new");
}

TEST(OutputFile, NeverReplacesWithoutLeaveAndNeverWritesThroughALink) {
  test::TempDir dir;
  WriteText(dir.File("target.txt"), "target");
  const struct {
    const char* name;
    // Runs after Create, when a.wav was still free, so the clash can be met only at Publish. With
    // Keep the output moves on to a_001.wav; with Replace it takes a.wav.
    std::function<void()> appearMeanwhile;
    OutputFile::Existing existing;
    std::string publishedAs;
  } cases[] = {
      {"a file appeared", [&] { WriteText(dir.File("a.wav"), "other"); }, OutputFile::Existing::Keep, "a_001.wav"},
      {"a link appeared", [&] { fs::create_symlink(dir.File("target.txt"), dir.File("a.wav")); },
       OutputFile::Existing::Keep, "a_001.wav"},
      {"a link is replaced", [&] { fs::create_symlink(dir.File("target.txt"), dir.File("a.wav")); },
       OutputFile::Existing::Replace, "a.wav"},
  };
  for (const auto& c : cases) {
    // Removing a symlink removes the link and leaves target.txt alone; a name that doesn't exist
    // is no error.
    fs::remove(dir.File("a.wav"));
    fs::remove(dir.File("a_001.wav"));
    const auto file = Create(dir.File("a.wav"), c.existing);
    Write(*file, "new");
    c.appearMeanwhile();
    ASSERT_TRUE(file->Publish().Ok()) << c.name;
    EXPECT_EQ(file->FinalPath(), dir.File(c.publishedAs)) << c.name;
    EXPECT_EQ(ReadText(dir.File(c.publishedAs)), "new") << c.name;
    // Had the output been written through the link, the target would now read "new".
    EXPECT_EQ(ReadText(dir.File("target.txt")), "target") << c.name;
  }
}

TEST(OutputFile, AReplacedFileKeepsItsPermissions) {
  test::TempDir dir;
  WriteText(dir.File("a.wav"), "old");
  // Mode 0640 differs from the 0644 that a common 022 umask gives a new file, so a kept mode can
  // be told from a default one.
  fs::permissions(dir.File("a.wav"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const auto file = Create(dir.File("a.wav"), OutputFile::Existing::Replace);
  Write(*file, "new");
  ASSERT_TRUE(file->Publish().Ok());
  EXPECT_EQ(ReadText(dir.File("a.wav")), "new");
  EXPECT_EQ(fs::status(dir.File("a.wav")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(OutputFile, LeavesNothingWhenDiscardedDestroyedOrEmpty) {
  test::TempDir dir;
  const struct {
    const char* name;
    // Takes the pointer by reference so that reset() drops the only owner and runs the destructor.
    std::function<void(std::shared_ptr<OutputFile>&)> end;
  } cases[] = {
      {"discarded", [](std::shared_ptr<OutputFile>& file) { file->Discard(); }},
      {"destroyed unpublished", [](std::shared_ptr<OutputFile>& file) { file.reset(); }},
      {"published empty", [](std::shared_ptr<OutputFile>& file) {
         Write(*file, "");
         ASSERT_TRUE(file->Publish().Ok());
         // Publishing an empty output succeeds but yields no file: the status is Ok while
         // Published() stays false.
         EXPECT_FALSE(file->Published());
       }},
  };
  for (const auto& c : cases) {
    auto file = Create(dir.File("a.wav"), OutputFile::Existing::Keep);
    if (std::string(c.name) != "published empty") Write(*file, "data");
    c.end(file);
    // Checked while the discarded file object is still alive, so Discard itself must have removed
    // the temporary.
    EXPECT_TRUE(NamesIn(dir.path()).empty()) << c.name;
  }
}

TEST(OutputFile, FailuresNameTheirCauseInTheSystemsWords) {
  test::TempDir dir;
  const struct {
    const char* name;
    std::string path;
    std::string words;
  } cases[] = {
      {"missing folder", dir.File("missing/a.wav"), "No such file or directory"},
      {"name too long", dir.File(std::string(256, 'n') + ".wav"), "File name too long"},
      {"a file as folder", dir.File("file/a.wav"), "Not a directory"},
  };
  // Must exist before the loop: as a plain file in the place of a folder it makes "file/a.wav"
  // fail with "Not a directory" rather than as missing.
  WriteText(dir.File("file"), "x");
  for (const auto& c : cases) {
    OutputStatus status;
    EXPECT_FALSE(OutputFile::Create(c.path, OutputFile::Existing::Keep, status)) << c.name;
    EXPECT_NE(status.reason.find(c.words), std::string::npos) << c.name << ": " << status.reason;
  }
  // A folder removed while the output was written.
  const std::string folder = dir.File("gone");
  fs::create_directories(folder);
  const auto file = Create(folder + "/a.wav", OutputFile::Existing::Keep);
  Write(*file, "data");
  // Takes the temporary away along with its folder, so Publish has nothing left to name and must
  // report it.
  fs::remove_all(folder);
  const OutputStatus published = file->Publish();
  EXPECT_FALSE(published.Ok());
  EXPECT_NE(published.reason.find("No such file or directory"), std::string::npos) << published.reason;
}

TEST(OutputFile, TemporariesWhoseWriterIsGoneAreRemovedByTheNextPlanInTheirFolder) {
  test::TempDir dir;
  // Left by a process that was killed: no one holds its lock.
  WriteText(dir.File(".quorvane-999999-0.part"), "half");
  // Held by a writer that is still at work.
  const std::string busy = dir.File(".quorvane-999998-0.part");
  WriteText(busy, "busy");
  // An flock lock belongs to the open file description, so this separate open conflicts with other
  // opens even within one process, and the test can stand in for another writer.
  const int held = open(busy.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  WriteText(dir.File("song.mp3"), "a user's file");
  WriteText(dir.File(".quorvane-notes"), "a user's hidden file");

  OutputPlan plan([](const std::string&) { return ExistingChoice::Rename; });
  ASSERT_TRUE(plan.Claim(dir.File("a.wav")));
  // Closing releases the lock, so it has to follow Claim; earlier, the busy temporary would look
  // abandoned too.
  close(held);
  // Only the unlocked temporary is gone. The similar hidden name without the .part ending
  // survives, and claiming a.wav has left no file of that name.
  EXPECT_EQ(NamesIn(dir.path()),
            (std::vector<std::string>{".quorvane-999998-0.part", ".quorvane-notes", "song.mp3"}));
}

}  // namespace
}  // namespace quorvane
