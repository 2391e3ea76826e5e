#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

#include "batch/SheetTracks.h"

#include "ui/main/ColumnDefinition.h"

namespace quorvane {

struct MediaListRow {
  QStringList cells;  // one text per column
  bool checked = false;
  int image = 0;  // index into the image list
  // A MIME type name: the row shows that type's icon from the desktop's icon theme instead of
  // its image, or its image when the theme has none. Empty for the image.
  QString fileType;
  double lengthSeconds = -1;  // the file's playing time; negative when unknown
  // A track of a disc image: the row stands for that part of the image, with the track's tags;
  // its range is a part of the track. Its Path cell names the sheet.
  std::shared_ptr<const SheetTrack> track;
  // Why the row's file can't be converted (a cue sheet that can't be read): it can't be
  // checked, and its range column says why.
  QString refusal;
};

// The rows of the media list: text cells, a check box and an image in the first column.
class MediaListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit MediaListModel(QObject* parent = nullptr);

  void setColumns(std::vector<ColumnDefinition> columns);
  const std::vector<ColumnDefinition>& columns() const { return columns_; }
  void setColumnAlignment(int column, Qt::Alignment alignment);
  void setImages(QList<QIcon> images);
  // A header text other than the column's name in the definition.
  void setHeaderTitle(int column, const QString& title);
  // The begin column shows the part of the file that its cell and the end column's cell
  // hold (ten-thousandths of the length, -1 for an open end) as times; the cells keep
  // their values.
  void setRangeColumns(int beginColumn, int endColumn);

  // Appends the rows at the end and returns the index of the first.
  int appendRows(std::vector<MediaListRow> rows);
  bool setCellText(int row, int column, const QString& text);
  void setRowImage(int row, int image);
  void clear();

  QString cellText(int row, int column) const;
  bool isChecked(int row) const;
  std::shared_ptr<const SheetTrack> trackOf(int row) const;
  void setChecked(int row, bool checked);
  int checkedCount() const;

  // Reorders the rows by one column's texts as that column's sort type says; rows that
  // compare equal keep their order, and selections follow their rows.
  void sortRows(int column, bool ascending);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 Q_SIGNALS:
  // A row's check box changed, by the user or by code.
  void checkStateChanged(int row);

 private:
  bool IsColumn(int column) const;
  bool IsCell(int row, int column) const;
  QIcon FileTypeIcon(const QString& fileType, int fallbackImage) const;
  QString RangeText(const MediaListRow& row) const;

  std::vector<ColumnDefinition> columns_;
  std::vector<Qt::Alignment> alignments_;
  std::vector<QString> headerTitles_;
  int rangeBeginColumn_ = -1;
  int rangeEndColumn_ = -1;
  QList<QIcon> images_;
  mutable QHash<QString, QIcon> fileTypeIcons_;  // looked up in the theme once per type and image
  std::vector<MediaListRow> rows_;
};

}  // namespace quorvane
