#pragma once
#include <QTableView>
#include <QStringList>
#include <memory>

namespace quorvane {

class MediaListModel;
struct MediaListRow;
struct SheetTrack;

// The columns of the media list, in the order of its definition text.
namespace MediaColumn {
inline constexpr int FileName = 0;
inline constexpr int Type = 1;
inline constexpr int Size = 2;
inline constexpr int BeginTime = 3;
inline constexpr int EndTime = 4;
inline constexpr int Path = 5;
inline constexpr int Length = 6;
}  // namespace MediaColumn

// Commands the list's keys and its context menu ask the main window for.
enum class MediaListCommand { Delete, Play, Refresh, Copy, Cut, Paste, CheckAll, UncheckAll, BrowseByExplorer };

// The media list: a report-style list with check boxes, full-row selection of several rows
// and grid lines. Clicking a column header sorts by that column. Rows are addressed by their
// displayed position.
class MediaListCtrl : public QTableView {
  Q_OBJECT

 public:
  explicit MediaListCtrl(QWidget* parent = nullptr);

  // Creates the columns from a definition text ("header,sortType,width;" per column).
  // Returns the number of columns created.
  int CreateColumns(const QString& definition);
  void SetColumnAlignment(int column, Qt::Alignment alignment);
  void SetImages(QList<QIcon> images);
  void SetHeaderTitle(int column, const QString& title);
  // The begin column shows the range as times; the end column, whose value it shows too, is
  // hidden. The cells keep their values.
  void ShowRangeIn(int beginColumn, int endColumn);
  // Shows `column` at the visual place `before` has now.
  void MoveColumnBefore(int column, int before);
  // Each column as wide as its header and texts, the last one taking the room that is left.
  void FitColumnsToContents();
  // Makes a column wide enough for its texts where it is narrower; it never shrinks.
  void WidenColumnToContents(int column);

  int AddRow(const QStringList& cells);
  void AddRows(std::vector<MediaListRow> rows);
  bool SetCellText(int row, int column, const QString& text);
  void SetRowImage(int row, int image);
  void DeleteAllRows();
  void SortByColumn(int column, bool ascending);

  int RowCount() const;
  QString CellText(int row, int column) const;
  bool IsRowChecked(int row) const;
  void SetRowChecked(int row, bool checked);
  int CheckedCount() const;
  // The row whose Path cell equals `path` exactly, or -1.
  int FindRowByPath(const QString& path) const;
  // The Path cells of the checked rows, top to bottom.
  QStringList CheckedPaths() const;
  // The track of a disc image a row stands for; none for a whole file.
  std::shared_ptr<const SheetTrack> RowTrack(int row) const;
  // The row standing for that track, or -1.
  int FindRowOfTrack(const SheetTrack& track) const;

  int sortColumn() const { return sortColumn_; }
  bool sortAscending() const { return sortAscending_; }
  void setFileCommandsEnabled(bool enabled) { fileCommandsEnabled_ = enabled; }

 Q_SIGNALS:
  void checkStateChanged(int row);
  void commandRequested(quorvane::MediaListCommand command);
  void editTimeRequested(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void OnHeaderClicked(int column);

  MediaListModel* model_;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  bool fileCommandsEnabled_ = false;
};

}  // namespace quorvane
