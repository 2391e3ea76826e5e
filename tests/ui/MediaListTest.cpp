// The media list in the window: listing a folder, the count label, sorting, keys, the
// command-line files and the background search.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "UiTestSupport.h"
#include "ui/ControlIds.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"

namespace quorvane {
namespace {

class MediaListInWindow : public ::testing::Test {
 protected:
  // Opened once the test's files are made: the folder tree reads folders as they are then.
  void OpenWindow() { window_ = sandbox_.OpenMainDialog(); }

  // This and the helpers below use window_, which is null until OpenWindow has run.
  MediaListCtrl& List() { return window_->mediaList(); }
  QString CountLabel() { return test::ControlText(*window_, ControlId::CheckedCount); }
  QCheckBox& SearchBox() { return *FindControl<QCheckBox>(window_.get(), ControlId::SearchSubdirectories); }

  // Collects the cells from top to bottom as shown, so comparing the result checks the sort order
  // along with the texts.
  QStringList Column(int column) {
    QStringList cells;
    for (int row = 0; row < List().RowCount(); ++row) cells << List().CellText(row, column);
    return cells;
  }

  // Sets the mark through the model, where the state belongs to column 0, so no test depends on
  // where the box is drawn.
  void CheckRow(int row) {
    List().model()->setData(List().model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
  }

  void ClickHeader(int column) {
    QHeaderView* header = List().horizontalHeader();
    // The position is taken from the section itself, so it stays right whatever the column widths
    // are. Five pixels in keeps the click inside the section and close to its left edge, so a
    // narrow column is still hit.
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    // The viewport, not the header, is the widget that receives mouse events in a Qt scroll area.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  bool WaitForSearchEnd() {
    // qWaitFor keeps processing events while it waits, which lets results from the search thread
    // reach the window. After 20 seconds it gives up and returns false, so callers assert the
    // result.
    return QTest::qWaitFor([&] { return !window_->isSearching(); }, 20000);
  }

  test::UiSandbox sandbox_;
  // Declared after the sandbox and therefore destroyed before it, so the window is gone while its
  // files and settings still exist.
  std::unique_ptr<MainDialog> window_;
};

TEST_F(MediaListInWindow, ListsMediaFilesByTheirExtensionWithTheirImage) {
  // "alarm" ends in the letters rm but has no dot, so it must not pass for RealMedia, and c.txt is
  // no media file. The extensions of a.RM and d.Wav check that case does not matter.
  for (const char* name : {"a.RM", "b.mp3", "c.txt", "alarm", "d.Wav"}) sandbox_.MakeFile(std::string("m/") + name, 700);
  sandbox_.MakeFile("m/sub/deeper.mp3");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("m"));

  EXPECT_EQ(Column(MediaColumn::FileName), (QStringList{"a.RM", "b.mp3", "d.Wav"}));
  // The column does not simply repeat the extension: RM stays as it is written, while Wav becomes
  // wav.
  EXPECT_EQ(Column(MediaColumn::Type), (QStringList{"RM", "mp3", "wav"}));
  // 700 / 1024 is about 0.68, which is rounded to one decimal.
  EXPECT_EQ(Column(MediaColumn::Size), (QStringList{"0.7 KB", "0.7 KB", "0.7 KB"}));
  // A freshly listed row holds -1 in both time columns.
  EXPECT_EQ(Column(MediaColumn::BeginTime), (QStringList{"-1", "-1", "-1"}));
  EXPECT_EQ(Column(MediaColumn::EndTime), (QStringList{"-1", "-1", "-1"}));
  EXPECT_EQ(List().CellText(0, MediaColumn::Path), sandbox_.Folder("m") + "/a.RM");
  EXPECT_EQ(CountLabel(), "(0/3)");
  // RealMedia rows have their own image.
  const QModelIndex realMedia = List().model()->index(0, 0);
  const QModelIndex other = List().model()->index(2, 0);
  // Icons cannot be compared directly, but two QIcon objects with different cache keys do not
  // share the same contents.
  EXPECT_NE(List().model()->data(realMedia, Qt::DecorationRole).value<QIcon>().cacheKey(),
            List().model()->data(other, Qt::DecorationRole).value<QIcon>().cacheKey());
  EXPECT_EQ(List().model()->headerData(MediaColumn::Size, Qt::Horizontal, Qt::DisplayRole).toString(), "Size");
}

TEST_F(MediaListInWindow, EveryRowShowsItsFileTypeIconFromTheTheme) {
  for (const char* name : {"a.flac", "b.Opus", "c.mkv", "d.mp3", "e.caf", "f.ts", "g.txt"}) {
    sandbox_.MakeFile(std::string("m/") + name, 700);
  }
  // The offscreen platform knows no icon theme; a desktop's is set up as one would be.
  const QString savedTheme = QIcon::themeName();
  // The icon theme belongs to the whole application, so its name and search paths are kept here
  // and put back at the end for the tests that follow.
  const QStringList savedPaths = QIcon::themeSearchPaths();
  QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
  QIcon::setThemeName(QStringLiteral("Adwaita"));
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("m"));

  EXPECT_EQ(Column(MediaColumn::FileName), (QStringList{"a.flac", "b.Opus", "c.mkv", "d.mp3", "e.caf", "f.ts"}));
  EXPECT_EQ(Column(MediaColumn::Type), (QStringList{"flac", "Opus", "mkv", "mp3", "caf", "ts"}));
  EXPECT_EQ(CountLabel(), "(0/6)");
  const auto icon = [&](int row) { return List().model()->data(List().model()->index(row, 0), Qt::DecorationRole).value<QIcon>(); };
  // Row 4 is e.caf, whose icon serves as the reference for the list's own image; the other five
  // rows must differ from it.
  const qint64 mediaImage = icon(4).cacheKey();
  // Every row takes its icon from the theme, the classic types too, so the list shows one
  // family. The theme has no icon of FLAC's own, so its family's; ".ts" is a video here, not a
  // translation file; a type the MIME database does not know keeps the list's image.
  for (int row : {0, 1, 3}) EXPECT_EQ(icon(row).name(), "audio-x-generic") << row;
  EXPECT_EQ(icon(2).name(), "video-x-generic");
  EXPECT_EQ(icon(5).name(), "video-x-generic");
  for (int row : {0, 1, 2, 3, 5}) EXPECT_NE(icon(row).cacheKey(), mediaImage) << row;
  QIcon::setThemeName(savedTheme);
  QIcon::setThemeSearchPaths(savedPaths);
}

TEST_F(MediaListInWindow, UpperCaseNamesComeFirst) {
  sandbox_.MakeFile("m/a.mp3");
  sandbox_.MakeFile("m/Z.mp3");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("m"));
  // The order goes by character code, where Z (90) comes before a (97). An order that ignores case
  // would put a.mp3 first.
  EXPECT_EQ(Column(MediaColumn::FileName), (QStringList{"Z.mp3", "a.mp3"}));
}

TEST_F(MediaListInWindow, CountLabelFollowsCheckBoxes) {
  for (int n = 0; n < 12; ++n) sandbox_.MakeFile("m/track" + std::to_string(n) + ".wav");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("m"));
  // The label reads checked files, a slash, then all listed files, so marking the rows 1, 4 and 7
  // turns "(0/12)" into "(3/12)".
  EXPECT_EQ(CountLabel(), "(0/12)");
  for (int row : {1, 4, 7}) CheckRow(row);
  EXPECT_EQ(CountLabel(), "(3/12)");
  EXPECT_EQ(List().CheckedPaths().size(), 3);
  // A new listing drops the check marks.
  test::SelectFolder(*window_, sandbox_.Folder("home"));
  test::SelectFolder(*window_, sandbox_.Folder("m"));
  EXPECT_EQ(CountLabel(), "(0/12)");
  EXPECT_EQ(List().CheckedCount(), 0);
}

TEST_F(MediaListInWindow, SpaceTogglesTheCurrentRowsCheckInEveryColumn) {
  for (int n = 0; n < 3; ++n) sandbox_.MakeFile("m/track" + std::to_string(n) + ".wav");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("m"));
  // The current cell moves through every column of row 1, since Space has to act on the row's mark
  // even when the current cell is not the one with the check box.
  for (int column = 0; column < List().model()->columnCount(); ++column) {
    List().setCurrentIndex(List().model()->index(1, column));
    QTest::keyClick(&List(), Qt::Key_Space);
    EXPECT_TRUE(List().IsRowChecked(1)) << column;
    EXPECT_EQ(CountLabel(), "(1/3)") << column;
    // The second press takes the mark away again, so each column starts from the same unchecked
    // state.
    QTest::keyClick(&List(), Qt::Key_Space);
    EXPECT_FALSE(List().IsRowChecked(1)) << column;
    EXPECT_FALSE(List().IsRowChecked(0) || List().IsRowChecked(2)) << column;
  }
}

TEST_F(MediaListInWindow, HeaderClicksSortBySizeBothWaysThenByType) {
  sandbox_.MakeFile("m/empty.wav", 0);
  // The sizes are picked so that sorting by text would go wrong: "3.0 MB" comes before "900.0 KB"
  // as text, but 3145728 bytes are more than 921600.
  sandbox_.MakeFile("m/big.mp3", 3 * 1048576);
  sandbox_.MakeFile("m/small.wma", 2048);
  sandbox_.MakeFile("m/middle.avi", 900 * 1024);
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("m"));
  // The row is looked up by path because its number depends on the current order. The mark set
  // here is followed through the sorts below.
  CheckRow(List().FindRowByPath(sandbox_.Folder("m") + "/big.mp3"));

  ClickHeader(MediaColumn::Size);
  EXPECT_EQ(Column(MediaColumn::Size), (QStringList{"0 KB", "2.0 KB", "900.0 KB", "3.0 MB"}));
  EXPECT_TRUE(List().sortAscending());
  ClickHeader(MediaColumn::Size);
  EXPECT_EQ(Column(MediaColumn::Size), (QStringList{"3.0 MB", "900.0 KB", "2.0 KB", "0 KB"}));
  EXPECT_FALSE(List().sortAscending());
  // Size was last sorted downwards, but a click on another column has to start upwards again.
  ClickHeader(MediaColumn::Type);
  EXPECT_EQ(Column(MediaColumn::Type), (QStringList{"avi", "mp3", "wav", "wma"}));
  EXPECT_TRUE(List().sortAscending());
  // Check marks travel with their rows; the checked paths follow the shown order.
  EXPECT_TRUE(List().IsRowChecked(1));
  EXPECT_EQ(List().CheckedPaths(), QStringList{sandbox_.Folder("m") + "/big.mp3"});
}

TEST_F(MediaListInWindow, CellTextsChangeForLaterSortsAndLookups) {
  sandbox_.MakeFile("m/one.mp3");
  sandbox_.MakeFile("m/two.mp3");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("m"));
  const int two = List().FindRowByPath(sandbox_.Folder("m") + "/two.mp3");
  ASSERT_EQ(two, 1);
  EXPECT_TRUE(List().SetCellText(two, MediaColumn::BeginTime, "2500"));
  EXPECT_TRUE(List().SetCellText(two, MediaColumn::EndTime, "7500"));
  // The list has two rows, so row 5 is refused, and so is column 7 in the next line. Both return
  // false.
  EXPECT_FALSE(List().SetCellText(5, MediaColumn::BeginTime, "1"));
  EXPECT_FALSE(List().SetCellText(0, 7, "1"));
  ClickHeader(MediaColumn::BeginTime);
  // The first click sorts upwards and the second downwards, so the row with 2500 moves above the
  // one that still has -1, from row 1 to row 0.
  ClickHeader(MediaColumn::BeginTime);
  // The lookup has to give the row's new place after sorting, and the end time set before must
  // have moved with it.
  EXPECT_EQ(List().FindRowByPath(sandbox_.Folder("m") + "/two.mp3"), 0);
  EXPECT_EQ(List().CellText(0, MediaColumn::EndTime), "7500");
  EXPECT_EQ(List().FindRowByPath("/not/listed.mp3"), -1);
}

TEST_F(MediaListInWindow, KeysSelectAllRefreshAndFileCommands) {
  sandbox_.MakeFile("m/one.mp3");
  sandbox_.MakeFile("m/two.mp3");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("m"));
  QSignalSpy commands(&List(), &MediaListCtrl::commandRequested);

  QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(List().selectionModel()->selectedRows().size(), 2);

  // Made after the folder was listed, so it can only appear once F5 reads the folder again.
  sandbox_.MakeFile("m/three.mp3");
  QTest::keyClick(&List(), Qt::Key_F5);
  // Checked right after the key without any waiting: a refresh lists on the spot.
  EXPECT_EQ(List().RowCount(), 3);
  EXPECT_EQ(CountLabel(), "(0/3)");

  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    MediaListCommand command;
  } fileKeys[] = {{Qt::Key_Delete, Qt::NoModifier, MediaListCommand::Delete},
                  {Qt::Key_C, Qt::ControlModifier, MediaListCommand::Copy},
                  {Qt::Key_X, Qt::ControlModifier, MediaListCommand::Cut},
                  {Qt::Key_V, Qt::ControlModifier, MediaListCommand::Paste}};
  // While file commands are off, the four keys must emit nothing, but F3 still asks to play. That
  // leaves one signal from five keys.
  List().setFileCommandsEnabled(false);
  commands.clear();
  for (const auto& k : fileKeys) QTest::keyClick(&List(), k.key, k.modifiers);
  QTest::keyClick(&List(), Qt::Key_F3);
  ASSERT_EQ(commands.size(), 1);
  EXPECT_EQ(commands.front().front().value<MediaListCommand>(), MediaListCommand::Play);

  List().setFileCommandsEnabled(true);
  // Drops the signals recorded so far, so the positions in the spy match those in fileKeys in the
  // loop below.
  commands.clear();
  for (const auto& k : fileKeys) QTest::keyClick(&List(), k.key, k.modifiers);
  ASSERT_EQ(commands.size(), 4);
  for (int n = 0; n < 4; ++n) EXPECT_EQ(commands.at(n).front().value<MediaListCommand>(), fileKeys[n].command);
}

TEST(MediaListCommandLine, FirstFilesFolderIsListedAndTheNamedFilesChecked) {
  test::UiSandbox sandbox;
  const QString spaced = sandbox.MakeFile("My Songs/x y.rm");
  const QString other = sandbox.MakeFile("My Songs/other.mp3");
  sandbox.MakeFile("My Songs/unnamed.mp3");
  const QString elsewhere = sandbox.MakeFile("Elsewhere/z.mp3");
  // The first path decides which folder is listed. The file in the other folder does not appear,
  // and unnamed.mp3 is listed without a mark, which gives three rows with two checked.
  auto window = sandbox.OpenMainDialog({spaced, other, elsewhere});
  MediaListCtrl& list = window->mediaList();
  ASSERT_EQ(list.RowCount(), 3);
  // The paths come in the order of the list, not in the order of the arguments, where the file
  // with the space was first.
  EXPECT_EQ(list.CheckedPaths(), (QStringList{other, spaced}));
  EXPECT_EQ(test::ControlText(*window, ControlId::CheckedCount), "(2/3)");
  EXPECT_EQ(window->currentFolder(), sandbox.Folder("My Songs"));
}

TEST(MediaListCommandLine, AMissingFirstFileListsNothing) {
  test::UiSandbox sandbox;
  const QString present = sandbox.MakeFile("m/present.mp3");
  // The folder exists and the second file is in it, yet the list stays empty: a missing first file
  // is not replaced by the next one.
  auto window = sandbox.OpenMainDialog({sandbox.Folder("m") + "/missing.mp3", present});
  EXPECT_EQ(window->mediaList().RowCount(), 0);
  EXPECT_EQ(test::ControlText(*window, ControlId::CheckedCount), "(0/0)");
}

TEST_F(MediaListInWindow, SearchSubdirectoriesListsTheWholeTreeInTheBackground) {
  sandbox_.MakeFile("tree/top.mp3");
  sandbox_.MakeFile("tree/a/one.wav");
  sandbox_.MakeFile("tree/a/b/two.rm");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("tree"));
  EXPECT_EQ(List().RowCount(), 1);

  // isVisible() is false for any child of a hidden window, so the window must be shown before the
  // loading label can be checked.
  window_->show();
  QTest::mouseClick(&SearchBox(), Qt::LeftButton);
  // The click returns while the search is still marked as running, which is why the results are
  // awaited below.
  EXPECT_TRUE(window_->isSearching());
  EXPECT_TRUE(FindControl<QLabel>(window_.get(), ControlId::Loading)->isVisible());
  ASSERT_TRUE(WaitForSearchEnd());
  EXPECT_TRUE(SearchBox().isChecked());
  // The rows follow the paths and not the names: tree/a/b/two.rm, tree/a/one.wav, tree/top.mp3.
  EXPECT_EQ(Column(MediaColumn::FileName), (QStringList{"two.rm", "one.wav", "top.mp3"}));
  EXPECT_EQ(CountLabel(), "(0/3)");
  EXPECT_FALSE(FindControl<QLabel>(window_.get(), ControlId::Loading)->isVisible());

  // Refresh keeps the subfolders while the box is checked.
  sandbox_.MakeFile("tree/a/new.mp3");
  QTest::keyClick(&List(), Qt::Key_F5);
  // Three files were found before and one was added in a subfolder, so four rows show that F5 read
  // the tree again, this time without a wait.
  EXPECT_EQ(List().RowCount(), 4);

  // Unchecking lists the folder alone, again in the background.
  QTest::mouseClick(&SearchBox(), Qt::LeftButton);
  ASSERT_TRUE(WaitForSearchEnd());
  EXPECT_EQ(Column(MediaColumn::FileName), QStringList{"top.mp3"});
}

TEST_F(MediaListInWindow, ChoosingAFolderDuringASearchStopsItAndListsThatFolderAlone) {
  // 40 folders with 100 files each make 4000 files, so that the search is still busy when the
  // other folder is chosen.
  for (int album = 0; album < 40; ++album) {
    for (int track = 0; track < 100; ++track) {
      sandbox_.MakeFile("big/album" + std::to_string(album) + "/t" + std::to_string(track) + ".mp3");
    }
  }
  sandbox_.MakeFile("small/only.wav");
  sandbox_.MakeFile("small/sub/not-listed.wav");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("big"));
  window_->show();

  QTest::mouseClick(&SearchBox(), Qt::LeftButton);
  ASSERT_TRUE(window_->isSearching());
  QTest::qWait(5);  // let part of the search run
  test::SelectFolder(*window_, sandbox_.Folder("small"));
  // Choosing a folder also clears the box, which is why the file in small/sub must not be listed
  // below.
  EXPECT_FALSE(SearchBox().isChecked());
  ASSERT_TRUE(WaitForSearchEnd());
  QTest::qWait(50);  // nothing of the stopped search may arrive late
  EXPECT_EQ(Column(MediaColumn::FileName), QStringList{"only.wav"});
  EXPECT_EQ(CountLabel(), "(0/1)");
  EXPECT_EQ(window_->currentFolder(), sandbox_.Folder("small"));
  EXPECT_FALSE(FindControl<QLabel>(window_.get(), ControlId::Loading)->isVisible());

  // The next plain selection lists on the spot again.
  test::SelectFolder(*window_, sandbox_.Folder("big/album3"));
  // Read without waiting for a search, so the 100 tracks must already be there when the selection
  // returns.
  EXPECT_EQ(List().RowCount(), 100);
}

TEST_F(MediaListInWindow, ClosingDuringASearchEndsIt) {
  // n % 20 spreads the 2000 files evenly over 20 folders, 100 in each, to give the search enough
  // work to be interrupted.
  for (int n = 0; n < 2000; ++n) sandbox_.MakeFile("big/d" + std::to_string(n % 20) + "/t" + std::to_string(n) + ".mp3");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("big"));
  QTest::mouseClick(&SearchBox(), Qt::LeftButton);
  // Closes the window the way a dialog is dismissed, with the search just started and no wait for
  // its end.
  window_->reject();
  window_.reset();  // joins the search thread; must neither hang nor touch the gone list
  // There is no value to compare: the test passes by getting here without a hang or a crash.
  SUCCEED();
}

}  // namespace
}  // namespace quorvane
