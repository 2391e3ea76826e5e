/*
 * Gives the preview tests silent playback and the steps they share: making a tone to load, waiting
 * for the dialog to open it, reading time fields, clicking and comparing times. The null output is
 * registered during static initialisation, so a test makes no call for it. Times read before
 * WaitUntilOpened returns true may still be empty.
 */
#include "PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "support/TestMedia.h"
#include "ui/ControlIds.h"
#include "ui/dialogs/CTimeEditDlg.h"
#include "ui/dialogs/MediaPlayer.h"

namespace quorvane::test {
namespace {

// Previews play into libmpv's null audio output: tests make no sound and need no sound server.
class SilentPlayersEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { MediaPlayer::SetAudioOutput("null"); }
};

// The static initialiser registers the environment before the tests run; googletest takes
// ownership of the object.
const auto* const kSilentPlayers = ::testing::AddGlobalTestEnvironment(new SilentPlayersEnvironment);

}  // namespace

testing::AssertionResult TimesNear(std::int64_t actual, std::int64_t expected, std::int64_t tolerance) {
  const std::int64_t difference = actual > expected ? actual - expected : expected - actual;
  if (difference <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual << " is " << difference << " away from " << expected << " (at most "
                                     << tolerance << ")";
}

bool WaitUntilOpened(const CTimeEditDlg& dialog) {
  return QTest::qWaitFor([&] { return !TimeFieldText(dialog, ControlId::StopTimeText).isEmpty(); }, 20'000);
}

QString TimeFieldText(const QWidget& dialog, int id) {
  const auto* field = FindControl<QLineEdit>(&dialog, id);
  return field ? field->text() : QStringLiteral("<no field %1>").arg(id);
}

void ClickOn(QWidget& dialog, const QWidget& target) {
  // childAt gives the visible child at that spot, so a widget lying over the target gets the
  // click, as it would from a user.
  const QPoint centre = target.mapTo(&dialog, target.rect().center());
  QWidget* receiver = dialog.childAt(centre);
  if (!receiver) receiver = &dialog;
  QTest::mouseClick(receiver, Qt::LeftButton, {}, receiver->mapFrom(&dialog, centre));
}

std::string MakeToneWav(const std::string& folder, const std::string& name, int seconds) {
  const std::string path = folder + "/" + name;
  const auto made = RunProcess({"sox", "-V1", "-n", "-r", "8000", "-c", "1", "-b", "8", path, "synth",
                                std::to_string(seconds), "sine", "440"});
  // EXPECT, because ASSERT cannot be used in a function that returns a value; the path is returned
  // even when sox failed.
  EXPECT_EQ(made.exitCode, 0) << made.errors;
  return path;
}

}  // namespace quorvane::test
