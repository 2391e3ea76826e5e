/*
 * Drives the main window's media list through its Edit Time command and checks what ends up in the
 * row's begin and end cells, in the encoder settings and in the saved ini file. SetUp copies the
 * fixtures into a sandbox, opens the window on them and starts a watchdog timer. The tests then
 * trigger the command by a double click or by emitting editTimeRequested; because the dialog is
 * modal, they act on it from a callback that must also close it, or the triggering call does not
 * return. The watchdog ends a stuck dialog and, while still active, proves that nothing had to be
 * closed by force.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <filesystem>

#include "PreviewTestSupport.h"
#include "UiTestSupport.h"
#include "ui/ControlIds.h"
#include "ui/dialogs/CRangeSlider.h"
#include "ui/dialogs/CTimeEditDlg.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::MediaPath;

// The main window listing copies of a few fixtures; Edit Time is asked for as the list asks.
class EditTimeCommand : public testing::Test {
 protected:
  void SetUp() override {
    QStringList files;
    for (const char* name : {"not_media.wav", "sixty_seconds.wav", "tone.mp3"}) {
      const fs::path copy = sandbox.root() / "media" / name;
      fs::create_directories(copy.parent_path());
      fs::copy_file(MediaPath(name), copy);
      files.append(QString::fromStdString(copy.string()));
    }
    window = sandbox.OpenMainDialog(files);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A dialog left open by a failing test is closed, so the test ends.
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    watchdog.start(30'000);
  }

  MediaListCtrl& list() { return window->mediaList(); }
  int Row(const std::string& name) {
    return list().FindRowByPath(QString::fromStdString((sandbox.root() / "media" / name).string()));
  }
  QStringList Range(int row) {
    return {list().CellText(row, MediaColumn::BeginTime), list().CellText(row, MediaColumn::EndTime)};
  }
  void DoubleClick(int row) {
    // visualRect answers in viewport coordinates, which is why the clicks go to the viewport and
    // not to the list widget itself.
    const QRect cell = list().visualRect(list().model()->index(row, MediaColumn::FileName));
    // A double click is a click followed by the double-click event.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, cell.center());
  }
  // Runs `start`, which opens the dialog, and `action` on the dialog once it has loaded its file.
  template <class Action, class Start>
  void InDialog(Action action, Start start) {
    test::WithModal<CTimeEditDlg>(
        [&](CTimeEditDlg& dialog) {
          // A failed wait is recorded but does not stop the callback: the action is what closes
          // the dialog and lets the modal call return.
          EXPECT_TRUE(test::WaitUntilOpened(dialog));
          action(dialog);
        },
        start);
  }
  static void ChooseAndPressOk(CTimeEditDlg& dialog, double left, double right) {
    auto& slider = *FindControl<CRangeSlider>(&dialog, ControlId::RangeSlider);
    slider.SetSelection(left, right);
    // Emitted by hand once the selection is set, so that whatever listens to the signal finds the
    // new range already in the slider.
    Q_EMIT slider.rangeChanged(RangePart::Both, true);
    FindControl<QPushButton>(&dialog, ControlId::Ok)->click();
  }

  test::UiSandbox sandbox;
  std::unique_ptr<MainDialog> window;
  QTimer watchdog;
};

TEST_F(EditTimeCommand, OkWritesTheChosenRangeIntoTheRow) {
  const int row = Row("sixty_seconds.wav");
  InDialog([](CTimeEditDlg& dialog) { ChooseAndPressOk(dialog, 2500, 7500); }, [&] { DoubleClick(row); });
  EXPECT_EQ(Range(row), QStringList({"2500", "7500"}));
  // An unedited row shows -1 in both cells, so this also proves that the neighbouring row was not
  // written.
  EXPECT_EQ(Range(Row("tone.mp3")), QStringList({"-1", "-1"}));
}

TEST_F(EditTimeCommand, TheRangeGoesToTheRowWhoseFileWasPreviewed) {
  const int first = Row("sixty_seconds.wav");
  const int last = Row("tone.mp3");
  // The two rows must differ and be in this order, or the test could not tell the first selected
  // row from the row carried by the signal.
  ASSERT_LT(first, last);
  list().selectRow(last);
  // Select without Clear adds this row to the one chosen above, so both are selected when the
  // command runs.
  list().selectionModel()->select(list().model()->index(first, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  InDialog(
      [](CTimeEditDlg& dialog) {
        // The signal names the last row, yet a stop time of one minute belongs to
        // sixty_seconds.wav: the dialog loaded the first selected file, and the range must follow
        // that file.
        EXPECT_EQ(test::TimeFieldText(dialog, ControlId::StopTimeText), "1:00.000") << "the first selected file";
        ChooseAndPressOk(dialog, 1000, 2000);
      },
      [&] { Q_EMIT list().editTimeRequested(last); });
  EXPECT_EQ(Range(first), QStringList({"1000", "2000"}));
  EXPECT_EQ(Range(last), QStringList({"-1", "-1"}));
}

TEST_F(EditTimeCommand, AFileThatCannotBePlayedSaysSoClosesTheDialogAndLeavesTheRow) {
  const int row = Row("not_media.wav");
  QString said;
  test::WithModal<QMessageBox>(
      [&](QMessageBox& box) {
        said = box.text() + "\n" + box.informativeText();
        box.accept();
      },
      [&] { DoubleClick(row); });
  // A dialog still open after the message would have held the double click until the watchdog
  // fired after 30 seconds. A timer that is still running means the dialog closed by itself.
  EXPECT_TRUE(watchdog.isActive()) << "the dialog closed after the message";
  EXPECT_TRUE(said.startsWith("This file can't be previewed, so its range can't be chosen here.\ncannot play ")) << said.toStdString();
  EXPECT_TRUE(said.contains("not_media.wav")) << said.toStdString();
  EXPECT_EQ(Range(row), QStringList({"-1", "-1"}));
}

TEST_F(EditTimeCommand, CancelLeavesTheRowAndTheMuteChoiceIsKeptAndSaved) {
  const int row = Row("tone.mp3");
  list().selectRow(row);
  InDialog(
      [](CTimeEditDlg& dialog) {
        auto& slider = *FindControl<CRangeSlider>(&dialog, ControlId::RangeSlider);
        slider.SetSelection(3000, 4000);
        Q_EMIT slider.rangeChanged(RangePart::Both, true);
        FindControl<QCheckBox>(&dialog, ControlId::Mute)->click();
        FindControl<QPushButton>(&dialog, ControlId::Cancel)->click();
      },
      [&] { Q_EMIT list().editTimeRequested(row); });
  EXPECT_EQ(Range(row), QStringList({"-1", "-1"}));
  // Cancel discards the range of 3000 to 4000 but not the mute choice, which is already in the
  // settings here.
  EXPECT_EQ(window->encoderSettings().General.TimeEditMute, 1);

  InDialog(
      [](CTimeEditDlg& dialog) {
        EXPECT_TRUE(FindControl<QCheckBox>(&dialog, ControlId::Mute)->isChecked()) << "the next dialog starts muted";
        EXPECT_TRUE(dialog.startPlayer().IsMuted());
        EXPECT_EQ(dialog.GetTrimRange().begin, 0) << "and on the whole file again";
        dialog.reject();
      },
      [&] { Q_EMIT list().editTimeRequested(row); });
  // The ini file is read only after the window has closed, so the check holds whether the choice
  // is written at once or at closing.
  window->done(QDialog::Rejected);
  const auto ini = test::ReadFileBytes(sandbox.configIni().string());
  EXPECT_NE(std::string(ini.begin(), ini.end()).find("TimeEditMute=1"), std::string::npos);
}

TEST_F(EditTimeCommand, DoesNothingWithoutASelectedRow) {
  list().clearSelection();
  // Row 0 exists, so it is the empty selection and not a bad row number that must stop the
  // command.
  Q_EMIT list().editTimeRequested(0);
  EXPECT_TRUE(watchdog.isActive()) << "no dialog was shown";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace quorvane
