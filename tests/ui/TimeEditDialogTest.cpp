/*
 * Drives the Edit Time dialog on real media files and checks that its slider, time fields, preview
 * pictures and OK button agree with one another. The marks are ten-thousandths of the file's
 * length, from 0 to 10000, so many tests use a 10 s tone, where a mark is also a number of
 * milliseconds. A test opens a file and waits until its players are ready, then moves the marks by
 * slider signal, mouse, keys or typing. It then compares the texts and marks exactly and the
 * players' positions within a tolerance. Others cover playing, muting, video pictures, empty
 * ranges and a file that can't be played.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "PreviewTestSupport.h"
#include "UiTestSupport.h"
#include "settings/EncoderSettings.h"
#include "ui/ControlIds.h"
#include "ui/dialogs/CRangeSlider.h"
#include "ui/dialogs/CTimeEditDlg.h"
#include "ui/dialogs/VideoSurface.h"

namespace quorvane {
namespace {

using test::kMillisecond;
using test::kSecond;
using test::MediaPath;
using test::TimeFieldText;

// How far a player's position may lie from its mark after a seek. Texts and marks get no such
// allowance.
constexpr std::int64_t kSeekTolerance = 72 * kMillisecond;

// An Edit Time dialog shown on one file, opened on the whole file as the list opens it.
class TimeEditDialog : public testing::Test {
 protected:
  // The path and range are set before the dialog is shown; -1 for both marks means the whole file.
  // The wait matters because the tests read times and positions right afterwards.
  void Open(const std::string& path) {
    dialog.SetFilePath(QString::fromStdString(path));
    dialog.SetTrimRange(-1, -1);
    dialog.show();
    ASSERT_TRUE(test::WaitUntilOpened(dialog));
  }
  CRangeSlider& slider() { return *FindControl<CRangeSlider>(&dialog, ControlId::RangeSlider); }
  QFrame& frame(int id) { return *FindControl<QFrame>(&dialog, id); }
  QCheckBox& muteBox() { return *FindControl<QCheckBox>(&dialog, ControlId::Mute); }
  QPushButton& okButton() { return *FindControl<QPushButton>(&dialog, ControlId::Ok); }
  QString Hint() { return dialog.findChild<QLabel*>(QStringLiteral("labelClickHint"))->text(); }
  // In the order start, stop, length of the selection.
  QStringList Times() {
    return {TimeFieldText(dialog, ControlId::StartTimeText), TimeFieldText(dialog, ControlId::StopTimeText),
            TimeFieldText(dialog, ControlId::SelectedTimeText)};
  }
  // What the slider tells at the end of a drag that left it at [left, right].
  void FinishDragAt(double left, double right, int part = RangePart::Both) {
    // Setting the thumbs is not enough here, so the signal is emitted by hand. Its second argument
    // says that the drag has ended, which is what makes the pictures follow.
    slider().SetSelection(left, right);
    Q_EMIT slider().rangeChanged(part, true);
  }

  test::TempDir dir;
  // Declared before the dialog, which is built on it and writes the mute choice back into it; it
  // must outlive the dialog.
  EncoderSettings settings;
  CTimeEditDlg dialog{settings};
};

TEST_F(TimeEditDialog, OpensOnTheWholeFileWithItsTimes) {
  Open(test::MakeToneWav(dir.path().string(), "two_minutes.wav", 120));
  EXPECT_EQ(slider().minimum(), 0);
  // The slider's scale stays the same whatever the file's length: here 10000 stands for 120 s, so
  // one step is 12 ms.
  EXPECT_EQ(slider().maximum(), 10000);
  EXPECT_EQ(slider().left(), 0);
  EXPECT_EQ(slider().right(), 10000);
  EXPECT_EQ(Times(), QStringList({"0:00.000", "2:00.000", "2:00.000"}));
  // Where no widget of the program has the focus at all, as in a window that isn't active, the
  // check passes too.
  EXPECT_TRUE(slider().hasFocus() || QApplication::focusWidget() == nullptr) << "the slider takes the focus";
  const TrimRange range = dialog.GetTrimRange();
  // The range comes back as real marks, not as the -1 pair it was opened with.
  EXPECT_EQ(range.begin, 0);
  EXPECT_EQ(range.end, 10000);
}

TEST_F(TimeEditDialog, ShowsTimesToTheMillisecondAndMovesThePicturesThere) {
  Open(test::MakeToneWav(dir.path().string(), "ten_seconds.wav", 10));  // one ten-thousandth is 1 ms
  FinishDragAt(400, 600);
  EXPECT_EQ(Times(), QStringList({"0:00.400", "0:00.600", "0:00.200"}));
  EXPECT_TRUE(test::TimesNear(dialog.startPlayer().GetCurrentPosition(), 400 * kMillisecond, kSeekTolerance));
  EXPECT_TRUE(test::TimesNear(dialog.stopPlayer().GetCurrentPosition(), 600 * kMillisecond, kSeekTolerance));
}

TEST_F(TimeEditDialog, ADragChangesTheTextAtOnceAndThePictureWhenItEnds) {
  Open(MediaPath("sixty_seconds.wav"));
  CRangeSlider& range = slider();
  // The left thumb is found from the slider's height, as it stands at the start of the track. A
  // height of 24 gives the point (9, 12).
  const QPoint leftThumb(range.height() * 3 / 8, range.height() / 2);
  QTest::mousePress(&range, Qt::LeftButton, {}, leftThumb);
  QTest::mouseMove(&range, leftThumb + QPoint(100, 0));
  EXPECT_NE(TimeFieldText(dialog, ControlId::StartTimeText), "0:00.000");
  // Compared exactly: during the drag not even a small seek may have happened.
  EXPECT_EQ(dialog.startPlayer().GetCurrentPosition(), 0) << "the picture waits for the end of the drag";
  QTest::mouseRelease(&range, Qt::LeftButton, {}, leftThumb + QPoint(100, 0));
  const std::int64_t start = dialog.GetTrimRange().begin;
  EXPECT_GT(start, 0);
  // The file lasts 60 s, so one ten-thousandth is 6 ms: a mark of 500 would put the picture at 3
  // s.
  EXPECT_TRUE(test::TimesNear(dialog.startPlayer().GetCurrentPosition(), start * 6 * kMillisecond, kSeekTolerance));
  EXPECT_EQ(dialog.stopPlayer().GetCurrentPosition(), 60 * kSecond) << "the stop picture stays at the end";
}

// Playing a preview shows the file from its mark on, without moving the mark: the start
// picture stops when it reaches the stop mark.
TEST_F(TimeEditDialog, PlayingTheStartPictureNeverMovesAMarkAndStopsAtTheStop) {
  Open(MediaPath("tone.mp3"));
  FinishDragAt(0, 3000);  // the stop at 0.9 s
  test::ClickOn(dialog, frame(ControlId::StartFrame));
  EXPECT_TRUE(dialog.startPlayer().IsRunning());
  // Nothing pauses the player here, so it must stop by itself. The limit of 5 s leaves ample room
  // for 0.9 s of sound.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.startPlayer().IsRunning(); }, 5000));
  // The player may stop up to 100 ms short of the mark.
  EXPECT_GE(dialog.startPlayer().GetCurrentPosition(), 800 * kMillisecond) << "it played up to the stop";
  EXPECT_EQ(dialog.GetTrimRange().begin, 0);
  EXPECT_EQ(dialog.GetTrimRange().end, 3000);
  EXPECT_EQ(slider().left(), 0);
  EXPECT_EQ(slider().right(), 3000);
  EXPECT_TRUE(okButton().isEnabled());
}

// Both thumbs together leave nothing to convert: OK is disabled and the hint says why, so
// neither a click nor Enter ends the dialog; parting the thumbs gives OK back.
TEST_F(TimeEditDialog, RefusesOkWhileTheRangeIsEmpty) {
  Open(MediaPath("tone.mp3"));
  // Kept to check at the end that the usual hint comes back once the range is no longer empty.
  const QString clickHint = Hint();
  EXPECT_TRUE(okButton().isEnabled());
  // The middle and both ends of the scale, since an empty range at 0 or 10000 could be mistaken
  // for an untouched mark.
  for (const auto& [left, right] : {std::pair{5000.0, 5000.0}, std::pair{0.0, 0.0}, std::pair{10000.0, 10000.0}}) {
    FinishDragAt(left, right);
    EXPECT_FALSE(okButton().isEnabled()) << left;
    EXPECT_EQ(Hint(), "The chosen range is empty: move the thumbs apart") << left;
    QTest::mouseClick(&okButton(), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Return);
    // Called directly as well, past the disabled button: the dialog itself has to refuse.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << left;
  }
  // One step apart is already a range, here 0.3 ms of the 3 s tone.
  FinishDragAt(5000, 5001);
  EXPECT_TRUE(okButton().isEnabled());
  EXPECT_EQ(Hint(), clickHint);
  QTest::mouseClick(&okButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetTrimRange().begin, 5000);
  EXPECT_EQ(dialog.GetTrimRange().end, 5001);
}

TEST_F(TimeEditDialog, PlayingTheStopPictureLeavesTheStopWhereItIs) {
  Open(MediaPath("tone.mp3"));
  // On the 3 s tone 8000 is 2.4 s. The wait below works out the same point, 8000 ms / 10 * 3, and
  // ends once the player has passed it.
  FinishDragAt(0, 8000);
  test::ClickOn(dialog, frame(ControlId::StopFrame));
  EXPECT_TRUE(dialog.stopPlayer().IsRunning());
  EXPECT_FALSE(dialog.startPlayer().IsRunning());
  const QString stopText = TimeFieldText(dialog, ControlId::StopTimeText);
  // The marks were followed every half second; a second is well past that.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.stopPlayer().GetCurrentPosition() > 8000 * kMillisecond / 10 * 3; }, 3000));
  QTest::qWait(1000);
  EXPECT_EQ(dialog.GetTrimRange().end, 8000);
  EXPECT_EQ(slider().right(), 8000);
  EXPECT_EQ(TimeFieldText(dialog, ControlId::StopTimeText), stopText);
  test::ClickOn(dialog, frame(ControlId::StopFrame));
  EXPECT_FALSE(dialog.stopPlayer().IsRunning()) << "a second click pauses";
}

// A time typed into the start or stop field moves its thumb and its picture there; a text that
// is no time puts the mark's time back.
TEST_F(TimeEditDialog, TypedTimesMoveTheirThumbsAndPictures) {
  Open(test::MakeToneWav(dir.path().string(), "ten_seconds.wav", 10));  // one ten-thousandth is 1 ms
  // The rows build on one another: a row's expected thumbs include what the earlier rows left. The
  // stop typed as "7,25" keeps the start at 1500 from the row before.
  const struct {
    int field;
    const char* typed;
    double left;
    double right;
    // What the typed field reads afterwards, in the dialog's own form, even when the input was
    // shorter, out of range or no time.
    const char* shown;
  } cases[] = {
      {ControlId::StartTimeText, "0:01.500", 1500, 10000, "0:01.500"},
      {ControlId::StopTimeText, "7,25", 1500, 7250, "0:07.250"},
      {ControlId::StartTimeText, "soon", 1500, 7250, "0:01.500"},
      {ControlId::StopTimeText, "0:20", 1500, 10000, "0:10.000"},   // past the end: the end
      {ControlId::StartTimeText, "9.999", 9999, 10000, "0:09.999"},
      {ControlId::StopTimeText, "2", 2000, 2000, "0:02.000"},       // before the start: both there
  };
  for (const auto& c : cases) {
    auto& field = *FindControl<QLineEdit>(&dialog, c.field);
    // Typing must replace the old time, not add to it.
    field.selectAll();
    QTest::keyClicks(&field, QString::fromUtf8(c.typed));
    // Emitted by hand, as neither Enter nor a change of focus ends the typing here.
    Q_EMIT field.editingFinished();
    EXPECT_EQ(slider().left(), c.left) << c.typed;
    EXPECT_EQ(slider().right(), c.right) << c.typed;
    EXPECT_EQ(field.text(), c.shown) << c.typed;
    // Both pictures are checked for each row, so one that moved without its thumb is noticed. The
    // marks count as milliseconds because the file lasts 10 s.
    EXPECT_TRUE(test::TimesNear(dialog.startPlayer().GetCurrentPosition(), static_cast<std::int64_t>(c.left) * kMillisecond,
                                kSeekTolerance))
        << c.typed;
    EXPECT_TRUE(test::TimesNear(dialog.stopPlayer().GetCurrentPosition(), static_cast<std::int64_t>(c.right) * kMillisecond,
                                kSeekTolerance))
        << c.typed;
  }
  EXPECT_FALSE(okButton().isEnabled()) << "the last typed stop left an empty range";
  EXPECT_TRUE(FindControl<QLineEdit>(&dialog, ControlId::SelectedTimeText)->isReadOnly());
}

TEST_F(TimeEditDialog, ShowsTheFirstAndTheLastPictureOfAVideoOverItsFrames) {
  Open(MediaPath("clip.wmv"));
  const auto surfaces = dialog.findChildren<VideoSurface*>();
  // Stops the test on any other number, as both surfaces are used by index below.
  ASSERT_EQ(surfaces.size(), 2);
  for (int id : {ControlId::StartFrame, ControlId::StopFrame}) {
    const QFrame& place = frame(id);
    EXPECT_FALSE(place.isVisible()) << "the picture takes the frame's place";
    // The frame's corner is mapped into the dialog, so that its rectangle can be compared with a
    // surface's geometry.
    const QRect rect(place.mapTo(&dialog, QPoint(0, 0)), place.size());
    // Either surface may cover the frame; the order in which they are found is not relied on.
    const bool covered = std::any_of(surfaces.begin(), surfaces.end(), [&](const VideoSurface* surface) {
      return surface->geometry() == rect && surface->isVisible();
    });
    EXPECT_TRUE(covered) << "frame " << id;
  }
  // Pictures are decoded after opening, so both surfaces may be empty at first.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !surfaces[0]->frame().isNull() && !surfaces[1]->frame().isNull(); }, 5000));
  EXPECT_NE(surfaces[0]->frame(), surfaces[1]->frame()) << "the start and the end of the clip differ";
  test::ClickOn(dialog, frame(ControlId::StartFrame));
  EXPECT_TRUE(dialog.startPlayer().IsRunning()) << "a click on a picture reaches the dialog";
}

TEST_F(TimeEditDialog, AnAudioFileKeepsItsBlackFrames) {
  Open(MediaPath("tone.wma"));
  EXPECT_TRUE(dialog.findChildren<VideoSurface*>().isEmpty());
  EXPECT_TRUE(frame(ControlId::StartFrame).isVisible());
  EXPECT_TRUE(frame(ControlId::StopFrame).isVisible());
}

TEST_F(TimeEditDialog, MuteFollowsTheSettingAndTheBoxAndIsStoredAtClosing) {
  // The fixture has already built the dialog, so the setting has to be read when the file is
  // opened, not at construction.
  settings.General.TimeEditMute = 1;
  Open(MediaPath("tone.mp3"));
  EXPECT_TRUE(muteBox().isChecked());
  EXPECT_TRUE(dialog.startPlayer().IsMuted());
  EXPECT_TRUE(dialog.stopPlayer().IsMuted());

  // A real click stores the choice at once, as the setting is checked while the dialog is still
  // open.
  muteBox().click();
  EXPECT_FALSE(dialog.startPlayer().IsMuted());
  EXPECT_FALSE(dialog.stopPlayer().IsMuted());
  EXPECT_EQ(settings.General.TimeEditMute, 0);
  muteBox().click();
  EXPECT_TRUE(dialog.startPlayer().IsMuted());
  EXPECT_TRUE(dialog.stopPlayer().IsMuted());
  EXPECT_EQ(settings.General.TimeEditMute, 1);

  muteBox().setChecked(false);  // changed without a click: stored only when the dialog closes
  // Cancelling drops the range but still stores the mute choice.
  dialog.reject();
  EXPECT_EQ(settings.General.TimeEditMute, 0);
  EXPECT_FALSE(dialog.startPlayer().IsRunning());
}

TEST_F(TimeEditDialog, SaysWhyAndClosesOnAFileItCannotPlay) {
  // Open isn't used here, since it asserts that the file opens.
  dialog.SetFilePath(QString::fromStdString(MediaPath("not_media.wav")));
  dialog.SetTrimRange(-1, -1);
  // The 99 differs from the expected Rejected, so the check on the result fails instead of the
  // test hanging. With the dialog as context, the timer can't fire after it is destroyed.
  QTimer::singleShot(20'000, &dialog, [this] { dialog.done(99); });  // a dialog that stays open fails
  int messages = 0;
  int result = 0;
  test::WithModal<QMessageBox>(
      [&](QMessageBox& box) {
        ++messages;
        EXPECT_EQ(box.text(), "This file can't be previewed, so its range can't be chosen here.");
        box.accept();
      },
      [&] { result = dialog.exec(); });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(messages, 1);
}

TEST_F(TimeEditDialog, ArrowKeysMoveThePicturesWhenLetGo) {
  Open(test::MakeToneWav(dir.path().string(), "ten_seconds.wav", 10));
  FinishDragAt(4000, 6000);
  const std::int64_t before = dialog.startPlayer().GetCurrentPosition();
  // A key click is a press and a release, so the picture is let go after each step.
  for (int press = 0; press < 20; ++press) QTest::keyClick(&slider(), Qt::Key_Right);
  const TrimRange range = dialog.GetTrimRange();
  // How far one press moves is left open; the positions below are checked against the range
  // reached.
  EXPECT_GT(range.begin, 4000);
  EXPECT_TRUE(test::TimesNear(dialog.startPlayer().GetCurrentPosition(), range.begin * kMillisecond, kSeekTolerance))
      << before;
  EXPECT_TRUE(test::TimesNear(dialog.stopPlayer().GetCurrentPosition(), range.end * kMillisecond, kSeekTolerance));
  // Shift moves the stop alone.
  QTest::keyClick(&slider(), Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(dialog.GetTrimRange().begin, range.begin);
  EXPECT_LT(dialog.GetTrimRange().end, range.end);
  EXPECT_TRUE(test::TimesNear(dialog.stopPlayer().GetCurrentPosition(), dialog.GetTrimRange().end * kMillisecond,
                              kSeekTolerance));
}

}  // namespace
}  // namespace quorvane
