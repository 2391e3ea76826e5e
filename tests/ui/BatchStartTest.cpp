// Start in the main window: what it saves, what it hands to the progress dialog, and the
// message when nothing is checked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <functional>

#include "BatchTestSupport.h"
#include "ui/main/FolderTreeView.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/progress/ProgressControlIds.h"
#include "ui/progress/ProgressDialog.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;

// The window opens on request and not in a SetUp, so that a test can first write settings or
// create folders that the window should find. Googletest builds the fixture anew for each test, so
// no setting or check mark is carried over through its members.
class BatchStartTest : public ::testing::Test {
 protected:
  void OpenWindow() {
    window_ = sandbox_.OpenMainDialog();
    // The services point into doubles_, and they are in place before a test presses Start, so a
    // batch started here reaches the recorders.
    window_->setBatchServices(doubles_.services());
    window_->show();
  }
  QComboBox& Combo(int id) { return *FindControl<QComboBox>(window_.get(), id); }
  // Selects a folder once the tree has read the folder above it, so that the folders beside it
  // are rows of the tree.
  void SelectReadFolder(const std::string& folder) {
    // The spy is connected before the model is asked for the folder, so that a load reported
    // straight away is not missed.
    auto* tree = FindControl<FolderTreeView>(window_.get(), ControlId::FolderTree);
    QSignalSpy read(tree->fileSystemModel(), &QFileSystemModel::directoryLoaded);
    const QString parent = QString::fromStdString(fs::path(folder).parent_path().string());
    // The returned index is dropped: the call is made for its effect on the model, which looks the
    // path up.
    tree->fileSystemModel()->index(QString::fromStdString(folder));
    ASSERT_TRUE(QTest::qWaitFor([&] {
      // The model may report other folders first, so each recorded signal is searched for the
      // parent's path instead of taking the first as the answer.
      for (const auto& arguments : read) if (arguments.front().toString() == parent) return true;
      return false;
    }));
    test::SelectFolder(*window_, QString::fromStdString(folder));
  }
  // The tests pass this as the second argument of WithModal, because the message that follows the
  // press is modal and has to be answered by the first argument.
  void PressStart() { FindControl<QAbstractButton>(window_.get(), ControlId::Start)->click(); }
  // The members go in reverse order: the window first, then the doubles its services point to, and
  // the sandbox last. Keep window_ at the end.
  test::UiSandbox sandbox_;
  test::BatchDoubles doubles_;
  std::unique_ptr<MainDialog> window_;
};

// The box holds two entries when Start is pressed, so slots 1 and 2 are written, slot 3 stays
// absent and slot 5 keeps what was there. The choices have to be saved even though no batch
// follows.
TEST_F(BatchStartTest, NothingCheckedSavesTheChoicesThenSaysSo) {
  test::WriteSetting("OutputDir5", "/kept/five");
  OpenWindow();
  const QString folder = sandbox_.Folder("music");
  test::SelectFolder(*window_, folder);
  Combo(ControlId::Destination).addItem("/music/out");
  // Entry 0 is "Original directory", so the folder just added is entry 1.
  Combo(ControlId::Destination).setCurrentIndex(1);
  QString shown;
  test::WithModal<QMessageBox>(
      [&](QMessageBox& box) {
        // Title, text and icon are joined into one string, so that a single comparison covers
        // them; it stays empty if no box opens.
        shown = box.windowTitle() + "|" + box.text() + "|" + QString::number(box.icon());
        box.accept();
      },
      [&] { PressStart(); });
  EXPECT_EQ(shown, "Quorvane|Please select file(s) before start!|" + QString::number(QMessageBox::Information));
  EXPECT_EQ(test::Setting("CurrentDirectory").toString(), folder);
  EXPECT_EQ(test::Setting("OutDir").toString(), "/music/out");
  EXPECT_EQ(test::Setting("OutputDir1").toString(), "Original directory");
  EXPECT_EQ(test::Setting("OutputDir2").toString(), "/music/out");
  EXPECT_FALSE(test::Setting("OutputDir3").isValid());
  EXPECT_EQ(test::Setting("OutputDir5").toString(), "/kept/five");
  EXPECT_TRUE(window_->isVisible());
}

// With "Original directory" the box holds seven entries. The first five fill the slots, ending
// with /d4 in slot 5, while /d5 and /d6 are dropped and no sixth slot appears.
TEST_F(BatchStartTest, OnlyTheFirstFiveDestinationsAreSaved) {
  OpenWindow();
  for (int item = 1; item < 7; ++item) Combo(ControlId::Destination).addItem(QStringLiteral("/d%1").arg(item));
  // No row is checked, so Start ends in the message; the destinations are saved on that path too
  // and no conversion is needed.
  test::WithModal<QMessageBox>([](QMessageBox& box) { box.accept(); }, [&] { PressStart(); });
  const QStringList saved = {test::Setting("OutputDir1").toString(), test::Setting("OutputDir2").toString(),
                             test::Setting("OutputDir3").toString(), test::Setting("OutputDir4").toString(),
                             test::Setting("OutputDir5").toString()};
  EXPECT_EQ(saved, (QStringList{"Original directory", "/d1", "/d2", "/d3", "/d4"}));
  EXPECT_FALSE(test::Setting("OutputDir6").isValid());
}

// Rows 1 and 3 of a, b, c, d are b and d. Sorted downwards the list reads d, c, b, a, so the batch
// must get d first and then b.
TEST_F(BatchStartTest, ConvertsTheCheckedRowsInDisplayOrderWithTheChosenFormat) {
  const std::string folder = sandbox_.Folder("music").toStdString();
  for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) test::CopyFixture("pcm16.wav", folder, name);
  OpenWindow();
  SelectReadFolder(folder);
  MediaListCtrl& list = window_->mediaList();
  ASSERT_EQ(list.RowCount(), 4);
  list.SetRowChecked(1, true);
  list.SetRowChecked(3, true);
  // Sorting comes after checking, so the marks have to travel with their files; marks tied to row
  // numbers would pick c and a.
  list.SortByColumn(MediaColumn::FileName, false);
  Combo(ControlId::Format).setCurrentIndex(2);

  const auto pairs = test::StartAndWatch(*window_);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].source, folder + "/d.wav");
  EXPECT_EQ(pairs[1].source, folder + "/b.wav");
  // "Original directory": beside the sources.
  EXPECT_EQ(pairs[0].destination, folder + "/d.mp3");
  EXPECT_EQ(window_->encoderSettings().General.OutputFormat, 2);
  EXPECT_TRUE(window_->isVisible());
}

TEST_F(BatchStartTest, AFolderDestinationReceivesTheOutputs) {
  const std::string folder = sandbox_.Folder("music").toStdString();
  test::CopyFixture("pcm16.wav", folder, "a.wav");
  // This folder lies beside the sources' folder, so an output written beside its source would not
  // pass for one in the chosen destination.
  const QString out = sandbox_.Folder("converted");
  OpenWindow();
  SelectReadFolder(folder);
  window_->mediaList().SetRowChecked(0, true);
  Combo(ControlId::Destination).addItem(out);
  Combo(ControlId::Destination).setCurrentIndex(1);
  Combo(ControlId::Format).setCurrentIndex(2);

  const auto pairs = test::StartAndWatch(*window_);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].destination, out.toStdString() + "/a.mp3");
  // The path handed over could be right while nothing was written, so the file itself is looked
  // for as well; StartAndWatch returns after waiting for the batch's end.
  EXPECT_TRUE(fs::is_regular_file(out.toStdString() + "/a.mp3"));
  EXPECT_EQ(window_->encoderSettings().General.OutputFormat, 2);
}

// Checking a and c and then sorting downwards gives c, b, a with two marks. The two outputs land
// in the listed folder during the batch, and neither they nor the shifted tree row may reload the
// list.
TEST_F(BatchStartTest, ABatchIntoTheListedFolderLeavesTheListAsTheUserArrangedIt) {
  const std::string folder = sandbox_.Folder("music").toStdString();
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) test::CopyFixture("pcm16.wav", folder, name);
  const QString besideAbove = sandbox_.Folder("aside");  // a folder the tree shows above "music"
  OpenWindow();
  SelectReadFolder(folder);
  MediaListCtrl& list = window_->mediaList();
  ASSERT_EQ(list.RowCount(), 3);
  list.SetRowChecked(0, true);
  list.SetRowChecked(2, true);
  list.SortByColumn(MediaColumn::FileName, false);
  Combo(ControlId::Format).setCurrentIndex(2);

  // While the batch writes beside its sources, a folder above the listed one goes away, as
  // another program may remove it: the tree's row of the listed folder moves up.
  auto* tree = FindControl<FolderTreeView>(window_.get(), ControlId::FolderTree);
  // Connected before the batch starts, so that the removal made during it is counted.
  QSignalSpy treeRowsRemoved(tree->fileSystemModel(), &QFileSystemModel::rowsRemoved);
  const auto pairs = test::StartAndWatch(*window_, [&] {
    // fs::remove takes away an empty folder, which "aside" is. The wait that follows keeps the
    // progress dialog open until the tree has dropped the row; without it the list could be
    // examined before the tree had changed.
    fs::remove(besideAbove.toStdString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !treeRowsRemoved.isEmpty(); }, 30000));
  });
  ASSERT_EQ(pairs.size(), 2u);
  ASSERT_TRUE(fs::is_regular_file(folder + "/a.mp3") && fs::is_regular_file(folder + "/c.mp3"));

  // Each row becomes its name plus its mark, so one comparison checks the order and the marks
  // together.
  QStringList rows;
  for (int row = 0; row < list.RowCount(); ++row) {
    rows << list.CellText(row, MediaColumn::FileName) + (list.IsRowChecked(row) ? " checked" : "");
  }
  EXPECT_EQ(rows, (QStringList{"c.wav checked", "b.wav", "a.wav checked"}));
  EXPECT_EQ(list.sortColumn(), MediaColumn::FileName);
  EXPECT_FALSE(list.sortAscending());
  EXPECT_TRUE(list.horizontalHeader()->isSortIndicatorShown());
  EXPECT_EQ(test::ControlText(*window_, ControlId::CheckedCount), "(2/3)");

  // F5 lists the folder again, outputs included.
  QTest::keyClick(&list, Qt::Key_F5);
  // Three sources and the two outputs a.mp3 and c.mp3 make five rows. Reading the folder again
  // also drops the marks.
  EXPECT_EQ(list.RowCount(), 5);
  EXPECT_EQ(list.CheckedCount(), 0);
}

}  // namespace
}  // namespace quorvane
