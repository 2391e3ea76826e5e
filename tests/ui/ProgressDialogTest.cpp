// The progress dialog's own behaviour: controls, sizes, details, progress texts, persisted
// choices and View Result. Batches here have no file left to convert; the conversions are in
// ConversionBatchTest.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <thread>

#include "BatchTestSupport.h"
#include "engine/Converter.h"
#include "ui/progress/ProgressControlIds.h"
#include "ui/progress/ProgressDialog.h"

namespace quorvane {
namespace {

// A converter whose run began the given number of milliseconds ago.
class StartedConverter final : public Converter {
 public:
  // Sets the start back from the current tick, so that the elapsed time worked out from it comes
  // to about `elapsedMs` without any waiting.
  explicit StartedConverter(std::uint32_t elapsedMs) { startTick = TickCount() - elapsedMs; }
  void BuildGraph() override {}
};

// Builds dialogs on test doubles and a sandbox folder. A test picks the request: the default one
// has no source, VanishedBatch names one that does not exist.
class ProgressDialogTest : public ::testing::Test {
 protected:
  std::unique_ptr<ProgressDialog> MakeDialog(BatchRequest request = {}) {
    return std::make_unique<ProgressDialog>(std::move(request), doubles_.services());
  }
  // A batch whose only source has gone: it ends at once.
  BatchRequest VanishedBatch() { return test::MakeRequest({sandbox_.root().string() + "/gone.wav"}, out_, 0); }
  // The result of the lookup is dereferenced unchecked, so the id must belong to a control of
  // exactly the kind asked for.
  template <class Control>
  Control& Find(ProgressDialog& dialog, int id) {
    return *FindControl<Control>(&dialog, id);
  }

  // Must stay above out_, which is initialised from it.
  test::UiSandbox sandbox_;
  test::BatchDoubles doubles_;
  std::string out_ = sandbox_.Folder("out").toStdString();
};

TEST_F(ProgressDialogTest, OpensWithItsControlsAndTexts) {
  auto dialog = MakeDialog();
  EXPECT_EQ(dialog->windowTitle(), "Converting... ");
  EXPECT_EQ(dialog->objectName(), "ProgressDialog_139");
  const struct {
    int id;
    const char* text;
  } texts[] = {
      {ControlId::BatchLine, "Converting..."},
      {ControlId::CurrentFile, "Converting File(s). Please wait..."},
      {ControlId::Percent, "0%"},
      {ControlId::Times, ""},
      {ControlId::StopOrExit, "Stop"},
      {ControlId::ViewResult, "View Result"},
      {ControlId::Advanced, "Advanced >>"},
      {ControlId::AutoClose, "Close after completed."},
      {ControlId::ShutDown, "Shut down computer when done."},
  };
  for (const auto& t : texts) EXPECT_EQ(test::ControlText(*dialog, t.id), t.text) << t.id;
  EXPECT_FALSE(Find<QCheckBox>(*dialog, ControlId::AutoClose).isChecked());
  EXPECT_FALSE(Find<QCheckBox>(*dialog, ControlId::ShutDown).isChecked());
  EXPECT_EQ(Find<QProgressBar>(*dialog, ControlId::FileProgress).maximum(), 100);
  EXPECT_TRUE(Find<QPlainTextEdit>(*dialog, ControlId::DetailLog).toPlainText().isEmpty());
  EXPECT_FALSE(Find<QLabel>(*dialog, ControlId::ProgressIcon).pixmap().isNull());
  EXPECT_EQ(dialog->findChild<QGroupBox*>()->title(), "Detail");
}

TEST_F(ProgressDialogTest, CompactUnlessTheDetailsWereLastShown) {
  for (const int progress : {0, 1}) {
    // Written before the dialog is made, since the dialog takes its opening state from this
    // setting: 1 opens it with the details, 0 without.
    test::WriteSetting("Progress", progress);
    auto dialog = MakeDialog();
    dialog->show();
    const int full = dialog->fullHeight();
    // The part taken off is cut to whole pixels before the subtraction. With a full height of 510,
    // 510 * 0.67 = 341.7 becomes 341 and leaves a compact height of 169.
    EXPECT_EQ(dialog->compactHeight(), full - static_cast<int>(full * 0.67)) << progress;
    EXPECT_EQ(dialog->height(), progress ? full : dialog->compactHeight()) << progress;
    EXPECT_EQ(test::ControlText(*dialog, ControlId::Advanced), progress ? "<< Advanced" : "Advanced >>");
    EXPECT_EQ(Find<QPlainTextEdit>(*dialog, ControlId::DetailLog).isVisible(), progress == 1);
    // Nothing above the details is squeezed in the compact window.
    EXPECT_LE(dialog->layout()->minimumSize().height(), dialog->height()) << progress;
    ASSERT_TRUE(test::RunToEnd(*dialog));
  }
}

TEST_F(ProgressDialogTest, AdvancedTogglesTheDetailsAndKeepsTheirScrollPosition) {
  auto dialog = MakeDialog(VanishedBatch());
  ASSERT_TRUE(test::RunToEnd(*dialog));
  // Enough lines to give the log a scroll range that includes 50, the position set below. They are
  // added while the details are still hidden and must all be there once they open.
  for (int line = 0; line < 200; ++line) dialog->AppendLog("line " + std::to_string(line) + "\n");
  auto& advanced = Find<QAbstractButton>(*dialog, ControlId::Advanced);
  auto& log = Find<QPlainTextEdit>(*dialog, ControlId::DetailLog);

  advanced.click();
  EXPECT_EQ(advanced.text(), "<< Advanced");
  EXPECT_EQ(dialog->height(), dialog->fullHeight());
  EXPECT_EQ(log.toPlainText(), dialog->logText());
  EXPECT_EQ(log.verticalScrollBar()->value(), 0);
  log.verticalScrollBar()->setValue(50);

  advanced.click();
  EXPECT_EQ(advanced.text(), "Advanced >>");
  EXPECT_EQ(dialog->height(), dialog->compactHeight());
  EXPECT_FALSE(log.isVisible());

  // The third click shows the details again. The position set before they were hidden must
  // survive, where the first opening started at the top.
  advanced.click();
  EXPECT_EQ(log.verticalScrollBar()->value(), 50);
}

TEST_F(ProgressDialogTest, ReportProgressShowsPercentAndTimes) {
  // The estimate is elapsed * (100 - percent) / percent. At 25% after 30 s that is 30 * 75 / 25 =
  // 90 s. At 92.5% after 1 s it is about 81 ms, and under a second it is shown in milliseconds.
  // The bar and the percent text are rounded, 41.6 to 42 and 92.5 to 93, and stop at 100.
  const struct {
    double percent;
    std::uint32_t elapsedMs;
    int bar;
    const char* percentText;
    const char* times;
  } cases[] = {
      {25, 30000, 25, "25%", "Elapsed: 00:00:30, Estimated: 00:01:30"},
      {150, 4000, 100, "100%", "Elapsed: 00:00:04, Estimated: 0 ms."},
      {41.6, 1000, 42, "42%", "Elapsed: 00:00:01, Estimated: 00:00:01"},
      {92.5, 1000, 93, "93%", "Elapsed: 00:00:01, Estimated: 81 ms."},
      // Not above 0: nothing changes.
      {0, 1000, 7, "7%", "Elapsed: 00:00:10, Estimated: 00:02:13"},
      {-1, 1000, 7, "7%", "Elapsed: 00:00:10, Estimated: 00:02:13"},
      {std::nan(""), 1000, 7, "7%", "Elapsed: 00:00:10, Estimated: 00:02:13"},
  };
  for (const auto& c : cases) {
    auto dialog = MakeDialog();
    // Puts a known state on the dialog first, so that the ignored values can be seen to leave it
    // alone: 7% after 10 s estimates 10 * 93 / 7 = 132.86 s, shown as 00:02:13.
    dialog->ReportProgress(7, StartedConverter(10000));
    // The answer means "go on". It is true for the ignored values too, because nobody has pressed
    // Stop.
    EXPECT_TRUE(dialog->ReportProgress(c.percent, StartedConverter(c.elapsedMs))) << c.percent;
    EXPECT_EQ(Find<QProgressBar>(*dialog, ControlId::FileProgress).value(), c.bar) << c.percent;
    EXPECT_EQ(test::ControlText(*dialog, ControlId::Percent), c.percentText) << c.percent;
    EXPECT_EQ(test::ControlText(*dialog, ControlId::Times), c.times) << c.percent;
  }
}

TEST_F(ProgressDialogTest, ProgressFromTheWorkerThreadIsShownAndStopIsAnswered) {
  auto dialog = MakeDialog();
  // Atomic because this thread polls it while the worker runs. goOn can be a plain bool: it is
  // read only after join().
  std::atomic<bool> answered{false};
  bool goOn = false;
  std::thread worker([&] {
    dialog->ResetProgress();
    goOn = dialog->ReportProgress(60, StartedConverter(3000));
    answered = true;
  });
  // qWaitFor keeps this thread's events running while the worker reports, so updates handed over
  // to the dialog's thread can be carried out. Joining at once would block that thread instead.
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered.load(); }, 5000));
  worker.join();
  EXPECT_TRUE(goOn);
  EXPECT_EQ(test::ControlText(*dialog, ControlId::Percent), "60%");

  // Stop is remembered by the dialog: later reports are answered with false, even one of 0
  // percent, which would change nothing on display.
  Find<QAbstractButton>(*dialog, ControlId::StopOrExit).click();
  EXPECT_FALSE(dialog->ReportProgress(70, StartedConverter(3000)));
  EXPECT_FALSE(dialog->ReportProgress(0, StartedConverter(3000)));
}

TEST_F(ProgressDialogTest, DetailsAndAutoCloseArePersistedWhenTheDialogEnds) {
  for (const bool chosen : {true, false}) {
    // The details start in the opposite state, so the single click on Advanced below brings them
    // to `chosen`: 0 becomes 1 in the first pass, 1 becomes 0 in the second.
    test::WriteSetting("Progress", chosen ? 0 : 1);
    test::WriteSetting("AutoClose", 0);
    {
      auto dialog = MakeDialog(VanishedBatch());
      ASSERT_TRUE(test::RunToEnd(*dialog));
      Find<QAbstractButton>(*dialog, ControlId::Advanced).click();
      // Ticked after the batch has ended, so the dialog is still open for the click that follows.
      // With the run over, the Stop button closes the dialog.
      Find<QCheckBox>(*dialog, ControlId::AutoClose).setChecked(chosen);
      Find<QAbstractButton>(*dialog, ControlId::StopOrExit).click();
      EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(test::Setting("Progress").toInt(), chosen ? 1 : 0);
    EXPECT_EQ(test::Setting("AutoClose").toInt(), chosen ? 1 : 0);
    // A second dialog, made after the first is destroyed, shows that the stored values are read
    // back as well as written.
    auto next = MakeDialog();
    EXPECT_EQ(Find<QCheckBox>(*next, ControlId::AutoClose).isChecked(), chosen);
    EXPECT_EQ(test::ControlText(*next, ControlId::Advanced), chosen ? "<< Advanced" : "Advanced >>");
  }
}

TEST_F(ProgressDialogTest, ViewResultOpensTheOutputFolder) {
  const std::string source = test::CopyFixture("pcm16.wav", sandbox_.Folder("in").toStdString(), "a.wav");
  // An empty destination stands for the folder of the first source. When that source does not
  // exist there is no folder to show, and the click must open nothing.
  const struct {
    const char* name;
    std::string destination;
    std::string firstSource;
    QString opened;  // empty: nothing is opened
  } cases[] = {
      {"folder", out_, source, QString::fromStdString(out_)},
      {"original directory", "", source, sandbox_.Folder("in")},
      {"original directory, first source gone", "", sandbox_.root().string() + "/gone.wav", QString()},
  };
  for (const auto& c : cases) {
    // All the dialogs share the opener of doubles_, so the record of the previous case is dropped
    // first.
    doubles_.opener.opened.clear();
    auto dialog = MakeDialog(test::MakeRequest({c.firstSource}, c.destination, 0));
    Find<QAbstractButton>(*dialog, ControlId::ViewResult).click();
    if (c.opened.isEmpty()) {
      EXPECT_TRUE(doubles_.opener.opened.empty()) << c.name;
    } else {
      ASSERT_EQ(doubles_.opener.opened.size(), 1u) << c.name;
      EXPECT_EQ(doubles_.opener.opened.front(), QUrl::fromLocalFile(c.opened)) << c.name;
    }
  }
}

}  // namespace
}  // namespace quorvane
