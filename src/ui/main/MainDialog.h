#pragma once
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "settings/EncoderSettings.h"
#include "ui/progress/BatchRequest.h"

namespace Ui {
class MainDialog;
}

namespace quorvane {

class DesktopNotifications;
struct FormatRow;
class FileCommands;
class FolderListing;
class MainWindowGeometry;
class MediaListCtrl;
class MessageBoxPrompts;
class MoreOptionsCommand;
class UrlOpener;
enum class MediaListCommand;

// What the main window starts with.
struct MainDialogStartup {
  QString programFolder;         // Config.ini and the help pages are looked for here
  QString homeFolder;            // opened in the folder tree
  QStringList commandLineFiles;  // listed and checked at start
};

// The program's window: the folder tree, the media list of the selected folder and the
// output options. The close box, the window manager's close key and Ctrl+Q end it (a stray
// Escape, which ends dialogs, does not); its layout and options are saved then.
class MainDialog : public QDialog {
  Q_OBJECT

 public:
  MainDialog(MainDialogStartup startup, UrlOpener& opener, QWidget* parent = nullptr);
  ~MainDialog() override;

  MediaListCtrl& mediaList() const;
  EncoderSettings& encoderSettings() { return encoderSettings_; }
  bool SaveEncoderSettings() const;
  const QString& programFolder() const { return startup_.programFolder; }
  // The folder whose files the list shows.
  QString currentFolder() const;
  // The destination box: its items top to bottom and the selected text ("" when none).
  QStringList destinationItems() const;
  QString destinationText() const;
  // The code of the chosen output format; -1 without a selection.
  int formatIndex() const;
  int bitrateIndex() const;
  // A background search is filling the list.
  bool isSearching() const;
  // What a batch started here uses outside the program; the desktop's own when never set.
  void setBatchServices(const BatchServices& services);

 Q_SIGNALS:
  // "&Start!" or Enter was pressed.
  void startRequested();
  // "More" was pressed with this format selected.
  void moreOptionsRequested(int formatIndex);

 public Q_SLOTS:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Files and folders dropped from a file manager: on the destination box they choose the
  // destination, elsewhere they are listed as the command line's files are.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void SetUpMediaList();
  // The list's columns fitted to their texts, once, when the window is shown with rows.
  void FitColumnsOnce();
  void SetUpAccessibility();
  void DescribeCheckedCount();
  void SetUpOutputOptions();
  void LoadRecentDestinations(const QString& selectedText);
  // The destination box shows "Original directory" in the user's language.
  QString StoredDestination(const QString& shown) const;
  QString ShownDestination(const QString& stored) const;
  void ListCommandLineFiles();
  // Lists the first file's folder and checks the given files in it.
  void ListAndCheck(const QStringList& files);
  void ChooseDestination(const QString& folder);
  // Dropped files and folders join the list; the tree shows the first one's folder.
  void AddDropped(const QStringList& paths);
  void ConnectHandlers();
  void SetUpCommands();

  void OnFormatChanged();
  void ShowBitrateChoice(const FormatRow& row);
  void OnBitrateChanged();
  void OnBrowseDestination();
  void OnOpenDestination();
  void OnHelp();
  void OnAbout();
  void OnFolderSelected(const QString& path);
  void OnSearchSubfoldersClicked();
  void OnTimer();
  void OnListItemChanged();
  void OnListCommand(MediaListCommand command);
  void SetAllRowsChecked(bool checked);
  void RelistCurrentFolder();
  void UpdateCheckedCount();
  void OnStart();

  std::unique_ptr<Ui::MainDialog> ui_;
  MainDialogStartup startup_;
  UrlOpener& opener_;
  std::filesystem::path configIniPath_;
  EncoderSettings encoderSettings_;
  std::unique_ptr<MainWindowGeometry> geometry_;
  std::unique_ptr<FolderListing> listing_;
  std::unique_ptr<MessageBoxPrompts> prompts_;
  std::unique_ptr<FileCommands> fileCommands_;
  std::unique_ptr<MoreOptionsCommand> moreOptions_;
  QTimer searchBlinkTimer_;
  bool countLabelEnabled_ = true;
  bool splitterRestored_ = false;
  bool columnsFitted_ = false;
  bool closed_ = false;
  std::optional<BatchServices> batchServices_;
  std::unique_ptr<DesktopNotifications> notifications_;
};

}  // namespace quorvane
