// The progress dialog stopped or closed at random moments: the batch always ends, the window's
// thread and the worker never wait on each other, and every output left is a valid file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <random>

#include "BatchTestSupport.h"
#include "support/OutputChecks.h"
#include "support/Watchdog.h"
#include "ui/progress/ProgressControlIds.h"
#include "ui/progress/ProgressDialog.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const kFormatNames[] = {"wav", "wma", "mp3"};

// One way to end the dialog. It gets the owning pointer itself, not the dialog, so that a way can
// also destroy it.
struct StopWay {
  const char* name;
  std::function<void(std::unique_ptr<ProgressDialog>&)> stop;
};

const StopWay kWays[] = {
    {"Stop", [](auto& d) { FindControl<QAbstractButton>(d.get(), ControlId::StopOrExit)->click(); }},
    {"Escape", [](auto& d) { QTest::keyClick(d.get(), Qt::Key_Escape); }},
    {"close box", [](auto& d) { d->close(); }},
    // The window goes away with the batch running, as when the program is ended.
    {"destroyed", [](auto& d) { d.reset(); }},
};

TEST(StopInWindowAtRandom, EveryBatchEndsAndLeavesValidOutputs) {
  test::UiSandbox sandbox;
  test::BatchDoubles doubles;
  const std::string in = sandbox.Folder("in").toStdString();
  const std::vector<std::string> sources = {test::CopyFixture("sixty_seconds.wav", in, "first.wav"),
                                            test::CopyFixture("sixty_seconds.mp3", in, "second.mp3")};
  // A fixed seed: the delays are the same in each execution of the test, though where they hit the
  // batch still depends on the machine.
  std::mt19937 random(20261215);
  // The format changes with each run and the way with every third, so the 12 pairs repeat from run
  // 12 on. 32 runs cover each pair at least twice.
  constexpr int kRuns = 32;
  for (int run = 0; run < kRuns; ++run) {
    const int format = run % 3;
    const StopWay& way = kWays[(run / 3) % std::size(kWays)];
    const auto delay = std::chrono::milliseconds(random() % 1500);
    const std::string what = "run " + std::to_string(run) + ": to " + kFormatNames[format] + ", " + way.name +
                             " after " + std::to_string(delay.count()) + " ms";
    SCOPED_TRACE(what);
    const std::string out = sandbox.Folder("out" + std::to_string(run)).toStdString();
    {
      // Declared before the dialog and so destroyed after it: a hang in the dialog's destructor is
      // caught as well.
      test::Watchdog watchdog(what, 60s);
      auto dialog = std::make_unique<ProgressDialog>(test::MakeRequest(sources, out, format), doubles.services());
      dialog->show();
      // Keeps handling events, so the dialog works on as it would under a user.
      QTest::qWait(static_cast<int>(delay.count()));
      way.stop(dialog);
      // Empty after "destroyed", where the reset itself had to end the batch. Otherwise the 30 s
      // limit fails the test before the 60 s watchdog steps in.
      if (dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->batchFinished(); }, 30000));
      }
    }
    // Looked at after the dialog is gone, when nothing writes here any more. An early stop may
    // leave the folder empty, which passes.
    for (const auto& entry : fs::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      EXPECT_NE(name.front(), '.') << "a temporary file was left: " << name;
      std::string why;
      EXPECT_TRUE(test::OutputIsValid(entry.path().string(), &why)) << name << ": " << why;
    }
  }
  // However a batch ended, it must have given back its hold on the machine's sleep.
  EXPECT_EQ(doubles.power.inhibitionsHeld, 0);
}

}  // namespace
}  // namespace quorvane
