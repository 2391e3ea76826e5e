#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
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

constexpr std::int64_t kSeekTolerance = 72 * kMillisecond;

// An Edit Time dialog shown on one file, opened on the whole file as the list opens it.
class TimeEditDialog : public testing::Test {
 protected:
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
  QStringList Times() {
    return {TimeFieldText(dialog, ControlId::StartTimeText), TimeFieldText(dialog, ControlId::StopTimeText),
            TimeFieldText(dialog, ControlId::SelectedTimeText)};
  }
  // What the slider tells at the end of a drag that left it at [left, right].
  void FinishDragAt(double left, double right, int part = RangePart::Both) {
    slider().SetSelection(left, right);
    Q_EMIT slider().rangeChanged(part, true);
  }

  test::TempDir dir;
  EncoderSettings settings;
  CTimeEditDlg dialog{settings};
};

TEST_F(TimeEditDialog, OpensOnTheWholeFileWithItsTimes) {
  Open(test::MakeToneWav(dir.path().string(), "two_minutes.wav", 120));
  EXPECT_EQ(slider().minimum(), 0);
  EXPECT_EQ(slider().maximum(), 10000);
  EXPECT_EQ(slider().left(), 0);
  EXPECT_EQ(slider().right(), 10000);
  EXPECT_EQ(Times(), QStringList({"0 ms.", "00:02:00", "00:02:00"}));
  EXPECT_TRUE(slider().hasFocus() || QApplication::focusWidget() == nullptr) << "the slider takes the focus";
  const TrimRange range = dialog.GetTrimRange();
  EXPECT_EQ(range.begin, 0);
  EXPECT_EQ(range.end, 10000);
}

TEST_F(TimeEditDialog, ShowsTimesBelowASecondInMillisecondsAndMovesThePicturesThere) {
  Open(test::MakeToneWav(dir.path().string(), "ten_seconds.wav", 10));  // one ten-thousandth is 1 ms
  FinishDragAt(400, 600);
  EXPECT_EQ(Times(), QStringList({"400 ms.", "00:00:01", "200 ms."}));
  EXPECT_TRUE(test::TimesNear(dialog.startPlayer().GetCurrentPosition(), 400 * kMillisecond, kSeekTolerance));
  EXPECT_TRUE(test::TimesNear(dialog.stopPlayer().GetCurrentPosition(), 600 * kMillisecond, kSeekTolerance));
}

TEST_F(TimeEditDialog, ADragChangesTheTextAtOnceAndThePictureWhenItEnds) {
  Open(MediaPath("sixty_seconds.wav"));
  CRangeSlider& range = slider();
  const QPoint leftThumb(range.height() * 3 / 8, range.height() / 2);
  QTest::mousePress(&range, Qt::LeftButton, {}, leftThumb);
  QTest::mouseMove(&range, leftThumb + QPoint(100, 0));
  EXPECT_NE(TimeFieldText(dialog, ControlId::StartTimeText), "0 ms.");
  EXPECT_EQ(dialog.startPlayer().GetCurrentPosition(), 0) << "the picture waits for the end of the drag";
  QTest::mouseRelease(&range, Qt::LeftButton, {}, leftThumb + QPoint(100, 0));
  const std::int64_t start = dialog.GetTrimRange().begin;
  EXPECT_GT(start, 0);
  EXPECT_TRUE(test::TimesNear(dialog.startPlayer().GetCurrentPosition(), start * 6 * kMillisecond, kSeekTolerance));
  EXPECT_EQ(dialog.stopPlayer().GetCurrentPosition(), 60 * kSecond) << "the stop picture stays at the end";
}

TEST_F(TimeEditDialog, PlayingTheStartPictureMovesTheStartUpToTheStop) {
  Open(MediaPath("tone.mp3"));
  FinishDragAt(0, 3000);  // the stop at 0.9 s
  test::ClickOn(dialog, frame(ControlId::StartFrame));
  EXPECT_TRUE(dialog.startPlayer().IsRunning());
  ASSERT_TRUE(QTest::qWaitFor([&] { return slider().left() > 0; }, 3000)) << "the left thumb follows every half second";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.startPlayer().IsRunning(); }, 5000));
  EXPECT_EQ(dialog.GetTrimRange().begin, 3000);
  EXPECT_EQ(dialog.GetTrimRange().end, 3000);
  EXPECT_EQ(slider().left(), 3000);
  EXPECT_EQ(TimeFieldText(dialog, ControlId::SelectedTimeText), "0 ms.");
  EXPECT_FALSE(okButton().isEnabled()) << "the start played onto the stop leaves an empty range";
}

// Both thumbs together leave nothing to convert: OK is disabled and the hint says why, so
// neither a click nor Enter ends the dialog; parting the thumbs gives OK back.
TEST_F(TimeEditDialog, RefusesOkWhileTheRangeIsEmpty) {
  Open(MediaPath("tone.mp3"));
  const QString clickHint = Hint();
  EXPECT_TRUE(okButton().isEnabled());
  for (const auto& [left, right] : {std::pair{5000.0, 5000.0}, std::pair{0.0, 0.0}, std::pair{10000.0, 10000.0}}) {
    FinishDragAt(left, right);
    EXPECT_FALSE(okButton().isEnabled()) << left;
    EXPECT_EQ(Hint(), "The chosen range is empty: move the thumbs apart") << left;
    QTest::mouseClick(&okButton(), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Return);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << left;
  }
  FinishDragAt(5000, 5001);
  EXPECT_TRUE(okButton().isEnabled());
  EXPECT_EQ(Hint(), clickHint);
  QTest::mouseClick(&okButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetTrimRange().begin, 5000);
  EXPECT_EQ(dialog.GetTrimRange().end, 5001);
}

TEST_F(TimeEditDialog, PlayingTheStopPictureMovesTheStopToTheEnd) {
  Open(MediaPath("tone.mp3"));
  FinishDragAt(0, 8000);
  test::ClickOn(dialog, frame(ControlId::StopFrame));
  EXPECT_TRUE(dialog.stopPlayer().IsRunning());
  EXPECT_FALSE(dialog.startPlayer().IsRunning());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.GetTrimRange().end == 10000; }, 5000));
  EXPECT_EQ(slider().right(), 10000);
  test::ClickOn(dialog, frame(ControlId::StopFrame));
  EXPECT_FALSE(dialog.stopPlayer().IsRunning()) << "a second click pauses";
}

TEST_F(TimeEditDialog, ShowsTheFirstAndTheLastPictureOfAVideoOverItsFrames) {
  Open(MediaPath("clip.wmv"));
  const auto surfaces = dialog.findChildren<VideoSurface*>();
  ASSERT_EQ(surfaces.size(), 2);
  for (int id : {ControlId::StartFrame, ControlId::StopFrame}) {
    const QFrame& place = frame(id);
    EXPECT_FALSE(place.isVisible()) << "the picture takes the frame's place";
    const QRect rect(place.mapTo(&dialog, QPoint(0, 0)), place.size());
    const bool covered = std::any_of(surfaces.begin(), surfaces.end(), [&](const VideoSurface* surface) {
      return surface->geometry() == rect && surface->isVisible();
    });
    EXPECT_TRUE(covered) << "frame " << id;
  }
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
  settings.General.TimeEditMute = 1;
  Open(MediaPath("tone.mp3"));
  EXPECT_TRUE(muteBox().isChecked());
  EXPECT_TRUE(dialog.startPlayer().IsMuted());
  EXPECT_TRUE(dialog.stopPlayer().IsMuted());

  muteBox().click();
  EXPECT_FALSE(dialog.startPlayer().IsMuted());
  EXPECT_FALSE(dialog.stopPlayer().IsMuted());
  EXPECT_EQ(settings.General.TimeEditMute, 0);
  muteBox().click();
  EXPECT_TRUE(dialog.startPlayer().IsMuted());
  EXPECT_TRUE(dialog.stopPlayer().IsMuted());
  EXPECT_EQ(settings.General.TimeEditMute, 1);

  muteBox().setChecked(false);  // changed without a click: stored only when the dialog closes
  dialog.reject();
  EXPECT_EQ(settings.General.TimeEditMute, 0);
  EXPECT_FALSE(dialog.startPlayer().IsRunning());
}

TEST_F(TimeEditDialog, SaysWhyAndClosesOnAFileItCannotPlay) {
  dialog.SetFilePath(QString::fromStdString(MediaPath("not_media.wav")));
  dialog.SetTrimRange(-1, -1);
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
  for (int press = 0; press < 20; ++press) QTest::keyClick(&slider(), Qt::Key_Right);
  const TrimRange range = dialog.GetTrimRange();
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
