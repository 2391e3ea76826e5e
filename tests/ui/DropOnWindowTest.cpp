// Files and folders dropped on the window from a file manager, as `text/uri-list` data.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include "UiTestSupport.h"
#include "ui/ControlIds.h"
#include "ui/main/MainDialog.h"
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

TEST_F(DropOnWindow, DroppedFilesAreListedAndCheckedAsTheCommandLinesAre) {
  ASSERT_TRUE(Drop({Url("m/c.wma"), Url("m/a.mp3")}, List()));
  EXPECT_EQ(window_->currentFolder(), sandbox_.Folder("m"));
  EXPECT_EQ(List().RowCount(), 3);
  EXPECT_EQ(Checked(), (QStringList{"a.mp3", "c.wma"}));
  EXPECT_EQ(test::ControlText(*window_, ControlId::CheckedCount), "(2/3)");

  // A dropped folder is listed, nothing checked.
  ASSERT_TRUE(Drop({Url("other")}, List()));
  EXPECT_EQ(window_->currentFolder(), sandbox_.Folder("other"));
  EXPECT_EQ(List().RowCount(), 1);
  EXPECT_EQ(Checked(), QStringList());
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
