// The main window's bitrate box follows the bitrate mode chosen in the format's options: where
// a variable bitrate or a quality applies, it is off and says so instead of a stale bitrate.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>

#include "UiTestSupport.h"
#include "ui/ControlIds.h"
#include "ui/dialogs/Mp3OptionsDialog.h"
#include "ui/main/MainDialog.h"

namespace quorvane {
namespace {

class BitrateBox : public ::testing::Test {
 protected:
  void OpenWith(const std::string& config) {
    std::ofstream(sandbox_.configIni(), std::ios::binary) << config;
    window_ = sandbox_.OpenMainDialog();
  }
  QComboBox& Box() { return *FindControl<QComboBox>(window_.get(), ControlId::Bitrate); }
  // What the box shows: its item, or the text standing in for one.
  QString Shown() { return Box().currentIndex() >= 0 ? Box().currentText() : Box().placeholderText(); }
  void ChooseFormat(int code) {
    QComboBox& formats = *FindControl<QComboBox>(window_.get(), ControlId::Format);
    const int item = formats.findData(code);
    formats.setCurrentIndex(item);
    Q_EMIT formats.activated(item);
  }

  test::UiSandbox sandbox_;
  std::unique_ptr<MainDialog> window_;
};

TEST_F(BitrateBox, ShowsWhatAppliesForTheStoredMode) {
  const struct {
    const char* config;
    bool enabled;
    const char* shown;
  } cases[] = {
      {"[General]\nOutputFormat=2\n[MP3]\nCBR_VBR=0\nCBR=10\n", true, "192 kbps"},
      {"[General]\nOutputFormat=2\n[MP3]\nCBR_VBR=1\nCBR=10\n", false, "VBR"},
      {"[General]\nOutputFormat=3\n[OGG]\nMODE=0\n", true, "128 kbps"},
      {"[General]\nOutputFormat=3\n[OGG]\nMODE=1\nQUALITY=7\n", false, "quality 7"},
      // A variable MP3 bitrate says nothing about Ogg's managed bitrate.
      {"[General]\nOutputFormat=3\n[MP3]\nCBR_VBR=1\n[OGG]\nMODE=0\n", true, "128 kbps"},
      // WMA takes its bitrate from its profile: the box is off, as it always was.
      {"[General]\nOutputFormat=1\n[MP3]\nCBR_VBR=1\n", false, "128 kbps"},
  };
  for (const auto& c : cases) {
    OpenWith(c.config);
    EXPECT_EQ(Box().isEnabled(), c.enabled) << c.config;
    EXPECT_EQ(Shown(), c.shown) << c.config;
  }
}

TEST_F(BitrateBox, FollowsTheModeChosenInMoreAndTheFormat) {
  OpenWith("[General]\nOutputFormat=2\n[MP3]\nCBR=8\n");
  EXPECT_EQ(Shown(), "128 kbps");
  test::WithModal<Mp3OptionsDialog>(
      [](Mp3OptionsDialog& dialog) {
        FindControl<QRadioButton>(&dialog, 1010)->click();  // variable bitrate
        FindControl<QPushButton>(&dialog, 1)->click();
      },
      [&] { FindControl<QPushButton>(window_.get(), ControlId::More)->click(); });
  EXPECT_FALSE(Box().isEnabled());
  EXPECT_EQ(Shown(), "VBR");

  ChooseFormat(3);  // Ogg, managed bitrate: the stored bitrate is back
  EXPECT_TRUE(Box().isEnabled());
  EXPECT_EQ(Shown(), "128 kbps");
  ChooseFormat(2);
  EXPECT_EQ(Shown(), "VBR");
}

}  // namespace
}  // namespace quorvane
