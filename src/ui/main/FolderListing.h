#pragma once
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QStringList>

namespace quorvane {

class MediaListCtrl;
struct MediaListRow;

// The rows of the given files, in their order: a cue sheet's tracks (its images not listed
// whole), an image holding its own sheet as its tracks, every other file whole. A sheet that
// can't be read is listed last, refused with its reason.
std::vector<MediaListRow> ListRowsOf(const std::vector<std::string>& paths, const std::atomic<bool>& cancel);

// Fills the media list with a folder's media files (a cue sheet as its tracks), on the user-interface thread or, for a
// search that may take long, on a search thread of its own. The search thread finds the
// files, reads their sizes and types and hands the rows over in batches, so the window keeps
// answering. A search that is cancelled lists the folder it is given instead, without
// subfolders, as often as it is cancelled again.
class FolderListing : public QObject {
  Q_OBJECT

 public:
  explicit FolderListing(MediaListCtrl& list, QObject* parent = nullptr);
  ~FolderListing() override;

  // Lists `folder` (with its subfolders when asked) before returning.
  void ListFolder(const QString& folder, bool withSubfolders);
  // Starts listing `folder` on the search thread; nothing happens while a search runs.
  void StartSearch(const QString& folder, bool withSubfolders);
  // Stops the running search, which then lists `folder` without subfolders.
  void CancelSearch(const QString& folder);
  bool IsSearching() const { return searching_; }
  // Appends rows for the media files of `paths` that the list does not hold yet: a file
  // itself, a folder's files, or where a folder holds none, the files of its subfolders.
  // The list's current folder becomes `shownFolder`. Returns the rows of the dropped files
  // (not those found in folders), new or already listed.
  std::vector<int> AddDropped(const QStringList& paths, const QString& shownFolder);

  // The folder listed last, without a trailing "/" ("/" itself stays).
  QString currentFolder() const;

 Q_SIGNALS:
  void searchStarted();
  void searchListed();  // the search's own listing has ended; a re-listing may follow
  void searchFinished();
  void fillStarted();
  // The rows are in; complete is false when a cancel stopped the listing half way.
  void fillEnded(bool complete, int rowCount);

 private:
  using Deliver = std::function<void(std::function<void()>)>;

  void RunListing(const std::string& folder, bool withSubfolders, const Deliver& deliver);
  void SearchThreadBody(bool withSubfolders);
  void OnSearchThreadDone();
  void BeginFill();
  void EndFill(bool complete, int rowCount);
  void SetCurrentFolder(const std::string& folder);
  std::string CurrentFolderBytes() const;

  MediaListCtrl& list_;
  mutable std::mutex folderMutex_;
  std::string currentFolder_;
  std::atomic<bool> cancelRequested_{false};
  std::thread searchThread_;
  bool searching_ = false;
};

}  // namespace quorvane
