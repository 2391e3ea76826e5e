#include "ui/main/FolderListing.h"

#include <QMimeDatabase>
#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "batch/MediaFileName.h"
#include "batch/SheetExpansion.h"
#include "ui/common/PathText.h"
#include "ui/main/MediaFolderScan.h"
#include "ui/main/MediaLength.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/main/MediaListModel.h"
#include "ui/common/TimeText.h"
#include "ui/progress/LogPhrases.h"

namespace quorvane {
namespace {

// Rows handed to the list at a time by the search thread: small enough that the window
// answers between batches, large enough that a big folder does not flood the event queue.
constexpr std::size_t kRowsPerBatch = 400;

std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The audio or video MIME type a file name stands for, or empty: some extensions name other
// types as well (".ts" is also a translation file), and the file's content is not read here.
// The database is safe to use from the search thread; the icon is made where it is drawn.
QString MediaTypeOfName(const QString& fileName) {
  for (const QMimeType& type : QMimeDatabase().mimeTypesForFileName(fileName)) {
    if (type.name().startsWith(QLatin1String("audio/")) || type.name().startsWith(QLatin1String("video/"))) {
      return type.name();
    }
  }
  return {};
}

MediaListRow ToListRow(const MediaFileRow& file) {
  MediaListRow row;
  row.cells = {PathText(file.fileName),
               PathText(file.type),
               QString::fromStdString(file.sizeText),
               QStringLiteral("-1"),
               QStringLiteral("-1"),
               PathText(file.path),
               QString()};
  row.lengthSeconds = MediaLengthSeconds(file.path);
  row.cells[MediaColumn::Length] = LengthText(row.lengthSeconds);
  row.image = file.realMedia ? 1 : 0;
  // Every row's icon comes from the desktop's theme, so that the list shows one family of
  // icons; the list's own images stand in where the theme has none.
  row.fileType = MediaTypeOfName(row.cells[MediaColumn::FileName]);
  return row;
}

// A track of a disc image: its number, title and performer, its length, and the sheet it comes
// from as its path.
MediaListRow TrackRow(const SheetTrack& track, const std::string& listedPath) {
  const SourceTags* tags = track.metadata && track.metadata->tags ? &*track.metadata->tags : nullptr;
  QString name = QStringLiteral("%1").arg(track.number, 2, 10, QLatin1Char('0'));
  if (tags && !tags->title.empty()) name += QLatin1Char(' ') + QString::fromStdString(tags->title);
  if (tags && !tags->artist.empty()) name += QStringLiteral(" \u2013 ") + QString::fromStdString(tags->artist);
  MediaListRow row;
  row.cells = {name, QStringLiteral("cue"), QString(), QStringLiteral("-1"), QStringLiteral("-1"), PathText(listedPath),
               LengthText(track.seconds)};
  row.lengthSeconds = track.seconds;
  row.fileType = QStringLiteral("application/x-cue");
  row.track = std::make_shared<const SheetTrack>(track);
  return row;
}

// A sheet whose tracks can't be found: listed, so that it is not missing without a word, but
// never converted.
MediaListRow RefusedSheetRow(const RefusedSheet& sheet) {
  MediaListRow row;
  const auto slash = sheet.path.find_last_of('/');
  row.cells = {PathText(slash == std::string::npos ? sheet.path : sheet.path.substr(slash + 1)), QStringLiteral("cue"),
               QString(), QStringLiteral("-1"), QStringLiteral("-1"), PathText(sheet.path), QString()};
  row.fileType = QStringLiteral("application/x-cue");
  row.refusal = QString::fromStdString(TranslatedPhrase(sheet.reason));
  return row;
}

}  // namespace

std::vector<MediaListRow> ListRowsOf(const std::vector<std::string>& paths, const std::atomic<bool>& cancel) {
  std::vector<RefusedSheet> refused;
  const std::vector<ExpandedSource> sources = ExpandSheets(paths, SheetOptions{}, refused);
  std::vector<MediaListRow> rows;
  for (const ExpandedSource& source : sources) {
    if (cancel) return rows;
    if (source.track) {
      rows.push_back(TrackRow(*source.track, paths[source.from]));
    } else if (const std::optional<MediaFileRow> file = ReadMediaFileRow(source.path)) {
      rows.push_back(ToListRow(*file));
    }
  }
  for (const RefusedSheet& sheet : refused) rows.push_back(RefusedSheetRow(sheet));
  return rows;
}

FolderListing::FolderListing(MediaListCtrl& list, QObject* parent) : QObject(parent), list_(list) {}

FolderListing::~FolderListing() {
  cancelRequested_ = true;
  if (searchThread_.joinable()) searchThread_.join();
}

void FolderListing::ListFolder(const QString& folder, bool withSubfolders) {
  SetCurrentFolder(PathBytes(folder));
  RunListing(CurrentFolderBytes(), withSubfolders, [](const std::function<void()>& step) { step(); });
}

std::vector<int> FolderListing::AddDropped(const QStringList& paths, const QString& shownFolder) {
  std::vector<std::string> files;
  std::vector<std::string> droppedFiles;
  const std::atomic<bool> never{false};
  for (const QString& dropped : paths) {
    const std::string path = PathBytes(dropped);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      std::vector<std::string> found;
      CollectMediaFiles(path, false, never, found);
      if (found.empty()) CollectMediaFiles(path, true, never, found);
      SortPathsBytewise(found);
      files.insert(files.end(), found.begin(), found.end());
    } else if (IsMediaFileName(path) || IsCueSheetName(path)) {
      files.push_back(path);
      droppedFiles.push_back(path);
    }
  }
  // A file is added once: not when listed already, whole or as the image of listed tracks.
  std::set<std::string> listed;
  for (int row = 0; row < list_.RowCount(); ++row) {
    listed.insert(PathBytes(list_.CellText(row, MediaColumn::Path)));
    if (const auto track = list_.RowTrack(row)) listed.insert(track->imagePath);
  }
  std::vector<std::string> unlisted;
  for (const std::string& path : files) {
    if (listed.insert(path).second) unlisted.push_back(path);
  }
  list_.AddRows(ListRowsOf(unlisted, never));
  SetCurrentFolder(PathBytes(shownFolder));
  // Every row of a dropped file: a dropped sheet's tracks all.
  std::vector<int> droppedRows;
  for (int row = 0; row < list_.RowCount(); ++row) {
    const std::string path = PathBytes(list_.CellText(row, MediaColumn::Path));
    if (std::find(droppedFiles.begin(), droppedFiles.end(), path) != droppedFiles.end()) droppedRows.push_back(row);
  }
  return droppedRows;
}

void FolderListing::StartSearch(const QString& folder, bool withSubfolders) {
  if (searching_) return;
  searching_ = true;
  cancelRequested_ = false;
  SetCurrentFolder(PathBytes(folder));
  Q_EMIT searchStarted();
  searchThread_ = std::thread([this, withSubfolders] { SearchThreadBody(withSubfolders); });
}

void FolderListing::CancelSearch(const QString& folder) {
  if (!searching_) return;
  SetCurrentFolder(PathBytes(folder));
  cancelRequested_ = true;
}

QString FolderListing::currentFolder() const { return PathText(CurrentFolderBytes()); }

void FolderListing::RunListing(const std::string& folder, bool withSubfolders, const Deliver& deliver) {
  std::vector<std::string> found;
  CollectMediaFiles(folder, withSubfolders, cancelRequested_, found);
  if (cancelRequested_) return;
  SortPathsBytewise(found);
  if (cancelRequested_) return;

  deliver([this] { BeginFill(); });
  // The sheets are read before any row is given: an image a sheet cuts is listed as its
  // tracks, never whole as well.
  std::vector<std::string> sheets;
  for (const std::string& path : found) {
    if (IsCueSheetName(path)) sheets.push_back(path);
  }
  std::vector<RefusedSheet> refused;
  const std::vector<ExpandedSource> tracks = ExpandSheets(sheets, SheetOptions{}, refused);
  std::set<std::string> cut;
  for (const ExpandedSource& track : tracks) cut.insert(track.path);

  std::vector<MediaListRow> batch;
  std::size_t nextTrack = 0;
  int rowCount = 0;
  bool complete = true;
  for (const std::string& path : found) {
    if (cancelRequested_) {
      complete = false;
      break;
    }
    if (IsCueSheetName(path)) {
      for (; nextTrack < tracks.size() && sheets[tracks[nextTrack].from] == path; ++nextTrack)
        batch.push_back(TrackRow(*tracks[nextTrack].track, path));
      for (const RefusedSheet& sheet : refused) {
        if (sheet.path == path) batch.push_back(RefusedSheetRow(sheet));
      }
    } else if (cut.count(path) == 0) {
      // A whole file, or the tracks of an image that holds its own sheet.
      for (MediaListRow& row : ListRowsOf({path}, cancelRequested_)) batch.push_back(std::move(row));
    }
    if (batch.size() >= kRowsPerBatch) {
      rowCount += static_cast<int>(batch.size());
      deliver([this, rows = std::move(batch)]() mutable { list_.AddRows(std::move(rows)); });
      batch.clear();
    }
  }
  rowCount += static_cast<int>(batch.size());
  deliver([this, rows = std::move(batch), complete, rowCount]() mutable {
    list_.AddRows(std::move(rows));
    EndFill(complete, rowCount);
  });
}

void FolderListing::SearchThreadBody(bool withSubfolders) {
  const Deliver post = [this](std::function<void()> step) {
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
  };
  RunListing(CurrentFolderBytes(), withSubfolders, post);
  post([this] { Q_EMIT searchListed(); });
  while (cancelRequested_.exchange(false)) RunListing(CurrentFolderBytes(), false, post);
  post([this] { OnSearchThreadDone(); });
}

void FolderListing::OnSearchThreadDone() {
  searchThread_.join();
  searching_ = false;
  Q_EMIT searchFinished();
  // A folder chosen after the thread's last look at the cancel flag is listed here.
  if (cancelRequested_.exchange(false)) ListFolder(currentFolder(), false);
}

void FolderListing::BeginFill() {
  Q_EMIT fillStarted();
  list_.setCursor(Qt::WaitCursor);
  list_.DeleteAllRows();
}

void FolderListing::EndFill(bool complete, int rowCount) {
  list_.unsetCursor();
  Q_EMIT fillEnded(complete, rowCount);
}

void FolderListing::SetCurrentFolder(const std::string& folder) {
  const std::lock_guard<std::mutex> lock(folderMutex_);
  currentFolder_ = WithoutTrailingSlashes(folder);
}

std::string FolderListing::CurrentFolderBytes() const {
  const std::lock_guard<std::mutex> lock(folderMutex_);
  return currentFolder_;
}

}  // namespace quorvane
