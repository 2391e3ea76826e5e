// Reaching the window without a mouse and through a screen reader: Tab order, the labels tied
// to their controls, accessible names, the folder icons and the dialogs' title bars.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "UiTestSupport.h"
#include "ui/dialogs/AboutDialog.h"
#include "settings/EncoderSettings.h"
#include "ui/ControlIds.h"
#include "ui/dialogs/CTimeEditDlg.h"
#include "ui/dialogs/Mp3OptionsDialog.h"
#include "ui/dialogs/OggOptionsDialog.h"
#include "ui/dialogs/WmaOptionsDialog.h"
#include "ui/main/FolderTreeView.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/progress/ExistingFilePrompt.h"

namespace quorvane {
namespace {

// A widget without an accessible interface gives an empty text, which then fails the comparison in
// the test.
QString AccessibleText(QWidget& widget, QAccessible::Text kind) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
  return accessible ? accessible->text(kind) : QString();
}

// The texts of the labels a screen reader reads out for a control.
QStringList LabelsOf(QWidget& widget) {
  QStringList labels;
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
  if (!accessible) return labels;
  // Each entry pairs a related object with its relation; asking for Label keeps only those that
  // label this widget.
  for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
    labels << label->text(QAccessible::Name);
  }
  return labels;
}

// Holds the main window over a temporary sandbox. A test makes its files first, then calls
// OpenWindow, and only after that looks up controls.
class WindowAccess : public ::testing::Test {
 protected:
  void OpenWindow() {
    window_ = sandbox_.OpenMainDialog();
    window_->show();
    window_->activateWindow();
    // Keyboard focus belongs to the active window, so key tests have to wait for this. A failure
    // here leaves only this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  template <class Control>
  Control& Find(int id) {
    // The result is dereferenced unchecked, so the id has to exist in the window and be of the
    // requested type.
    return *FindControl<Control>(window_.get(), id);
  }

  // Declared before the window so that the window is destroyed first, while its folders still
  // exist.
  test::UiSandbox sandbox_;
  std::unique_ptr<MainDialog> window_;
};

TEST_F(WindowAccess, TabLeavesTheListAndReachesStart) {
  for (int n = 0; n < 3; ++n) sandbox_.MakeFile("m/track" + std::to_string(n) + ".wav");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("m"));
  MediaListCtrl& list = window_->mediaList();
  list.setFocus();
  list.setCurrentIndex(list.model()->index(0, 0));
  QTest::keyClick(&list, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), &list);
  // Tab has to leave the list altogether; stepping to the next cell would have made this column 1.
  EXPECT_EQ(list.currentIndex().column(), 0);

  // From the list, Tab walks through the output controls to Start, and Enter there starts.
  list.setFocus();
  std::vector<QWidget*> visited;
  // The limit of 12 steps ends the walk if the focus goes round without reaching Start, and the
  // check after the loop then fails.
  for (int step = 0; step < 12 && QApplication::focusWidget() != &Find<QPushButton>(ControlId::Start); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(QApplication::focusWidget(), &Find<QPushButton>(ControlId::Start));
  // Reaching Start is not enough: the walk must also have stopped at both of these on its way.
  for (int id : {ControlId::Destination, ControlId::Format}) {
    EXPECT_NE(std::find(visited.begin(), visited.end(), FindControl<QWidget>(window_.get(), id)), visited.end()) << id;
  }
}

TEST_F(WindowAccess, EveryControlHasANameAndItsLabel) {
  for (int n = 0; n < 3; ++n) sandbox_.MakeFile("m/track" + std::to_string(n) + ".wav");
  OpenWindow();
  test::SelectFolder(*window_, sandbox_.Folder("m"));
  for (const auto& [control, label] : {std::pair{ControlId::Destination, "Destination:"}, {ControlId::Format, "Format:"}}) {
    // The names come from the labels tied to the controls, so a label that merely stands beside
    // its control would not be found.
    EXPECT_TRUE(LabelsOf(Find<QWidget>(control)).contains(label)) << label;
  }
  EXPECT_EQ(AccessibleText(Find<QComboBox>(ControlId::Bitrate), QAccessible::Description), "MP3 bitrate");
  EXPECT_EQ(AccessibleText(Find<QWidget>(ControlId::FolderTree), QAccessible::Name), "Select Directory");

  // The list tells how many of its files are checked, and keeps telling as checks change.
  MediaListCtrl& list = window_->mediaList();
  EXPECT_EQ(AccessibleText(list, QAccessible::Name), "Media File List");
  EXPECT_EQ(AccessibleText(list, QAccessible::Description), "0 of 3 files checked");
  list.setFocus();
  // Space acts on the current cell, so the last of the three rows is made current first; its check
  // takes the count from 0 to 1.
  list.setCurrentIndex(list.model()->index(2, 1));
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_EQ(AccessibleText(list, QAccessible::Description), "1 of 3 files checked");
  // The home folder holds no media, so the description has to follow the new folder and not keep
  // the old counts.
  test::SelectFolder(*window_, sandbox_.Folder("home"));
  EXPECT_EQ(AccessibleText(list, QAccessible::Description), "0 of 0 files checked");
}

TEST_F(WindowAccess, FoldersShowTheirIcon) {
  OpenWindow();
  auto& tree = Find<FolderTreeView>(ControlId::FolderTree);
  const QModelIndex home = tree.fileSystemModel()->index(sandbox_.homeFolder());
  ASSERT_TRUE(home.isValid());
  const QIcon icon = tree.fileSystemModel()->data(home, Qt::DecorationRole).value<QIcon>();
  EXPECT_FALSE(icon.isNull());
  // An icon can be non-null and still have nothing to draw, so it is also rendered at 16 by 16.
  EXPECT_FALSE(icon.pixmap(16, 16).isNull());
}

TEST(DialogFrames, DialogsHaveACloseButtonButNoMinimizeOrMaximize) {
  test::RecordingOpener opener;
  EncoderSettings settings;
  // Declared before the dialogs so that they are destroyed first; otherwise the owner would try to
  // delete its children, which live on the stack.
  QWidget owner;
  AboutDialog about(opener, &owner);
  CTimeEditDlg editTime(settings, &owner);
  ExistingFilePrompt prompt(QStringLiteral("?"), std::chrono::seconds(1), &owner);
  Mp3OptionsDialog mp3(settings.MP3, &owner);
  WmaOptionsDialog wma(settings.WMA.SYSTEMPROFILE, &owner);
  OggOptionsDialog ogg(settings.OGG, &owner);
  // The flags are set when a dialog is constructed, so none of them has to be shown. The class
  // name in each message tells which dialog failed.
  for (QDialog* dialog : std::initializer_list<QDialog*>{&about, &editTime, &prompt, &mp3, &wma, &ogg}) {
    const Qt::WindowFlags flags = dialog->windowFlags();
    // Without this hint the window manager adds its own buttons whatever the other flags say.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << dialog->metaObject()->className();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << dialog->metaObject()->className();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << dialog->metaObject()->className();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << dialog->metaObject()->className();
  }
}

}  // namespace
}  // namespace quorvane
