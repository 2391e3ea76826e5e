#include "ui/main/FolderListing.h"

#include <QMimeDatabase>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "batch/MediaFileName.h"
#include "ui/common/PathText.h"
#include "ui/main/MediaFolderScan.h"
#include "ui/main/MediaLength.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/main/MediaListModel.h"
#include "ui/common/TimeText.h"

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

}  // namespace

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
    } else if (IsMediaFileName(path)) {
      files.push_back(path);
      droppedFiles.push_back(path);
    }
  }
  std::vector<MediaListRow> rows;
  for (const std::string& path : files) {
    if (list_.FindRowByPath(PathText(path)) >= 0) continue;
    const bool alreadyAdded = std::any_of(rows.begin(), rows.end(), [&](const MediaListRow& row) {
      return row.cells[MediaColumn::Path] == PathText(path);
    });
    if (alreadyAdded) continue;
    if (const std::optional<MediaFileRow> file = ReadMediaFileRow(path)) rows.push_back(ToListRow(*file));
  }
  list_.AddRows(std::move(rows));
  SetCurrentFolder(PathBytes(shownFolder));
  std::vector<int> droppedRows;
  for (const std::string& path : droppedFiles) {
    const int row = list_.FindRowByPath(PathText(path));
    if (row >= 0) droppedRows.push_back(row);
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
  std::vector<MediaListRow> batch;
  int rowCount = 0;
  bool complete = true;
  for (const std::string& path : found) {
    if (cancelRequested_) {
      complete = false;
      break;
    }
    const std::optional<MediaFileRow> file = ReadMediaFileRow(path);
    if (!file) continue;
    batch.push_back(ToListRow(*file));
    ++rowCount;
    if (batch.size() == kRowsPerBatch) {
      deliver([this, rows = std::move(batch)]() mutable { list_.AddRows(std::move(rows)); });
      batch.clear();
    }
  }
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
