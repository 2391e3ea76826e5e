// The media list's times: a Length column read from each file, the range shown as times while
// its cells keep their values, and paths that stay apart however narrow their column.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <fstream>
#include <sys/stat.h>

#include "PreviewTestSupport.h"
#include "UiTestSupport.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"

namespace quorvane {
namespace {

class MediaListTimes : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = sandbox_.Folder("music");
    test::MakeToneWav(folder_.toStdString(), "ten.wav", 10);
    std::ofstream(folder_.toStdString() + "/broken.mp3", std::ios::binary) << "not an mp3 at all";
    // A FIFO named like a media file: reading it would wait for a writer forever.
    ASSERT_EQ(mkfifo((folder_.toStdString() + "/pipe.mp3").c_str(), 0600), 0);
    window_ = sandbox_.OpenMainDialog();
    window_->show();
    test::SelectFolder(*window_, folder_);
  }
  MediaListCtrl& List() { return window_->mediaList(); }
  int Row(const QString& name) { return List().FindRowByPath(folder_ + "/" + name); }
  QString Shown(int row, int column, int role = Qt::DisplayRole) {
    return List().model()->data(List().model()->index(row, column), role).toString();
  }

  test::UiSandbox sandbox_;
  QString folder_;
  std::unique_ptr<MainDialog> window_;
};

TEST_F(MediaListTimes, ColumnsInTheirPlaces) {
  const QHeaderView& header = *List().horizontalHeader();
  QStringList titles;
  for (int visual = 0; visual < header.count(); ++visual) {
    const int column = header.logicalIndex(visual);
    if (!List().isColumnHidden(column))
      titles << List().model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  EXPECT_EQ(titles, (QStringList{"File Name", "Type", "Size", "Length", "Range", "Path"}));
  EXPECT_TRUE(List().isColumnHidden(MediaColumn::EndTime)) << "the range column shows both ends";
}

TEST_F(MediaListTimes, LengthAndRangeAsTimes) {
  ASSERT_EQ(List().RowCount(), 3) << "the FIFO is listed, without being read";
  const struct {
    const char* name;
    const char* begin;
    const char* end;
    const char* length;
    const char* range;
  } cases[] = {
      {"ten.wav", "-1", "-1", "0:10", "whole file"},
      {"ten.wav", "1234", "6580", "0:10", "0:01.2 \u2013 0:06.6"},
      {"ten.wav", "-1", "5000", "0:10", "0:00.0 \u2013 0:05.0"},
      {"ten.wav", "2500", "-1", "0:10", "0:02.5 \u2013 0:10.0"},
      // Without a length the part is told in shares of the file.
      {"broken.mp3", "2000", "8000", "", "20.0% \u2013 80.0%"},
      {"pipe.mp3", "-1", "-1", "", "whole file"},
  };
  for (const auto& c : cases) {
    const int row = Row(QString::fromUtf8(c.name));
    ASSERT_GE(row, 0) << c.name;
    List().SetCellText(row, MediaColumn::BeginTime, c.begin);
    List().SetCellText(row, MediaColumn::EndTime, c.end);
    EXPECT_EQ(Shown(row, MediaColumn::Length), QString::fromUtf8(c.length)) << c.name;
    EXPECT_EQ(Shown(row, MediaColumn::BeginTime), QString::fromUtf8(c.range)) << c.name << " " << c.begin;
    EXPECT_EQ(List().CellText(row, MediaColumn::BeginTime), c.begin) << "the cell keeps its value";
    EXPECT_EQ(List().CellText(row, MediaColumn::EndTime), c.end) << "the cell keeps its value";
  }
}

TEST_F(MediaListTimes, SortingByLengthPutsUnknownLengthsFirst) {
  List().SortByColumn(MediaColumn::Length, false);
  EXPECT_EQ(List().CellText(0, MediaColumn::FileName), "ten.wav");
  List().SortByColumn(MediaColumn::Length, true);
  EXPECT_EQ(List().CellText(2, MediaColumn::FileName), "ten.wav");
}

// Thirty "Track 01.mp3" in as many folders differ only in the middle of their paths: the column
// keeps both ends, and the tooltip holds the whole path.
TEST_F(MediaListTimes, PathsKeepBothEndsAndTheirTooltip) {
  EXPECT_EQ(List().textElideMode(), Qt::ElideMiddle);
  const int row = Row("ten.wav");
  EXPECT_EQ(Shown(row, MediaColumn::Path, Qt::ToolTipRole), folder_ + "/ten.wav");
  const QString name = List().CellText(row, MediaColumn::FileName);
  EXPECT_GE(List().columnWidth(MediaColumn::FileName), List().fontMetrics().horizontalAdvance(name))
      << "the first listing fits the columns to their texts";
}

// A range set in Edit Time is wider than "whole file": its column grows and the path gives up
// the room, so the row still ends at the list's right edge.
TEST_F(MediaListTimes, ARangeWidensItsColumnAndTheRowStillEndsAtTheEdge) {
  const int row = Row("ten.wav");
  List().SetCellText(row, MediaColumn::BeginTime, "1234");
  List().SetCellText(row, MediaColumn::EndTime, "6580");
  List().WidenColumnToContents(MediaColumn::BeginTime);
  EXPECT_GE(List().columnWidth(MediaColumn::BeginTime),
            List().fontMetrics().horizontalAdvance(Shown(row, MediaColumn::BeginTime)));
  int used = 0;
  for (int column = 0; column < List().model()->columnCount(); ++column) {
    if (!List().isColumnHidden(column)) used += List().columnWidth(column);
  }
  EXPECT_LE(used, List().viewport()->width());
}

}  // namespace
}  // namespace quorvane
