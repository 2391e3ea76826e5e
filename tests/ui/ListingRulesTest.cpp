// The listing's rules without a window: which files are taken, their order, size texts and
// sort values and the column definition text.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "ui/main/ColumnDefinition.h"
#include "ui/main/DestinationSearch.h"
#include "ui/main/FileSizeText.h"
#include "ui/main/MediaFolderScan.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

TEST(FileSizeText, UnitsAndOneDecimal) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 KB"},
      {500, "0.5 KB"},
      {1023, "1.0 KB"},
      {1048575, "1024.0 KB"},
      {1048576, "1.0 MB"},
      {3 * 1048576, "3.0 MB"},
      {1073741823, "1024.0 MB"},
      {1073741824, "1.0 GB"},
      {5ull * 1073741824 + 536870912, "5.5 GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.bytes), c.text) << c.bytes;
}

// The shown text is turned back into whole kilobytes: "3.5 MB" gives 3.5 * 1024 = 3584, "2.0 GB"
// gives 2 * 1024 * 1024 = 2097152, and "999.9 KB" loses its fraction. Text without a unit counts
// as a plain number, and text without a number as 0.
TEST(FileSizeText, SortValuesCountInKilobytes) {
  const struct {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"0 KB", 0},     {"0.5 KB", 0},   {"999.9 KB", 999}, {"1.0 MB", 1024}, {"3.5 MB", 3584},
      {"2.0 GB", 2097152}, {"", 0},     {"-1", -1},        {"2500", 2500},   {"10000", 10000},
      {"abc", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeSortValue(c.text), c.value) << c.text;
  // The range cells order by value, not by their first digits.
  EXPECT_LT(SizeSortValue("4100"), SizeSortValue("4900"));
  EXPECT_LT(SizeSortValue("-1"), SizeSortValue("500"));
}

// An entry is a header, a sort type and a width, closed by a semicolon.
TEST(ColumnDefinition, ReadsTheListsDefinitionAndStopsAtAMalformedEntry) {
  const auto columns =
      ParseColumnDefinitions("FileName,0,160;Type,0,50;Size,3,80;BeginTime,3,80;EndTime,3,80;Path,0,300;");
  ASSERT_EQ(columns.size(), 6u);
  EXPECT_EQ(columns[2].header, "Size");
  EXPECT_EQ(columns[2].sortType, SortType::Size);
  EXPECT_EQ(columns[5].width, 300);

  // Parsing ends at the bad entry instead of skipping it: C is well formed, yet only A is
  // returned.
  EXPECT_EQ(ParseColumnDefinitions("A,0,10;B,x,20;C,0,30;").size(), 1u);
  EXPECT_EQ(ParseColumnDefinitions("A,0,10;B,0;C,0,30;").size(), 1u);
  EXPECT_EQ(ParseColumnDefinitions("A,0,10;B,0,20").size(), 1u);  // the last is not ended
  EXPECT_TRUE(ParseColumnDefinitions("").empty());
}

// The search begins at index 1 and tries index 0 last. A prefix is enough, so "/music/out" finds
// "/music/out2" before the exact entry behind it.
TEST(DestinationSearch, PrefixSearchStartsAtTheSecondItemAndWraps) {
  const QStringList items = {"Original directory", "/music/out2", "/music/out", "/other"};
  EXPECT_EQ(FindDestinationPrefix(items, "/music/out"), 1);  // the first from the second item on
  EXPECT_EQ(FindDestinationPrefix(items, "/OTHER"), 3);       // case is ignored
  EXPECT_EQ(FindDestinationPrefix(items, "original"), 0);     // wraps round to the first
  EXPECT_EQ(FindDestinationPrefix(items, "/nowhere"), -1);
  // With a single item there is no second one to start from, so the search has to wrap at once; an
  // empty list must give -1.
  EXPECT_EQ(FindDestinationPrefix({"Original directory"}, "Original directory"), 0);
  EXPECT_EQ(FindDestinationPrefix({}, "x"), -1);
}

class FolderScan : public ::testing::Test {
 protected:
  // Folders are read in no fixed order, so the result is sorted before it can be compared with a
  // list.
  std::vector<std::string> Collect(const fs::path& folder, bool withSubfolders) {
    std::vector<std::string> found;
    CollectMediaFiles(folder.string(), withSubfolders, cancel_, found);
    SortPathsBytewise(found);
    return found;
  }
  test::TempDir dir_;
  std::atomic<bool> cancel_{false};
};

// "alarm" ends in the letters of an extension but has no dot, so it is not taken. "sub.mp3" is a
// folder: it is not listed itself, only entered when subfolders are wanted. Byte order puts "Z"
// before "a", and "sub.mp3/" before "sub/" because '.' sorts before '/'.
TEST_F(FolderScan, ListsMediaFilesByteWiseWithSubfoldersOnlyWhenAsked) {
  for (const char* name : {"a.RM", "b.mp3", "c.txt", "alarm", "Z.mp3", "sub/deep.wav", "sub.mp3/inner.avi"}) {
    fs::create_directories((dir_.path() / name).parent_path());
    std::ofstream(dir_.path() / name).close();
  }
  const std::string root = dir_.path().string();
  EXPECT_EQ(Collect(dir_.path(), false),
            (std::vector<std::string>{root + "/Z.mp3", root + "/a.RM", root + "/b.mp3"}));
  EXPECT_EQ(Collect(dir_.path(), true),
            (std::vector<std::string>{root + "/Z.mp3", root + "/a.RM", root + "/b.mp3",
                                      root + "/sub.mp3/inner.avi", root + "/sub/deep.wav"}));
}

// The link "up" leads back to the top folder, so following it would list the song again under ever
// longer paths. A link to a file is still listed, under the link's own name.
TEST_F(FolderScan, LinkedFoldersAreNotEnteredSoALoopEnds) {
  fs::create_directories(dir_.path() / "a");
  std::ofstream(dir_.path() / "a" / "song.mp3").close();
  fs::create_directory_symlink(dir_.path(), dir_.path() / "a" / "up");
  fs::create_symlink(dir_.path() / "a" / "song.mp3", dir_.path() / "linked.mp3");
  const std::string root = dir_.path().string();
  EXPECT_EQ(Collect(dir_.path(), true), (std::vector<std::string>{root + "/a/song.mp3", root + "/linked.mp3"}));
}

TEST_F(FolderScan, MissingOrEmptyFolderAndCancelGiveNothing) {
  EXPECT_TRUE(Collect(dir_.path() / "missing", true).empty());
  EXPECT_TRUE(Collect("", true).empty());
  std::ofstream(dir_.path() / "x.mp3").close();
  // Set before the scan starts, so even the one matching file must not be found.
  cancel_ = true;
  EXPECT_TRUE(Collect(dir_.path(), true).empty());
}

TEST_F(FolderScan, RowOfAFileAndNoneOfAVanishedOne) {
  const fs::path file = dir_.path() / "talk.RA";
  std::ofstream(file).close();
  // Growing the empty file sets its size without writing data; 3 * 1048576 bytes is the "3.0 MB"
  // expected below.
  fs::resize_file(file, 3 * 1048576);
  const auto row = ReadMediaFileRow(file.string());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->fileName, "talk.RA");
  // The type keeps the case of the file's extension, and the upper case does not keep the file
  // from counting as real media.
  EXPECT_EQ(row->type, "RA");
  EXPECT_EQ(row->sizeText, "3.0 MB");
  EXPECT_TRUE(row->realMedia);
  EXPECT_FALSE(ReadMediaFileRow((dir_.path() / "gone.mp3").string()));
}

}  // namespace
}  // namespace quorvane
