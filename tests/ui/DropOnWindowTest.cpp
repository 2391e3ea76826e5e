// Files and folders dropped on the window from a file manager, as `text/uri-list` data.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <vector>

#include "UiTestSupport.h"
#include "support/TestMedia.h"
#include "ui/ControlIds.h"
#include "ui/main/MainDialog.h"
#include "ui/main/FolderTreeView.h"
#include "ui/main/MediaListCtrl.h"

namespace quorvane {
namespace {

class DropOnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.mp3", "b.wav", "c.wma"}) sandbox_.MakeFile(std::string("m/") + name, 100);
    sandbox_.MakeFile("other/d.mp3", 100);
    window_ = sandbox_.OpenMainDialog();
    window_->show();
  }

  // Drags the addresses over `target` and drops them there; false when the window refused
  // them on entry.
  bool Drop(const QList<QUrl>& urls, QWidget& target) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target.mapTo(window_.get(), target.rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    return drop.isAccepted();
  }
  QUrl Url(const std::string& relative) { return QUrl::fromLocalFile(QString::fromStdString((sandbox_.root() / relative).string())); }
  MediaListCtrl& List() { return window_->mediaList(); }
  QWidget& Destination() { return *FindControl<QComboBox>(window_.get(), ControlId::Destination); }
  QStringList Checked() {
    QStringList names;
    for (const QString& path : List().CheckedPaths()) names << path.section('/', -1);
    return names;
  }

  test::UiSandbox sandbox_;
  std::unique_ptr<MainDialog> window_;
};

// Each drop adds to the list: dropped files come checked, a folder's files unchecked, and rows
// listed before keep their checks. The tree shows the dropped item's folder.
TEST_F(DropOnWindow, DropsAddToTheListAndEarlierChecksStay) {
  sandbox_.MakeFile("album/cd1/x.mp3", 100);
  sandbox_.MakeFile("album/cd2/y.flac", 100);
  sandbox_.MakeFile("album/cover.jpg", 100);
  sandbox_.MakeFile("m/notes.txt", 100);
  std::filesystem::create_directories(sandbox_.root() / "empty");
  const struct {
    std::vector<const char*> dropped;
    const char* shownFolder;
    QStringList rows;
    QStringList checked;
  } steps[] = {
      {{"m/c.wma", "m/a.mp3", "m/notes.txt"}, "m", {"c.wma", "a.mp3"}, {"c.wma", "a.mp3"}},
      {{"other"}, "other", {"c.wma", "a.mp3", "d.mp3"}, {"c.wma", "a.mp3"}},
      // Already listed: no second row, and the drop checks it.
      {{"other/d.mp3", "m/a.mp3"}, "other", {"c.wma", "a.mp3", "d.mp3"}, {"c.wma", "a.mp3", "d.mp3"}},
      // Media only in subfolders: listed from there, as a search of subfolders does.
      {{"album"}, "album", {"c.wma", "a.mp3", "d.mp3", "x.mp3", "y.flac"}, {"c.wma", "a.mp3", "d.mp3"}},
      {{"empty"}, "empty", {"c.wma", "a.mp3", "d.mp3", "x.mp3", "y.flac"}, {"c.wma", "a.mp3", "d.mp3"}},
  };
  auto* tree = window_->findChild<FolderTreeView*>();
  ASSERT_NE(tree, nullptr);
  for (const auto& step : steps) {
    QList<QUrl> urls;
    for (const char* path : step.dropped) urls << Url(path);
    ASSERT_TRUE(Drop(urls, List())) << step.shownFolder;
    QStringList rows;
    for (int row = 0; row < List().RowCount(); ++row) rows << List().CellText(row, MediaColumn::FileName);
    EXPECT_EQ(rows, step.rows) << step.shownFolder;
    QStringList checked = Checked();
    QStringList expected = step.checked;
    checked.sort();
    expected.sort();
    EXPECT_EQ(checked, expected) << step.shownFolder;
    EXPECT_EQ(test::ControlText(*window_, ControlId::CheckedCount),
              QStringLiteral("(%1/%2)").arg(step.checked.size()).arg(step.rows.size()))
        << step.shownFolder;
    EXPECT_EQ(window_->currentFolder(), sandbox_.Folder(step.shownFolder));
    EXPECT_EQ(tree->GetSelectedPath(), sandbox_.Folder(step.shownFolder)) << "the tree shows the folder";
  }
}

// A dropped sheet comes as its tracks, checked; its image is not added whole, even when
// dropped with it, and a second drop adds nothing.
TEST_F(DropOnWindow, ADroppedSheetAddsItsTracks) {
  const std::string disc = sandbox_.Folder("disc").toStdString();
  const auto made = test::RunProcess({"sox", "-V1", "-n", "-r", "44100", "-c", "2", "-b", "16", disc + "/disc.wav",
                                      "synth", "4", "sine", "440"});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  std::ofstream(disc + "/disc.cue") << "FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"A\"\n"
                                       "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n";
  for (int drop = 0; drop < 2; ++drop) {
    ASSERT_TRUE(Drop({Url("disc/disc.cue"), Url("disc/disc.wav")}, List()));
    QStringList rows;
    for (int row = 0; row < List().RowCount(); ++row) rows << List().CellText(row, MediaColumn::FileName);
    EXPECT_EQ(rows, (QStringList{"01 A", "02"})) << "drop " << drop;
    EXPECT_EQ(Checked(), (QStringList{"disc.cue", "disc.cue"})) << "drop " << drop;
  }
}

TEST_F(DropOnWindow, ADropOnTheDestinationBoxChoosesTheDestination) {
  const struct {
    const char* dropped;
    const char* destination;
  } cases[] = {{"other", "other"}, {"m/b.wav", "m"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Drop({Url(c.dropped)}, Destination())) << c.dropped;
    EXPECT_EQ(window_->destinationText(), sandbox_.Folder(c.destination)) << c.dropped;
    EXPECT_EQ(List().RowCount(), 0) << "the list stays as it was";
  }
}

TEST_F(DropOnWindow, WhatIsNoLocalFileIsRefused) {
  EXPECT_FALSE(Drop({QUrl("https://example.com/a.mp3")}, List()));
  EXPECT_EQ(List().RowCount(), 0);
}

}  // namespace
}  // namespace quorvane
