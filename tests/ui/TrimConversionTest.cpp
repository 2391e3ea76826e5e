/*
 * Drives a trim from mouse to sound: a media file is opened in the main window, both ends of its
 * range are dragged in the time dialog, and the row's resulting times are passed to the converter.
 * The range is a share of the duration the preview reports, so the expected length is worked out
 * from both and compared with the samples in the output. The duration has to be taken while the
 * dialog is still open.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "PreviewTestSupport.h"
#include "UiTestSupport.h"
#include "engine/ConversionRunner.h"
#include "settings/EncoderSettings.h"
#include "ui/ControlIds.h"
#include "ui/dialogs/CRangeSlider.h"
#include "ui/dialogs/CTimeEditDlg.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Moves in two steps, so that the slider sees a drag and not a jump: with dx 100 the mouse passes
// +50 and is released at +100. A negative dx drags to the left.
void DragBy(CRangeSlider& slider, QPoint from, int dx) {
  QTest::mousePress(&slider, Qt::LeftButton, {}, from);
  QTest::mouseMove(&slider, from + QPoint(dx / 2, 0));
  QTest::mouseMove(&slider, from + QPoint(dx, 0));
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

// A part chosen with the mouse in the Edit Time dialog, then converted as a batch converts the
// row: the output holds the part the preview showed.
class TrimConversion : public testing::TestWithParam<const char*> {};

TEST_P(TrimConversion, TheOutputLastsAsLongAsThePartChosenInThePreview) {
  test::UiSandbox sandbox;
  const fs::path source = sandbox.root() / "media" / GetParam();
  fs::create_directories(source.parent_path());
  fs::copy_file(test::MediaPath(GetParam()), source);
  auto window = sandbox.OpenMainDialog({QString::fromStdString(source.string())});
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  MediaListCtrl& list = window->mediaList();
  const int row = list.FindRowByPath(QString::fromStdString(source.string()));
  ASSERT_GE(row, 0);
  list.selectRow(row);

  std::int64_t previewDuration = 0;
  // The second function blocks while the dialog is open; the first runs on it from a timer
  // meanwhile, and its click on Ok lets the second return.
  test::WithModal<CTimeEditDlg>(
      [&](CTimeEditDlg& dialog) {
        ASSERT_TRUE(test::WaitUntilOpened(dialog));
        auto& slider = *FindControl<CRangeSlider>(&dialog, ControlId::RangeSlider);
        // Places each press near the middle of an end thumb: a slider 40 px high gives 30, so the
        // presses land 15 px from either edge.
        const int thumb = slider.height() * 3 / 4;
        DragBy(slider, {thumb / 2, slider.height() / 2}, slider.width() / 5);
        DragBy(slider, {slider.width() - thumb / 2, slider.height() / 2}, -slider.width() / 7);
        previewDuration = dialog.startPlayer().GetDuration();
        FindControl<QPushButton>(&dialog, ControlId::Ok)->click();
      },
      [&] { Q_EMIT list.editTimeRequested(row); });
  const QString begin = list.CellText(row, MediaColumn::BeginTime);
  const QString end = list.CellText(row, MediaColumn::EndTime);
  // Times are in ten-thousandths of the whole. The drags should give roughly 2000 and 8600, so
  // these bounds show that both ends really moved.
  ASSERT_GT(begin.toLongLong(), 1000) << begin.toStdString();
  ASSERT_LT(end.toLongLong(), 9000) << end.toStdString();

  EncoderSettings settings;
  settings.General.OutputFormat = 0;  // WAV: its length is exact
  ConversionRunner runner(settings);
  runner.SetMetadataLog([](const std::string&) {});
  const std::string output = (sandbox.root() / "out.wav").string();
  ASSERT_TRUE(runner.ConvertFile(source.string(), output, begin.toStdString(), end.toStdString()));

  const test::AudioFacts facts = test::ReadAudioFacts(output);
  ASSERT_GT(facts.sampleRate, 0);
  const double seconds = static_cast<double>(facts.samples) / facts.sampleRate;
  // For 2000 to 8500 of a 60 second preview this is 6500 * 0.0001 * 60 = 39 seconds.
  const double chosen = static_cast<double>(end.toLongLong() - begin.toLongLong()) * 0.0001 *
                        static_cast<double>(previewDuration) / test::kSecond;
  EXPECT_NEAR(seconds, chosen, 0.020) << "range " << begin.toStdString() << ".." << end.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, TrimConversion,
                         testing::Values("clip.wmv", "clip.mpg", "clip.rm", "sixty_seconds.mp3", "tone.wma"),
                         [](const auto& p) { return test::TestName(p.param); });

}  // namespace
}  // namespace quorvane
