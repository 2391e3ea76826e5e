// The list's file commands in the window, on real files: cut, copy and paste through the
// clipboard (to and from file managers), delete to the Trash, the keys and the context menu.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "ui/ControlIds.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/main/MediaListMenu.h"
#include "writers/ScopedEnvironment.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Long enough for any loaded machine: a menu or message box still open then has been lost,
// and closing it fails the test instead of leaving it hanging.
constexpr int kUnansweredMs = 30000;

// Shows the list's context menu, as a right click does, and runs `action` on it once it is on
// screen. The menu runs its own event loop until it closes, so `action` is called from a timer
// in that loop; the event is answered, and the chosen command run, when the menu has closed.
template <class Action>
void WithContextMenu(MediaListCtrl& list, Action action) {
  // Set only when the action really ran; it tells a menu that closed normally from one that never
  // came up.
  bool acted = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<MediaListMenu*>(QApplication::activePopupWidget());
    // Being visible is not enough: the action may send keys, so it waits until the window system
    // has exposed the menu's window.
    if (menu == nullptr || !menu->isVisible() || !menu->windowHandle()->isExposed()) return;
    // Stopped before the action runs, because an action that spins the event loop would otherwise
    // be entered a second time.
    poll.stop();
    acted = true;
    action(*menu);
  });
  QTimer bound;
  bound.setSingleShot(true);
  // Closes a menu that is still open after 30 seconds, so that sendEvent below returns and the
  // checks after it can report the failure.
  QObject::connect(&bound, &QTimer::timeout, [] {
    if (auto* menu = qobject_cast<MediaListMenu*>(QApplication::activePopupWidget())) menu->close();
  });
  poll.start();
  bound.start(kUnansweredMs);
  const QPoint at(10, 10);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
  // Both timers must be running by now: this call stays inside the menu's event loop and returns
  // only after the menu has closed.
  QApplication::sendEvent(list.viewport(), &event);
  EXPECT_TRUE(acted) << "the context menu did not come up";
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the context menu stayed open";
}

// Chooses the item `id` of the context menu with the keyboard: the item is made the menu's
// active one and Return chooses it, which closes the menu.
void ChooseMenuItem(MediaListCtrl& list, int id) {
  int chosen = 0;
  WithContextMenu(list, [&](QMenu& menu) {
    QAction* item = FindControl<QAction>(&menu, id);
    ASSERT_NE(item, nullptr) << "no menu item " << id;
    // The triggered action carries its id as data, so the test learns which command the menu chose
    // and not just that it closed.
    QObject::connect(&menu, &QMenu::triggered, [&](const QAction* action) { chosen = action->data().toInt(); });
    // Return acts on the active item, so the check that follows makes sure the highlight took hold
    // before the key is sent.
    menu.setActiveAction(item);
    ASSERT_EQ(menu.activeAction(), item);
    QTest::keyClick(&menu, Qt::Key_Return);
  });
  EXPECT_EQ(chosen, id) << "the context menu chose another item, or none";
}

// Starts each test with three files in folder "a", listed in the window, and an empty folder "b"
// as the place to paste into. Each file contains its own name, so after a move or copy its content
// tells where it came from.
class FileCommandsInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a1.mp3", "a2.mp3", "a3.mp3"}) MakeFile(std::string("a/") + name, name);
    sandbox_.Folder("b");
    window_ = sandbox_.OpenMainDialog();
    Show("a");
  }

  void MakeFile(const std::string& relativePath, const std::string& text) {
    const QString path = sandbox_.MakeFile(relativePath);
    // The sandbox supplies the path, and the stream then replaces whatever the file held.
    std::ofstream(path.toStdString(), std::ios::binary) << text;
  }
  std::string Read(const std::string& relativePath) {
    const std::vector<std::uint8_t> bytes = test::ReadFileBytes((sandbox_.root() / relativePath).string());
    return std::string(bytes.begin(), bytes.end());
  }
  bool Exists(const std::string& relativePath) { return fs::exists(sandbox_.root() / relativePath); }
  QString Path(const std::string& relativePath) { return QString::fromStdString((sandbox_.root() / relativePath).string()); }

  void Show(const std::string& folder) { test::SelectFolder(*window_, sandbox_.Folder(folder)); }
  MediaListCtrl& List() { return window_->mediaList(); }
  QStringList Names() {
    QStringList names;
    for (int row = 0; row < List().RowCount(); ++row) names << List().CellText(row, MediaColumn::FileName);
    return names;
  }
  void SelectRows(std::initializer_list<int> rows) {
    // Cleared first because the loop only adds rows; without it, rows from an earlier step would
    // stay selected.
    List().clearSelection();
    for (int row : rows) {
      List().selectionModel()->select(List().model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  // Sent to the list widget, where the file command shortcuts are handled.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&List(), key, modifiers); }
  // Presses a key that may open a message box, and answers it with `button`; returns its text
  // ("" when none came up).
  QString KeyAnswering(Qt::Key key, Qt::KeyboardModifiers modifiers, QMessageBox::StandardButton button) {
    QString text;
    // A box still open after 30 seconds is rejected, so the key press returns and the test fails
    // instead of hanging.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    });
    bound.start(kUnansweredMs);
    test::WithModal<QMessageBox>(
        [&](QMessageBox& box) {
          text = box.text();
          // Clicks the box's own button, so the answer takes the same way as a user's; the text is
          // taken before this, while the box is open.
          box.button(button)->click();
        },
        [&] { Key(key, modifiers); });
    return text;
  }

  test::UiSandbox sandbox_;
  std::unique_ptr<MainDialog> window_;
};

TEST_F(FileCommandsInWindow, CutOrCopyTwoFilesAndPasteThemInAnotherFolder) {
  const struct {
    const char* name;
    Qt::Key key;
    bool sourcesKept;
  } cases[] = {{"cut", Qt::Key_X, false}, {"copy", Qt::Key_C, true}};
  for (const auto& item : cases) {
    // The first pass left files in "b" and, being a cut, took two out of "a". Both folders are put
    // back so the second pass starts from the same state.
    fs::remove_all(sandbox_.root() / "b");
    for (const char* name : {"a1.mp3", "a2.mp3", "a3.mp3"}) MakeFile(std::string("a/") + name, name);
    sandbox_.Folder("b");
    Show("a");
    // Rows 0 and 2 are taken and row 1 is left out, so a2.mp3 shows that only the selection
    // travels.
    SelectRows({0, 2});
    Key(item.key, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"a1.mp3", "a2.mp3", "a3.mp3"})) << item.name;
    EXPECT_TRUE(Exists("a/a1.mp3") && Exists("a/a3.mp3")) << "nothing moves before the paste: " << item.name;

    Show("b");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"a1.mp3", "a3.mp3"})) << item.name;
    EXPECT_EQ(Read("b/a1.mp3"), "a1.mp3") << item.name;
    EXPECT_EQ(Read("b/a3.mp3"), "a3.mp3") << item.name;
    // The contents arrive in both cases; the only difference between cut and copy is whether the
    // sources remain.
    EXPECT_EQ(Exists("a/a1.mp3"), item.sourcesKept) << item.name;
    EXPECT_EQ(Exists("a/a3.mp3"), item.sourcesKept) << item.name;
    EXPECT_TRUE(Exists("a/a2.mp3")) << item.name;
  }
}

TEST_F(FileCommandsInWindow, PastesWhatAFileManagerCutOrCopied) {
  const struct {
    const char* name;
    const char* format;
    QByteArray bytes;
    QByteArray kdeCut;
    bool moved;
  } cases[] = {
      {"GNOME cut", "x-special/gnome-copied-files", "cut\nfile://%1/a/a1.mp3\nfile://%1/a/a2.mp3", {}, true},
      {"GNOME copy", "x-special/gnome-copied-files", "copy\nfile://%1/a/a1.mp3\nfile://%1/a/a2.mp3", {}, false},
      {"KDE cut", "text/uri-list", "file://%1/a/a1.mp3\r\nfile://%1/a/a2.mp3\r\n", "1", true},
      {"KDE copy", "text/uri-list", "file://%1/a/a1.mp3\r\nfile://%1/a/a2.mp3\r\n", {}, false},
  };
  for (const auto& item : cases) {
    // Emptied before each case, or the files pasted by the case before would still be there and
    // the paste would have to ask about replacing them.
    fs::remove_all(sandbox_.root() / "b");
    for (const char* name : {"a1.mp3", "a2.mp3"}) MakeFile(std::string("a/") + name, name);
    Show("b");
    auto* data = new QMimeData;
    // %1 stands for the sandbox folder. It is percent-encoded as a file manager would write it,
    // with the slashes left alone so that it remains a path.
    data->setData(item.format, QByteArray(item.bytes).replace("%1", QUrl::toPercentEncoding(Path(""), "/")));
    if (!item.kdeCut.isEmpty()) data->setData("application/x-kde-cutselection", item.kdeCut);
    // The clipboard takes ownership of the data, which is why it is created with new and not
    // deleted here.
    QApplication::clipboard()->setMimeData(data);

    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"a1.mp3", "a2.mp3"})) << item.name;
    EXPECT_EQ(Exists("a/a1.mp3"), !item.moved) << item.name;
    EXPECT_EQ(Exists("a/a2.mp3"), !item.moved) << item.name;
  }
}

TEST_F(FileCommandsInWindow, PasteAsksBeforeReplacingAFile) {
  // Yes replaces the content, No keeps it, and both list the folder again. Cancel keeps the
  // content too but stops before the listing, so the third field is what tells No and Cancel
  // apart.
  const struct {
    QMessageBox::StandardButton answer;
    std::string content;
    bool relisted;
  } cases[] = {
      {QMessageBox::Yes, "a1.mp3", true},
      {QMessageBox::No, "old", true},
      {QMessageBox::Cancel, "old", false},
  };
  for (const auto& item : cases) {
    // Written again for each answer, because the Yes case replaced it with the content of the
    // copied file.
    MakeFile("b/a1.mp3", "old");
    Show("a");
    SelectRows({0});
    Key(Qt::Key_C, Qt::ControlModifier);
    Show("b");
    // The check mark serves as a marker: it survives only if the folder is not listed again.
    List().SetRowChecked(0, true);

    const QString question = KeyAnswering(Qt::Key_V, Qt::ControlModifier, item.answer);
    EXPECT_TRUE(question.contains("a1.mp3")) << question.toStdString();
    EXPECT_EQ(Read("b/a1.mp3"), item.content) << item.answer;
    // Listing the folder again clears the check marks; a cancelled paste leaves the list.
    EXPECT_EQ(List().IsRowChecked(0), !item.relisted) << item.answer;
  }
}

TEST_F(FileCommandsInWindow, DeleteMovesTheFilesToTheTrashAfterConfirmation) {
  const std::string trashHome = (sandbox_.root() / "data").string();
  // The Trash lies below XDG_DATA_HOME, so pointing that into the sandbox keeps the user's own
  // Trash out of the test and lets the result be inspected. It has to be set before the first
  // delete.
  test::ScopedEnvironment dataHome("XDG_DATA_HOME", trashHome);
  List().SetRowChecked(1, true);
  SelectRows({0, 1, 2});

  const QString refused = KeyAnswering(Qt::Key_Delete, Qt::NoModifier, QMessageBox::No);
  // For several files the question gives their number; for a single one, further down, it gives
  // the name.
  EXPECT_TRUE(refused.contains("3")) << refused.toStdString();
  EXPECT_EQ(Names(), (QStringList{"a1.mp3", "a2.mp3", "a3.mp3"}));
  EXPECT_TRUE(List().IsRowChecked(1)) << "a cancelled delete leaves the list as it was";
  EXPECT_TRUE(Exists("a/a1.mp3") && Exists("a/a2.mp3") && Exists("a/a3.mp3"));

  SelectRows({1});
  const QString confirmed = KeyAnswering(Qt::Key_Delete, Qt::NoModifier, QMessageBox::Yes);
  EXPECT_TRUE(confirmed.contains("a2.mp3")) << confirmed.toStdString();
  EXPECT_EQ(Names(), (QStringList{"a1.mp3", "a3.mp3"}));
  EXPECT_FALSE(Exists("a/a2.mp3"));
  // The file is moved and not erased: its content is under "files", and the matching record under
  // "info" is what a desktop needs to restore it.
  EXPECT_EQ(Read("data/Trash/files/a2.mp3"), "a2.mp3");
  EXPECT_TRUE(Exists("data/Trash/info/a2.mp3.trashinfo"));
}

TEST_F(FileCommandsInWindow, FileKeysDoNothingWhileFileCommandsAreDisabled) {
  List().setFileCommandsEnabled(false);
  // A marker text: if Ctrl+C or Ctrl+X got through, the clipboard would hold a file list instead.
  QApplication::clipboard()->setText("unchanged");
  SelectRows({0, 1});
  Key(Qt::Key_C, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "unchanged");
  // Yes is ready as the answer, so a question that did come up would delete the files; the empty
  // text shows that none was asked.
  EXPECT_EQ(KeyAnswering(Qt::Key_Delete, Qt::NoModifier, QMessageBox::Yes), "");
  EXPECT_TRUE(Exists("a/a1.mp3") && Exists("a/a2.mp3"));

  // Enabled just long enough to put real files on the clipboard. The paste below then fails
  // because of the switch and not for lack of anything to paste.
  List().setFileCommandsEnabled(true);
  Key(Qt::Key_C, Qt::ControlModifier);
  List().setFileCommandsEnabled(false);
  Show("b");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_FALSE(Exists("b/a1.mp3"));

  // Play and Refresh are no file commands.
  Show("a");
  SelectRows({1});
  Key(Qt::Key_F3);
  // The sandbox's opener records the address it is asked to open, which is how the test sees what
  // F3 would play.
  ASSERT_EQ(sandbox_.opener.opened.size(), 1u);
  EXPECT_EQ(sandbox_.opener.opened.back(), QUrl::fromLocalFile(Path("a/a2.mp3")));
}

TEST_F(FileCommandsInWindow, TheContextMenuHoldsItsItemsInOrder) {
  QStringList items;
  WithContextMenu(List(), [&](QMenu& menu) {
    for (const QAction* action : menu.actions()) {
      EXPECT_TRUE(action->isEnabled());
      // Builds "id text" from the number after the last underscore of the object name, and "-" for
      // a separator, so that order, ids, labels and grouping are compared in one list.
      items << (action->isSeparator() ? QStringLiteral("-")
                                      : action->objectName().section('_', -1) + " " + action->text());
    }
    // The menu must be closed here, since nothing is chosen and the event that opened it would not
    // return otherwise.
    menu.close();
  });
  EXPECT_EQ(items, (QStringList{"1002 Check All", "1003 Uncheck All", "-", "32801 &Edit Time...", "-",
                                "1004 &Play\t         F3", "-", "32789 C&ut\tControl + X", "32788 &Copy\tControl + C",
                                "32791 &Del\t        Del", "32790 &Paste\tControl + V", "-",
                                "32792 &Refresh\t         F5", "-", "32800 Browse By Explorer"}));
}

// The steps share one window and build on each other: the selection, the current folder and the
// files left by one command are the input of the next, so their order matters.
TEST_F(FileCommandsInWindow, MenuItemsReachTheirCommands) {
  ChooseMenuItem(List(), MenuId::CheckAll);
  EXPECT_EQ(List().CheckedCount(), 3);
  EXPECT_EQ(test::ControlText(*window_, ControlId::CheckedCount), "(3/3)");
  ChooseMenuItem(List(), MenuId::UncheckAll);
  EXPECT_EQ(test::ControlText(*window_, ControlId::CheckedCount), "(0/3)");

  QApplication::clipboard()->setText("unchanged");
  // No row is selected yet, so both commands can be chosen but must have no effect.
  ChooseMenuItem(List(), MenuId::Play);
  ChooseMenuItem(List(), MenuId::Copy);
  EXPECT_TRUE(sandbox_.opener.opened.empty()) << "no row selected: nothing to play";
  EXPECT_EQ(QApplication::clipboard()->text(), "unchanged") << "no row selected: nothing to copy";

  SelectRows({1, 2});
  ChooseMenuItem(List(), MenuId::Play);
  ChooseMenuItem(List(), MenuId::BrowseByExplorer);
  ASSERT_EQ(sandbox_.opener.opened.size(), 2u);
  // With rows 1 and 2 selected, Play opens only the first of them, and Browse opens the folder
  // that holds them.
  EXPECT_EQ(sandbox_.opener.opened[0], QUrl::fromLocalFile(Path("a/a2.mp3")));
  EXPECT_EQ(sandbox_.opener.opened[1], QUrl::fromLocalFile(Path("a")));

  QSignalSpy editTime(&List(), &MediaListCtrl::editTimeRequested);
  // The listed files are empty: Edit Time opens on the row and says that it can't preview it.
  QString refusal;
  // The message box appears while the menu command is still running, so the whole menu choice is
  // wrapped in the modal helper.
  test::WithModal<QMessageBox>([&](QMessageBox& box) { refusal = box.text(); box.accept(); },
                               [&] { ChooseMenuItem(List(), MenuId::EditTime); });
  EXPECT_FALSE(refusal.isEmpty());
  ASSERT_EQ(editTime.size(), 1);
  EXPECT_EQ(editTime.front().front().toInt(), 2) << "the range goes to the last selected row";

  // Rows 1 and 2 are still selected, so a2.mp3 and a3.mp3 are cut and turn up in "b" after the
  // paste.
  ChooseMenuItem(List(), MenuId::Cut);
  Show("b");
  ChooseMenuItem(List(), MenuId::Paste);
  EXPECT_EQ(Names(), (QStringList{"a2.mp3", "a3.mp3"}));

  // Created behind the window's back, so it can appear in the list only through Refresh.
  MakeFile("b/new.mp3", "");
  ChooseMenuItem(List(), MenuId::Refresh);
  EXPECT_EQ(Names(), (QStringList{"a2.mp3", "a3.mp3", "new.mp3"}));

  // Row 2 is the file that Refresh just added, and the only one the delete may remove.
  SelectRows({2});
  QString question;
  const std::string trashHome = (sandbox_.root() / "data").string();
  test::ScopedEnvironment dataHome("XDG_DATA_HOME", trashHome);
  test::WithModal<QMessageBox>([&](QMessageBox& box) { question = box.text(); box.button(QMessageBox::Yes)->click(); },
                               [&] { ChooseMenuItem(List(), MenuId::Delete); });
  EXPECT_TRUE(question.contains("new.mp3"));
  EXPECT_EQ(Names(), (QStringList{"a2.mp3", "a3.mp3"}));
}

}  // namespace
}  // namespace quorvane
