// Pasting files into a folder: the questions before a file is replaced, and that no file is
// lost when a copy or move fails half way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <deque>
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "ui/common/PathText.h"
#include "ui/main/FileCommandPrompts.h"
#include "ui/main/FileTransfer.h"
#include "ui/main/SafeFileMove.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Answers the overwrite questions from a script and remembers what it was asked and told.
class ScriptedPrompts final : public FileCommandPrompts {
 public:
  bool ConfirmDelete(const QStringList&) override { return false; }
  // Takes one scripted answer per question, in order. With the script used up it answers Cancel,
  // so a question a test did not expect ends the paste instead of replacing a file.
  OverwriteAnswer AskOverwrite(const QString& existingPath) override {
    // Only the file name is kept, so expectations need not know the temporary folder. The path
    // goes through its raw bytes, which keeps names that are not valid UTF-8 comparable.
    asked.append(QFile::decodeName(fs::path(PathBytes(existingPath)).filename().c_str()));
    if (answers.empty()) return OverwriteAnswer::Cancel;
    const OverwriteAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ReportFailure(const QString& message) override { failures.append(message); }

  // Used up from the front. A test that leaves it empty expects no question at all.
  std::deque<OverwriteAnswer> answers;
  QStringList asked;
  QStringList failures;
};

void Write(const fs::path& path, const std::string& text) {
  // Creates missing parent folders first, because opening the stream would fail silently without
  // them.
  fs::create_directories(path.parent_path());
  // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
  // file closed before the caller goes on.
  std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = test::ReadFileBytes(path.string());
  return std::string(bytes.begin(), bytes.end());
}

// Reads the path as UTF-8, so it suits only names that are valid UTF-8. The test with odd bytes
// uses PathText instead.
QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// Gives each test a temporary folder holding an empty "from" and "to", plus prompts without any
// scripted answers.
class FileTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path() / "from");
    fs::create_directories(dir_.path() / "to");
  }
  fs::path From(const std::string& name) const { return dir_.path() / "from" / name; }
  fs::path To(const std::string& name) const { return dir_.path() / "to" / name; }
  QString ToFolder() const { return Q(dir_.path() / "to"); }
  // Only builds paths and does not touch the disk, so a test can name a source that does not
  // exist.
  QStringList Sources(std::initializer_list<const char*> names) const {
    QStringList sources;
    for (const char* name : names) sources << Q(From(name));
    return sources;
  }

  test::TempDir dir_;
  ScriptedPrompts prompts_;
};

// Three sources meet two existing files, so at most two questions can arise; c.mp3 has nothing to
// replace. ReplaceAll settles the second question along with the first. Cancel at b.mp3 leaves the
// already replaced a.mp3 as it is and never reaches c.mp3.
TEST_F(FileTransferTest, AsksBeforeReplacingAndFollowsTheAnswer) {
  const struct {
    const char* name;
    std::deque<OverwriteAnswer> answers;
    TransferOutcome outcome;
    QStringList asked;
    std::string a, b, c;  // what the destination folder holds afterwards
  } cases[] = {
      {"replace each", {OverwriteAnswer::Replace, OverwriteAnswer::Replace}, TransferOutcome::Done,
       {"a.mp3", "b.mp3"}, "new a", "new b", "new c"},
      {"replace all", {OverwriteAnswer::ReplaceAll}, TransferOutcome::Done, {"a.mp3"}, "new a", "new b", "new c"},
      {"skip the first", {OverwriteAnswer::Skip, OverwriteAnswer::Replace}, TransferOutcome::Done,
       {"a.mp3", "b.mp3"}, "old a", "new b", "new c"},
      {"cancel at the second", {OverwriteAnswer::Replace, OverwriteAnswer::Cancel}, TransferOutcome::Aborted,
       {"a.mp3", "b.mp3"}, "new a", "old b", ""},
  };
  for (const auto& item : cases) {
    // Each case starts from empty folders. A c.mp3 left in "to" by the case before would raise a
    // third question and hide whether this run had copied it.
    fs::remove_all(dir_.path());
    SetUp();
    // The content carries the first letter of the name, "new a" for a.mp3, so files that get mixed
    // up are noticed.
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) Write(From(name), std::string("new ") + name[0]);
    Write(To("a.mp3"), "old a");
    Write(To("b.mp3"), "old b");
    prompts_ = ScriptedPrompts();
    prompts_.answers = item.answers;

    const TransferOutcome outcome =
        FileTransfer(prompts_).Run(Sources({"a.mp3", "b.mp3", "c.mp3"}), ToFolder(), TransferIntent::Copy);
    EXPECT_EQ(outcome, item.outcome) << item.name;
    EXPECT_EQ(prompts_.asked, item.asked) << item.name;
    EXPECT_EQ(Read(To("a.mp3")), item.a) << item.name;
    EXPECT_EQ(Read(To("b.mp3")), item.b) << item.name;
    // A missing c.mp3 counts as an empty text, which is what the cancelled case expects.
    EXPECT_EQ(fs::exists(To("c.mp3")) ? Read(To("c.mp3")) : "", item.c) << item.name;
    // The intent is Copy, so the sources must remain whatever the answers were.
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) EXPECT_TRUE(fs::exists(From(name))) << item.name;
  }
}

TEST_F(FileTransferTest, CopyKeepsTheSourceMoveTakesItAndBothKeepTimeAndPermissions) {
  // This is mode 0640, which differs from the 0644 a new file gets under the common umask 022, so
  // permissions that were not carried over show up.
  const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  for (TransferIntent intent : {TransferIntent::Copy, TransferIntent::Move}) {
    // Clears the result of the Copy round. Otherwise the Move round would ask about a.mp3, find no
    // scripted answer and be cancelled.
    fs::remove(To("a.mp3"));
    Write(From("a.mp3"), "pasted");
    fs::permissions(From("a.mp3"), permissions);
    // Thirty hours back is far enough that a destination stamped with the time of the paste cannot
    // pass for the source's time. It is set after the write, which would itself renew the time.
    const auto time = fs::last_write_time(From("a.mp3")) - std::chrono::hours(30);
    fs::last_write_time(From("a.mp3"), time);

    EXPECT_EQ(FileTransfer(prompts_).Run(Sources({"a.mp3"}), ToFolder(), intent), TransferOutcome::Done);
    EXPECT_EQ(fs::exists(From("a.mp3")), intent == TransferIntent::Copy);
    EXPECT_EQ(Read(To("a.mp3")), "pasted");
    EXPECT_EQ(fs::last_write_time(To("a.mp3")), time);
    // The mask drops the set-user-ID, set-group-ID and sticky bits, leaving the read, write and
    // execute bits to compare.
    EXPECT_EQ(fs::status(To("a.mp3")).permissions() & fs::perms::all, permissions);
  }
}

// Source and destination are the same file here, so a move that removed its source after copying
// would lose the only copy. The paste counts as Done and asks nothing.
TEST_F(FileTransferTest, AFilePastedOntoItselfStaysAsItIs) {
  Write(From("a.mp3"), "same");
  for (TransferIntent intent : {TransferIntent::Copy, TransferIntent::Move}) {
    EXPECT_EQ(FileTransfer(prompts_).Run(Sources({"a.mp3"}), Q(dir_.path() / "from"), intent), TransferOutcome::Done);
    EXPECT_EQ(Read(From("a.mp3")), "same");
  }
  EXPECT_TRUE(prompts_.asked.isEmpty());
}

// Every case puts the good b.mp3 after the source that fails. Its absence from "to" shows that the
// paste stopped at the failure, and the single report shows that nothing further was tried and
// reported.
TEST_F(FileTransferTest, WhatCannotBePastedIsReportedAndEndsThePaste) {
  Write(From("b.mp3"), "b");
  fs::create_directories(dir_.path() / "from" / "folder");
  Write(From("c.mp3"), "c");
  fs::create_directories(To("c.mp3"));  // a folder in the way
  const struct {
    const char* name;
    QStringList sources;
  } cases[] = {
      {"gone", Sources({"gone.mp3", "b.mp3"})},
      {"a folder", Sources({"folder", "b.mp3"})},
      {"a folder in the way", Sources({"c.mp3", "b.mp3"})},
  };
  for (const auto& item : cases) {
    prompts_ = ScriptedPrompts();
    EXPECT_EQ(FileTransfer(prompts_).Run(item.sources, ToFolder(), TransferIntent::Move), TransferOutcome::Failed)
        << item.name;
    EXPECT_EQ(prompts_.failures.size(), 1) << item.name;
    EXPECT_FALSE(fs::exists(To("b.mp3"))) << item.name;
  }
  // The intent was Move, so the source has to survive when a folder blocks its destination.
  EXPECT_TRUE(fs::exists(From("c.mp3")));
}

// Any name is pasted under its own bytes, into a folder with any name, and the question before
// replacing names that file.
TEST_F(FileTransferTest, NamesThatAreHardOnProgramsArePastedByteForByte) {
  // A lone 0xE9 byte and the bytes 0xFF 0xFE are not valid UTF-8; the others hold quotes and a
  // space, or begin with a dash like a command option.
  const std::vector<std::string> names = {"caf\xe9.mp3", "\xff\xfe.wav", "it's \"x\".mp3", "-rf.mp3"};
  const fs::path folder = dir_.path() / "to\xe9 \xff";
  fs::create_directories(folder);
  // Q would turn the invalid bytes into replacement characters and so name another folder.
  const QString folderText = PathText(folder.string());
  for (TransferIntent intent : {TransferIntent::Copy, TransferIntent::Move}) {
    QStringList sources;
    for (const std::string& name : names) {
      // Each file contains its own name, so content that lands under the wrong name is caught
      // below.
      Write(From(name), name);
      // Removes the copy made in the round before, since no answer is scripted yet and a question
      // would cancel the paste.
      fs::remove(folder / name);
      sources << PathText(From(name).string());
    }
    EXPECT_EQ(FileTransfer(prompts_).Run(sources, folderText, intent), TransferOutcome::Done);
    for (const std::string& name : names) {
      EXPECT_EQ(Read(folder / name), name) << name;
      EXPECT_EQ(fs::exists(From(name)), intent == TransferIntent::Copy) << name;
    }
  }
  // The Move round took the source away, so it is written anew. The destination from that round is
  // still there and raises exactly one question.
  Write(From(names.front()), "new");
  prompts_.answers = {OverwriteAnswer::Replace};
  EXPECT_EQ(FileTransfer(prompts_).Run({PathText(From(names.front()).string())}, folderText, TransferIntent::Copy),
            TransferOutcome::Done);
  EXPECT_EQ(prompts_.asked, QStringList{QFile::decodeName(names.front().c_str())});
  EXPECT_EQ(Read(folder / names.front()), "new");
  EXPECT_TRUE(prompts_.failures.isEmpty()) << prompts_.failures.join("\n").toStdString();
}

// A copy that fails half way (as on a full disk) leaves the file it would replace and no
// partial file behind.
TEST_F(FileTransferTest, AFailedCopyKeepsTheOldDestination) {
  Write(From("big.wav"), std::string(200000, 'n'));
  Write(To("big.wav"), "old");
  QString error;
  {
    // The file needs 200000 bytes but may grow to only 50000, so the copy breaks off part way. The
    // block ends the limit before the results are checked.
    test::FileSizeLimit limit(50000);
    EXPECT_FALSE(CopyFileReplacing(Q(From("big.wav")), Q(To("big.wav")), &error));
  }
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Read(To("big.wav")), "old");
  // One entry in the folder means big.wav alone, with no temporary or partial file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path() / "to"), fs::directory_iterator()), 1);
}

// Across file systems a move is a copy and a removal: when the copy fails the source stays.
TEST_F(FileTransferTest, AMoveAcrossFileSystemsThatFailsKeepsTheSource) {
  const fs::path otherFileSystem = "/dev/shm";
  struct stat here {}, there {};
  // Equal device numbers mean one file system, where a move can be a plain rename that writes no
  // data and would not meet the size limit.
  if (stat(dir_.path().c_str(), &here) != 0 || stat(otherFileSystem.c_str(), &there) != 0 || here.st_dev == there.st_dev) {
    GTEST_SKIP() << "needs a second file system at " << otherFileSystem;
  }
  test::TempDir unused;  // keeps the names apart from other runs
  // The source lies outside the test's own folder, so the random name of a temporary folder is
  // borrowed to make it unique.
  const fs::path source = otherFileSystem / ("quorvane-move-" + unused.path().filename().string() + ".wav");
  Write(source, std::string(200000, 's'));
  Write(To("moved.wav"), "old");
  QString error;
  {
    test::FileSizeLimit limit(50000);
    EXPECT_FALSE(MoveFileReplacing(Q(source), Q(To("moved.wav")), &error));
  }
  EXPECT_EQ(Read(source), std::string(200000, 's'));
  EXPECT_EQ(Read(To("moved.wav")), "old");

  // The same move without the limit succeeds, which shows that the failure came from the limit and
  // left both files fit for another try.
  EXPECT_TRUE(MoveFileReplacing(Q(source), Q(To("moved.wav")), &error)) << error.toStdString();
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(Read(To("moved.wav")), std::string(200000, 's'));
  // The temporary folder's clean-up does not reach this path. After a successful move there is
  // nothing left, and removing a missing file is not an error.
  fs::remove(source);
}

}  // namespace
}  // namespace quorvane
