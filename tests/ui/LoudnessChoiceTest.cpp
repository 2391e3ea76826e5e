// The window's loudness choice shows what Config.ini holds and stores every change there.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTest>

#include "UiTestSupport.h"
#include "settings/EncoderSettingsFile.h"
#include "ui/main/MainDialog.h"

namespace quorvane {
namespace {

// One row of the parameterised test: the options written to the settings file and what the window
// must show for them. The name also ends the generated test's name, so it has to be unique and
// made of letters and digits.
struct StoredCase {
  const char* name;
  EncoderSettings::LoudnessOptions stored;
  const char* shown;
  bool targetEnabled;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class LoudnessChoiceTest : public testing::TestWithParam<StoredCase> {
 protected:
  QComboBox& Choice(MainDialog& window) { return *window.findChild<QComboBox*>("comboLoudness"); }
  QDoubleSpinBox& Target(MainDialog& window) { return *window.findChild<QDoubleSpinBox*>("spinLoudnessTarget"); }
  test::UiSandbox sandbox_;
};

TEST_P(LoudnessChoiceTest, TheStoredChoiceIsShown) {
  EncoderSettings settings;
  settings.LOUDNESS = GetParam().stored;
  ASSERT_TRUE(SaveEncoderSettings(settings, sandbox_.configIni()));
  auto window = sandbox_.OpenMainDialog();
  EXPECT_EQ(Choice(*window).currentText().toStdString(), GetParam().shown);
  EXPECT_EQ(Target(*window).isEnabled(), GetParam().targetEnabled);
  // The target is compared in the disabled cases too: -23.0 must reach the box even while it
  // cannot be edited.
  EXPECT_DOUBLE_EQ(Target(*window).value(), GetParam().stored.TARGET);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, LoudnessChoiceTest,
    testing::Values(StoredCase{"nothing", {0, 0, -23.0, 0}, "As the source", false},
                    StoredCase{"track", {1, 0, -23.0, 0}, "Track gain tags", false},
                    StoredCase{"album", {2, 0, -23.0, 1}, "Album gain tags", false},
                    StoredCase{"normalise", {0, 1, -16.5, 0}, "Normalise to", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoudnessChoiceStore, EveryChangeIsStoredAtOnce) {
  test::UiSandbox sandbox;
  auto window = sandbox.OpenMainDialog();
  auto& choice = *window->findChild<QComboBox*>("comboLoudness");
  auto& target = *window->findChild<QDoubleSpinBox*>("spinLoudnessTarget");

  choice.setCurrentIndex(2);
  // setCurrentIndex alone does not emit activated, which Qt keeps for choices made by the user, so
  // the test emits it.
  Q_EMIT choice.activated(2);
  EXPECT_EQ(LoadEncoderSettings(sandbox.configIni()).LOUDNESS.GAIN, 2);

  choice.setCurrentIndex(3);
  Q_EMIT choice.activated(3);
  EXPECT_TRUE(target.isEnabled());
  target.setValue(-14);
  // Likewise setValue never emits editingFinished.
  Q_EMIT target.editingFinished();
  const auto stored = LoadEncoderSettings(sandbox.configIni()).LOUDNESS;
  EXPECT_EQ(stored.NORMALIZE, 1);
  // The step above stored a gain of 2, so choosing index 3 must also have put it back to 0.
  EXPECT_EQ(stored.GAIN, 0);
  EXPECT_EQ(stored.TARGET, -14.0);
}

}  // namespace
}  // namespace quorvane
