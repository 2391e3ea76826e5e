/*
 * Runs the main window, joining the folder tree, the media list, the output choices and the
 * commands, while helper objects do the longer work. The constructor sets the parts up in a fixed
 * order, because later steps use what earlier ones made. After that, a folder choice or a list
 * command goes to the folder listing, whose signals come back to update the count and loading
 * labels. The encoder settings are held here, shared by reference with the option helpers, and
 * written to the config file when the window closes as well as after a bitrate change.
 */
#include "ui/main/MainDialog.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QShortcut>
#include <QUrl>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "ui/dialogs/AboutDialog.h"
#include "ui/common/PathText.h"
#include "ui/common/ProductInfo.h"
#include "ui/common/SettingsKeys.h"
#include "ui/common/SettingsStore.h"
#include "media/FormatTable.h"
#include "settings/ConfigLocation.h"
#include "settings/EncoderSettingsFile.h"
#include "ui/dialogs/CFolderDialog.h"
#include "ui/dialogs/MoreOptionsCommand.h"
#include "ui/dialogs/OptionLists.h"
#include "ui/dialogs/UrlOpener.h"
#include "ui/main/DestinationSearch.h"
#include "ui/main/EditTimeCommand.h"
#include "ui/main/LoudnessChoice.h"
#include "ui/main/FileClipboard.h"
#include "ui/main/FileCommands.h"
#include "ui/main/FileTrash.h"
#include "ui/main/FolderListing.h"
#include "ui/main/FrameAccessible.h"
#include "ui/main/MainWindowGeometry.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/main/MessageBoxPrompts.h"
#include "ui/progress/BatchStart.h"
#include "ui/progress/DesktopNotifications.h"
#include "ui/progress/LogindPowerControl.h"
#include "ui/progress/ThemeCompletionSound.h"
#include "ui_MainDialog.h"

namespace quorvane {
namespace {

// The columns stand in the order in which FolderListing fills a row's cells: name, type, size,
// begin, end, path, length. Changing the order here alone would put texts under the wrong titles.
const char* const kMediaColumns = "FileName,0,160;Type,0,50;Size,3,80;BeginTime,3,80;EndTime,3,80;Path,0,300;Length,4,60;";
// The macro only marks the text for the translators; the lookup happens where tr() is called with
// it.
const char* const kFolderDialogTitle = QT_TRANSLATE_NOOP("quorvane::MainDialog", "Select destination folder");
constexpr int kBlinkIntervalMs = 500;
// The destination box's first item as the user reads it; the settings keep its English name.
const char* const kOriginalDirectoryShown = QT_TRANSLATE_NOOP("quorvane::MainDialog", "Original directory");

// The help page beside the program (build tree, portable copy), else in the installed data.
QString HelpPage(const QString& programFolder) {
  const QString besideProgram = QDir(programFolder).filePath(QStringLiteral("help/index.html"));
  if (QFileInfo::exists(besideProgram)) return besideProgram;
  const std::filesystem::path installed = InstalledDataFolder(PathBytes(programFolder));
  // When there is no installed data folder either, the path beside the program is returned
  // although no page was found there.
  return installed.empty() ? besideProgram : PathText((installed / "help/index.html").string());
}

// The absolute form of a command-line path, "." and ".." taken out.
std::filesystem::path AbsolutePath(const QString& pathText) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(PathBytes(pathText), error);
  // Only the text is tidied: "/music/a/../b.mp3" becomes "/music/b.mp3", links are not followed
  // and the file need not exist. ListAndCheck and FolderListing::AddDropped compare paths as text,
  // so one file must not come in two spellings.
  return (error ? std::filesystem::path(PathBytes(pathText)) : absolute).lexically_normal();
}

}  // namespace

MainDialog::MainDialog(MainDialogStartup startup, UrlOpener& opener, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::MainDialog>()), startup_(std::move(startup)), opener_(opener) {
  ui_->setupUi(this);
  // These flags replace the dialog's own, which gives the window its minimise and maximise
  // buttons.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(QIcon(kAppIconResource));
  configIniPath_ = ConfigIniPath(startup_.programFolder.toStdString());
  std::string settingsProblem;
  encoderSettings_ = LoadEncoderSettings(configIniPath_, &settingsProblem);
  if (!settingsProblem.empty())
    qWarning("%s: not read, the default settings are used: %s", configIniPath_.c_str(), settingsProblem.c_str());
  setWindowTitle(QStringLiteral("%1 %2").arg(kProductName, kProductVersion));

  SetUpMediaList();
  SetUpAccessibility();
  ui_->treeFolders_1033->ShowStartFolders(startup_.homeFolder);

  ui_->splitterFolders->setStretchFactor(0, 0);
  ui_->splitterFolders->setStretchFactor(1, 1);
  // The move and resize handlers use geometry_ without a check, so it has to exist before the
  // window is shown and those events arrive.
  geometry_ = std::make_unique<MainWindowGeometry>(*this, *ui_->splitterFolders, *ui_->treeFolders_1033,
                                                   *ui_->listMedia_1014);
  geometry_->Restore();

  SetUpOutputOptions();
  LoadRecentDestinations(GetProfileString(SettingsKey::OutDir, SettingsKey::OriginalDirectory));
  // The handlers are connected before the command line's files are listed, so that the end of that
  // listing and the ticks set after it reach the count label. They need listing_, which
  // SetUpMediaList has made.
  ConnectHandlers();
  SetUpCommands();
  ListCommandLineFiles();
  ui_->listMedia_1014->setFileCommandsEnabled(true);
  setAcceptDrops(true);
  // Selecting a format in code does not emit activated, so the state of the options button and the
  // bitrate box is brought up to date by hand.
  OnFormatChanged();
}

// A unique_ptr needs the full type to delete what it holds, and here the types are complete.
MainDialog::~MainDialog() = default;

MediaListCtrl& MainDialog::mediaList() const { return *ui_->listMedia_1014; }

// The namespace is spelled out because the member's own name hides the free function.
bool MainDialog::SaveEncoderSettings() const { return quorvane::SaveEncoderSettings(encoderSettings_, configIniPath_); }

QString MainDialog::currentFolder() const { return listing_->currentFolder(); }

QStringList MainDialog::destinationItems() const {
  QStringList items;
  for (int item = 0; item < ui_->comboDestination_1023->count(); ++item)
    items.append(StoredDestination(ui_->comboDestination_1023->itemText(item)));
  return items;
}

QString MainDialog::destinationText() const { return StoredDestination(ui_->comboDestination_1023->currentText()); }

// The settings and the searches through the destinations use the English name, while the box shows
// the translated one. This and ShownDestination convert that single item each way and pass other
// texts through unchanged.
QString MainDialog::StoredDestination(const QString& shown) const {
  return shown == tr(kOriginalDirectoryShown) ? QString::fromLatin1(SettingsKey::OriginalDirectory) : shown;
}

QString MainDialog::ShownDestination(const QString& stored) const {
  return stored == QLatin1String(SettingsKey::OriginalDirectory) ? tr(kOriginalDirectoryShown) : stored;
}

// Gives the format's code, not its place in the box: formats without a task are left out of the
// box, so the two can differ. It is -1 when nothing is selected.
int MainDialog::formatIndex() const {
  const QVariant code = ui_->comboFormat_1019->currentData();
  return code.isValid() ? code.toInt() : -1;
}

int MainDialog::bitrateIndex() const { return ui_->comboBitrate_1026->currentIndex(); }

bool MainDialog::isSearching() const { return listing_->IsSearching(); }

void MainDialog::done(int result) {
  // Closing the visible dialog, accepting it and rejecting it all end here. The flag keeps a
  // second call from saving again, and the saving comes before QDialog::done hides the window.
  if (!closed_) {
    closed_ = true;
    geometry_->Save();
    SaveEncoderSettings();
  }
  QDialog::done(result);
}

void MainDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog would take Escape as a rejection and close the main window, so the key is swallowed
  // here.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void MainDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show restores the splitter; later ones keep the position the user has given it.
  if (!splitterRestored_) {
    splitterRestored_ = true;
    geometry_->RestoreSplitter();
    // Rows listed before the window was shown (the command line's) are measured once it is
    // laid out.
    QMetaObject::invokeMethod(this, [this] { if (mediaList().RowCount() > 0) FitColumnsOnce(); }, Qt::QueuedConnection);
  }
}

void MainDialog::FitColumnsOnce() {
  // Called both on the first show and after a listing with rows. While the window is hidden the
  // flag stays unset, so a later call can still do the fitting; once done, further listings leave
  // the column widths alone.
  if (columnsFitted_ || !isVisible()) return;
  columnsFitted_ = true;
  mediaList().FitColumnsToContents();
}

void MainDialog::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  geometry_->Track();
}

void MainDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  geometry_->Track();
}

void MainDialog::SetUpMediaList() {
  MediaListCtrl& list = *ui_->listMedia_1014;
  // The order matters: FolderListing gives a row image 1 for a RealMedia file and 0 for any other.
  list.SetImages({QIcon(QStringLiteral(":/quorvane/media.svg")), QIcon(QStringLiteral(":/quorvane/realmedia.svg"))});
  list.CreateColumns(kMediaColumns);
  list.SetColumnAlignment(MediaColumn::Size, Qt::AlignRight);
  list.SetColumnAlignment(MediaColumn::BeginTime, Qt::AlignRight);
  list.SetColumnAlignment(MediaColumn::EndTime, Qt::AlignRight);
  list.SetColumnAlignment(MediaColumn::Path, Qt::AlignLeft);
  list.SetColumnAlignment(MediaColumn::Length, Qt::AlignRight);
  list.SetHeaderTitle(MediaColumn::FileName, tr("File Name"));
  list.SetHeaderTitle(MediaColumn::Type, tr("Type"));
  list.SetHeaderTitle(MediaColumn::Size, tr("Size"));
  list.SetHeaderTitle(MediaColumn::Path, tr("Path"));
  list.SetHeaderTitle(MediaColumn::Length, tr("Length"));
  list.SetHeaderTitle(MediaColumn::BeginTime, tr("Range"));
  list.ShowRangeIn(MediaColumn::BeginTime, MediaColumn::EndTime);
  list.MoveColumnBefore(MediaColumn::Length, MediaColumn::BeginTime);
  // Made after the columns, since the listing starts to fill this list, and before
  // ConnectHandlers, which connects to its signals.
  listing_ = std::make_unique<FolderListing>(list);

  // The label is hidden and shown again as it blinks; without its kept place the layout around it
  // would shift each time.
  QSizePolicy keepPlace = ui_->labelLoading_1084->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  ui_->labelLoading_1084->setSizePolicy(keepPlace);
  ui_->labelLoading_1084->hide();
  searchBlinkTimer_.setInterval(kBlinkIntervalMs);
}

void MainDialog::SetUpAccessibility() {
  InstallFrameAccessibility();
  // A label tied to its control names it for screen readers and moves to it on its key.
  ui_->labelSelectDirectory->setBuddy(ui_->treeFolders_1033);
  ui_->labelMediaFileList_1027->setBuddy(ui_->listMedia_1014);
  ui_->labelCheckedCount_1094->setBuddy(ui_->listMedia_1014);
  ui_->labelDestination_1058->setBuddy(ui_->comboDestination_1023);
  ui_->labelFormat_1060->setBuddy(ui_->comboFormat_1019);
  // Item views are not named by their labels, and on Linux a combo box is named by its
  // current text: the views get names, the unlabelled bitrate box a description.
  ui_->listMedia_1014->setAccessibleName(tr("Media File List"));
  ui_->treeFolders_1033->setAccessibleName(tr("Select Directory"));
  ui_->labelCheckedCount_1094->setAccessibleDescription(tr("Checked files / all files"));
  ui_->comboBitrate_1026->setAccessibleDescription(tr("MP3 bitrate"));
  DescribeCheckedCount();
}

// The spoken counterpart of the count label. It is renewed after a fill and whenever the label is,
// so that screen readers hear the same numbers.
void MainDialog::DescribeCheckedCount() {
  const MediaListCtrl& list = mediaList();
  ui_->listMedia_1014->setAccessibleDescription(
      tr("%1 of %2 files checked").arg(list.CheckedCount()).arg(list.RowCount()));
}

void MainDialog::SetUpOutputOptions() {
  ui_->comboBitrate_1026->setCurrentIndex(encoderSettings_.MP3.CBR);
  // The box offers the formats something writes; each item carries its format code.
  for (const FormatRow& row : AllFormats()) {
    if (row.task != FormatTask::None)
      ui_->comboFormat_1019->addItem(QString::fromUtf8(row.name.data(), static_cast<int>(row.name.size())), row.code);
  }
  // A format the box does not offer leaves it without a selection.
  ui_->comboFormat_1019->setCurrentIndex(ui_->comboFormat_1019->findData(encoderSettings_.General.OutputFormat));
  ui_->checkSearchSubdirectories_1085->setChecked(false);
}

// Fills the box from the numbered entries, where entry 1 falls back to the original directory. If
// the box starts empty and entries 1, 2 and 4 are stored, entry 4 would need index 3 while the box
// holds two items, so it is dropped.
void MainDialog::LoadRecentDestinations(const QString& selectedText) {
  QComboBox& box = *ui_->comboDestination_1023;
  for (int number = 1; number <= SettingsKey::RecentDestinationCount; ++number) {
    const QString name = QStringLiteral("%1%2").arg(SettingsKey::OutputDirPrefix).arg(number);
    const QString value = GetProfileString(name, number == 1 ? SettingsKey::OriginalDirectory : QString());
    // An entry after a gap has no place to go and is left out.
    if (!value.isEmpty() && number - 1 <= box.count()) box.insertItem(number - 1, ShownDestination(value));
  }
  // The stored forms are searched, because selectedText comes from the settings and not from the
  // translated box.
  box.setCurrentIndex(FindDestinationPrefix(destinationItems(), selectedText));
}

void MainDialog::ListCommandLineFiles() { ListAndCheck(startup_.commandLineFiles); }

// Lists the folder of the first file only; a file from another folder matches no row and is passed
// over. When the first file does not exist, an empty folder name is listed.
void MainDialog::ListAndCheck(const QStringList& files) {
  if (files.isEmpty()) return;
  const std::filesystem::path first = AbsolutePath(files.front());
  std::error_code error;
  listing_->ListFolder(std::filesystem::exists(first, error) ? PathText(first.parent_path().string()) : QString(),
                       false);
  MediaListCtrl& list = mediaList();
  std::set<std::string> wanted;
  for (const QString& file : files) wanted.insert(AbsolutePath(file).string());
  for (int row = 0; row < list.RowCount(); ++row) {
    // Every row is set, so rows that were not asked for end up unchecked. The tracks of a cue
    // sheet carry the sheet's path, so naming the sheet checks them all.
    list.SetRowChecked(row, wanted.count(PathBytes(list.CellText(row, MediaColumn::Path))) != 0);
  }
}

void MainDialog::ConnectHandlers() {
  // activated reports the user's choice only, so the indexes set in code while the window is built
  // or refreshed do not run these handlers.
  connect(ui_->comboFormat_1019, &QComboBox::activated, this, &MainDialog::OnFormatChanged);
  connect(ui_->comboBitrate_1026, &QComboBox::activated, this, &MainDialog::OnBitrateChanged);
  connect(ui_->buttonBrowse_1025, &QPushButton::clicked, this, &MainDialog::OnBrowseDestination);
  connect(ui_->buttonOpen_1029, &QPushButton::clicked, this, &MainDialog::OnOpenDestination);
  connect(ui_->buttonHelp_57670, &QPushButton::clicked, this, &MainDialog::OnHelp);
  connect(ui_->buttonAbout_1063, &QPushButton::clicked, this, &MainDialog::OnAbout);
  connect(ui_->buttonMore_1028, &QPushButton::clicked, this, [this] { Q_EMIT moreOptionsRequested(formatIndex()); });
  connect(ui_->buttonStart_1, &QPushButton::clicked, this, &MainDialog::startRequested);
  connect(this, &MainDialog::startRequested, this, &MainDialog::OnStart);
  connect(ui_->treeFolders_1033, &FolderTreeView::folderSelected, this, &MainDialog::OnFolderSelected);
  connect(ui_->checkSearchSubdirectories_1085, &QCheckBox::clicked, this, &MainDialog::OnSearchSubfoldersClicked);
  connect(&searchBlinkTimer_, &QTimer::timeout, this, &MainDialog::OnTimer);

  MediaListCtrl& list = mediaList();
  connect(&list, &MediaListCtrl::checkStateChanged, this, &MainDialog::OnListItemChanged);
  connect(&list, &MediaListCtrl::commandRequested, this, &MainDialog::OnListCommand);
  connect(&list, &MediaListCtrl::editTimeRequested, this, [this] { OnEditTime(mediaList(), encoderSettings_, this); });
  // Row changes during a fill would otherwise rewrite the count label again and again with passing
  // numbers.
  connect(listing_.get(), &FolderListing::fillStarted, this, [this] { countLabelEnabled_ = false; });
  connect(listing_.get(), &FolderListing::fillEnded, this, [this](bool complete, int rowCount) {
    // New rows count as unchecked, so 12 rows give "(0/12)". A listing stopped half way leaves the
    // text alone, as the listing that follows the cancel sets it.
    if (complete) ui_->labelCheckedCount_1094->setText(QStringLiteral("(0/%1)").arg(rowCount));
    if (rowCount > 0) FitColumnsOnce();
    DescribeCheckedCount();
    countLabelEnabled_ = true;
  });
  connect(listing_.get(), &FolderListing::searchStarted, this, [this] {
    ui_->labelLoading_1084->show();
    searchBlinkTimer_.start();
  });
  // The label stops at searchListed and not at searchFinished: after a cancel the search thread
  // goes on to list the chosen folder, and that is no longer shown as a search.
  connect(listing_.get(), &FolderListing::searchListed, this, [this] {
    searchBlinkTimer_.stop();
    ui_->labelLoading_1084->hide();
  });
}

void MainDialog::OnFormatChanged() {
  const FormatRow* row = FormatRowOfCode(formatIndex());
  // With no format selected the code is -1, and the controls stay as they are.
  if (row == nullptr) return;
  ui_->buttonMore_1028->setEnabled(row->dialog != FormatDialog::None);
  ShowBitrateChoice(*row);
}

void MainDialog::ShowBitrateChoice(const FormatRow& row) {
  // A variable bitrate or a quality chosen in the format's options leaves no bitrate to
  // choose here: the box says what applies instead.
  QString instead;
  if (row.task == FormatTask::Mp3 && encoderSettings_.MP3.CBR_VBR == 1) instead = tr("VBR");
  if (row.task == FormatTask::OggVorbis && encoderSettings_.OGG.MODE == 1)
    instead = tr("quality %1").arg(encoderSettings_.OGG.QUALITY);
  QComboBox& box = *ui_->comboBitrate_1026;
  box.setPlaceholderText(instead);
  // A combo box shows its placeholder only while no item is selected, hence -1. The stored bitrate
  // is not touched and comes back when a format that uses it is chosen.
  SelectStoredIndex(box, instead.isEmpty() ? encoderSettings_.MP3.CBR : -1);
  // WMA's bitrate comes from the chosen profile, so the list is off for it.
  box.setEnabled(row.choosesBitrate && instead.isEmpty());
}

// MP3 and WMA share this one box, so both settings take the same index. The -1 set by
// ShowBitrateChoice does not get here, because it is no choice of the user's.
void MainDialog::OnBitrateChanged() {
  const auto index = static_cast<std::int8_t>(bitrateIndex());
  encoderSettings_.MP3.CBR = index;
  encoderSettings_.WMA.CBR = index;
  SaveEncoderSettings();
}

void MainDialog::OnBrowseDestination() {
  CFolderDialog dialog(tr(kFolderDialogTitle), destinationText(), this);
  if (dialog.DoModal() != CFolderDialog::Chosen) return;
  ChooseDestination(dialog.selectedFolder());
}

void MainDialog::ChooseDestination(const QString& chosen) {
  QComboBox& box = *ui_->comboDestination_1023;
  const int found = FindDestinationPrefix(destinationItems(), chosen);
  // The search may return an item that matches only in part, so the text is compared in full
  // before the item is reused.
  if (found >= 0 && box.itemText(found) == chosen) {
    box.setCurrentIndex(found);
    return;
  }
  // A new folder goes in second place, which keeps the first item where it is.
  box.insertItem(1, chosen);
  box.setCurrentIndex(1);
}

void MainDialog::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only if the drag was accepted on entering, so drags without file paths end
  // here.
  if (!ReadFileListMimeData(event->mimeData()).paths.isEmpty()) event->acceptProposedAction();
}

void MainDialog::dropEvent(QDropEvent* event) {
  const QStringList paths = ReadFileListMimeData(event->mimeData()).paths;
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  const QFileInfo first(paths.front());
  QComboBox& destination = *ui_->comboDestination_1023;
  // childAt returns the innermost widget, which can be a part inside the combo box, so its
  // ancestors count as a hit too.
  QWidget* target = childAt(event->position().toPoint());
  if (target && (target == &destination || destination.isAncestorOf(target))) {
    // A folder dropped on the destination box becomes the destination; a file, its folder.
    ChooseDestination(first.isDir() ? first.absoluteFilePath() : first.absolutePath());
  } else if (!listing_->IsSearching()) {
    // During a search nothing is added: BeginFill could delete the new rows, or they could end up
    // among the search's batches.
    AddDropped(paths);
  }
}

void MainDialog::AddDropped(const QStringList& paths) {
  const QFileInfo first(paths.front());
  // The first path decides which folder the window shows, even when the others come from
  // elsewhere.
  const QString folder = first.isDir() ? first.absoluteFilePath() : first.absolutePath();
  QStringList absolute;
  for (const QString& path : paths) absolute.append(PathText(AbsolutePath(path).string()));
  const std::vector<int> droppedRows = listing_->AddDropped(absolute, folder);
  // ShowFolder selects without emitting folderSelected; a real choice would list the folder and
  // replace the rows just added.
  ui_->treeFolders_1033->ShowFolder(folder);
  for (const int row : droppedRows) mediaList().SetRowChecked(row, true);
  // Adding dropped rows emits no fill signals, so the count is renewed here. That is needed even
  // when no row was checked, as the total may have grown.
  UpdateCheckedCount();
}

void MainDialog::OnOpenDestination() {
  const QString destination = destinationText();
  // "Original directory" is no path; it stands for the folder now listed.
  const QString folder = destination == SettingsKey::OriginalDirectory ? currentFolder() : destination;
  // A local folder, never read as an address: a destination text cannot start a program.
  if (!folder.isEmpty()) OpenOrWarn(opener_, LocalFileUrl(folder), this);
}

void MainDialog::OnHelp() { OpenOrWarn(opener_, QUrl::fromLocalFile(HelpPage(programFolder())), this); }

void MainDialog::OnAbout() {
  AboutDialog about(opener_, this);
  about.exec();
}

void MainDialog::OnFolderSelected(const QString& path) {
  // setChecked does not emit clicked, so clearing the box starts no search of its own.
  ui_->checkSearchSubdirectories_1085->setChecked(false);
  if (listing_->IsSearching()) {
    // The search thread lists the new folder itself once it notices the cancel. Listing it here as
    // well would have two listings filling the same rows.
    listing_->CancelSearch(path);
    return;
  }
  listing_->ListFolder(path, false);
}

void MainDialog::OnSearchSubfoldersClicked() {
  const bool withSubfolders = ui_->checkSearchSubdirectories_1085->isChecked();
  // A click during a search means stop, whichever way the tick went. The box is cleared because
  // the listing that follows leaves out subfolders.
  if (listing_->IsSearching()) {
    ui_->checkSearchSubdirectories_1085->setChecked(false);
    const QString selected = ui_->treeFolders_1033->GetSelectedPath();
    listing_->CancelSearch(selected.isEmpty() ? currentFolder() : selected);
    return;
  }
  // Clearing the tick comes here too and lists the folder again without its subfolders.
  listing_->StartSearch(currentFolder(), withSubfolders);
}

// With a tick every 500 ms, the label takes one second to go off and come back.
void MainDialog::OnTimer() { ui_->labelLoading_1084->setVisible(!ui_->labelLoading_1084->isVisible()); }

void MainDialog::OnListItemChanged() {
  // Off during fills and bulk changes, which renew the count themselves when they are through.
  if (countLabelEnabled_) UpdateCheckedCount();
}

void MainDialog::SetUpCommands() {
  // The file commands keep a reference to the prompts, so these are made first and must live as
  // long as the commands do.
  prompts_ = std::make_unique<MessageBoxPrompts>(this);
  fileCommands_ = std::make_unique<FileCommands>(mediaList(), opener_, DesktopTrash(), *prompts_);
  moreOptions_ = std::make_unique<MoreOptionsCommand>(
      encoderSettings_, [this] { return SaveEncoderSettings(); }, *ui_->comboBitrate_1026, this);
  connect(this, &MainDialog::moreOptionsRequested, this, [this](int format) {
    moreOptions_->Run(format);
    // The options may have switched between a fixed and a variable bitrate or changed the quality,
    // which the bitrate box has to show.
    OnFormatChanged();
  });
  // The window is its parent and deletes it, so no pointer is kept; the save function captures the
  // window and must not outlive it.
  new LoudnessChoice(
      encoderSettings_, [this] { return SaveEncoderSettings(); }, *ui_->comboLoudness, *ui_->spinLoudnessTarget, this);
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  quit->setContext(Qt::WindowShortcut);
  // Closing this way passes through done(), so the geometry and settings are saved as with the
  // close button.
  connect(quit, &QShortcut::activated, this, &QWidget::close);
}

void MainDialog::OnListCommand(MediaListCommand command) {
  switch (command) {
    case MediaListCommand::CheckAll:
    case MediaListCommand::UncheckAll:
      SetAllRowsChecked(command == MediaListCommand::CheckAll);
      break;
    case MediaListCommand::Refresh:
      RelistCurrentFolder();
      break;
    default:
      // Run tells whether files may have changed; only then is the folder read again.
      if (fileCommands_->Run(command, currentFolder())) RelistCurrentFolder();
      break;
  }
}

void MainDialog::SetAllRowsChecked(bool checked) {
  MediaListCtrl& list = mediaList();
  // Each row's change would renew the label; switched off, a list of 500 rows renews it once, at
  // the end.
  countLabelEnabled_ = false;
  for (int row = 0; row < list.RowCount(); ++row) list.SetRowChecked(row, checked);
  countLabelEnabled_ = true;
  UpdateCheckedCount();
}

void MainDialog::RelistCurrentFolder() {
  // A running search is already listing the current folder.
  if (!listing_->IsSearching()) {
    // This listing runs on the user-interface thread, so the window does not answer until it is
    // complete, subfolders included.
    listing_->ListFolder(currentFolder(), ui_->checkSearchSubdirectories_1085->isChecked());
  }
}

void MainDialog::UpdateCheckedCount() {
  const MediaListCtrl& list = mediaList();
  ui_->labelCheckedCount_1094->setText(QStringLiteral("(%1/%2)").arg(list.CheckedCount()).arg(list.RowCount()));
  DescribeCheckedCount();
}

void MainDialog::setBatchServices(const BatchServices& services) { batchServices_ = services; }

void MainDialog::OnStart() {
  // Made at the first start and kept for later ones.
  if (!notifications_) notifications_ = std::make_unique<DesktopNotifications>();
  // Services that were set replace the desktop's as a whole; a null member is not filled in from
  // the defaults.
  const BatchServices services = batchServices_.value_or(
      BatchServices{&opener_, &DesktopPowerControl(), &DesktopCompletionSound(), notifications_.get()});
  // The BatchStart object is a temporary and is gone when its OnStart returns.
  BatchStart(*this, services).OnStart();
}

}  // namespace quorvane
