// The existing-file prompt on its own: its texts, its answers and its countdown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "UiTestSupport.h"
#include "ui/progress/ExistingFilePrompt.h"
#include "ui/progress/ProgressControlIds.h"

namespace quorvane {
namespace {

using Choice = ExistingFileAnswer::Choice;
using namespace std::chrono_literals;

QCheckBox& Remember(ExistingFilePrompt& prompt) { return *FindControl<QCheckBox>(&prompt, ControlId::RememberChoice); }

// Ask blocks until the prompt is answered, so the action has to run from inside its event loop;
// the answer is filled in by the time WithModal returns.
ExistingFileAnswer AskAndDo(ExistingFilePrompt& prompt, const std::function<void(ExistingFilePrompt&)>& action) {
  ExistingFileAnswer answer;
  test::WithModal<ExistingFilePrompt>(action, [&] { answer = prompt.Ask(); });
  return answer;
}

TEST(ExistingFilePrompt, ShowsTheQuestionWithItsControls) {
  // Ask is not called here: the controls, and the starting count of 15, are in place before the
  // prompt is run.
  ExistingFilePrompt prompt("The file \"/out/a.mp3\" has already existed!");
  EXPECT_EQ(prompt.windowTitle(), "Quorvane");
  EXPECT_EQ(FindControl<QLabel>(&prompt, ControlId::PromptMessage)->text(), "The file \"/out/a.mp3\" has already existed!");
  EXPECT_FALSE(FindControl<QLabel>(&prompt, ControlId::PromptIcon)->pixmap().isNull());
  EXPECT_EQ(Remember(prompt).text(), "Save this settings for the task");
  EXPECT_FALSE(Remember(prompt).isChecked());
  EXPECT_EQ(test::ControlText(prompt, ControlId::AutoRename), "Auto Rename");
  EXPECT_EQ(test::ControlText(prompt, ControlId::Overwrite), "Overwrite");
  EXPECT_EQ(test::ControlText(prompt, ControlId::Cancel), "Cancel");
  // Being the default button is what lets Enter choose Auto Rename in the next test.
  EXPECT_TRUE(FindControl<QPushButton>(&prompt, ControlId::AutoRename)->isDefault());
  EXPECT_EQ(test::ControlText(prompt, ControlId::SecondsLeft), "15");
}

TEST(ExistingFilePrompt, EachWayOfAnswering) {
  // The tick is reported only together with a real decision. Auto Rename and Overwrite pass it on,
  // while Cancel reports false even with the box ticked, and Escape and the close box count as
  // Cancel.
  const struct {
    const char* name;
    std::function<void(ExistingFilePrompt&)> action;
    Choice choice;
    bool remember;
  } cases[] = {
      {"Enter", [](ExistingFilePrompt& p) { QTest::keyClick(&p, Qt::Key_Return); }, Choice::AutoRename, false},
      {"Auto Rename with the box",
       [](ExistingFilePrompt& p) {
         Remember(p).setChecked(true);
         FindControl<QAbstractButton>(&p, ControlId::AutoRename)->click();
       },
       Choice::AutoRename, true},
      {"Overwrite", [](ExistingFilePrompt& p) { FindControl<QAbstractButton>(&p, ControlId::Overwrite)->click(); },
       Choice::Overwrite, false},
      {"Overwrite with the box",
       [](ExistingFilePrompt& p) {
         Remember(p).setChecked(true);
         FindControl<QAbstractButton>(&p, ControlId::Overwrite)->click();
       },
       Choice::Overwrite, true},
      {"Cancel with the box",
       [](ExistingFilePrompt& p) {
         Remember(p).setChecked(true);
         FindControl<QAbstractButton>(&p, ControlId::Cancel)->click();
       },
       Choice::Cancel, false},
      {"Escape", [](ExistingFilePrompt& p) { QTest::keyClick(&p, Qt::Key_Escape); }, Choice::Cancel, false},
      {"close box", [](ExistingFilePrompt& p) { p.close(); }, Choice::Cancel, false},
  };
  for (const auto& c : cases) {
    // A new prompt for each case, so that neither a tick nor a partly run countdown carries over.
    ExistingFilePrompt prompt("question");
    const ExistingFileAnswer answer = AskAndDo(prompt, c.action);
    EXPECT_EQ(answer.choice, c.choice) << c.name;
    EXPECT_EQ(answer.remember, c.remember) << c.name;
  }
}

TEST(ExistingFilePrompt, CountsDownAndRenamesWithoutRememberingWhenNobodyAnswers) {
  // Each countdown step takes 20 ms here, so the 15 steps pass in about 0.3 seconds.
  ExistingFilePrompt prompt("question", 20ms);
  QStringList shown;
  const ExistingFileAnswer answer = AskAndDo(prompt, [&](ExistingFilePrompt& p) {
    // Ticked on purpose: the timeout must drop the tick, since nobody confirmed it.
    Remember(p).setChecked(true);
    auto* seconds = FindControl<QLabel>(&p, ControlId::SecondsLeft);
    shown << seconds->text();
    // Polls about four times per step and records only changes. Visibility is checked again after
    // the wait, because the prompt may have closed during it.
    while (p.isVisible()) {
      QTest::qWait(5);
      if (p.isVisible() && shown.back() != seconds->text()) shown << seconds->text();
    }
  });
  EXPECT_EQ(answer.choice, Choice::AutoRename);
  EXPECT_FALSE(answer.remember);
  EXPECT_FALSE(Remember(prompt).isChecked());
  // The count reaches 0 as the prompt closes, so the last number seen on screen is 1.
  EXPECT_EQ(prompt.secondsLeft(), 0);
  // Only the first and last numbers are compared, since a busy machine may skip some in between.
  EXPECT_EQ(shown.front(), "15");
  EXPECT_EQ(shown.back(), "1");
}

}  // namespace
}  // namespace quorvane
