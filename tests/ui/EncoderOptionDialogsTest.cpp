// The MP3, OGG and WMA option dialogs and the "More" command that opens them from the main
// window: their controls, defaults and enabling rules, and what OK and Cancel do to the
// settings and Config.ini.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <fstream>

#include "UiTestSupport.h"
#include "settings/EncoderSettingsFile.h"
#include "ui/ControlIds.h"
#include "ui/dialogs/Mp3OptionsDialog.h"
#include "ui/dialogs/NumberOptionDialog.h"
#include "ui/dialogs/OggOptionsDialog.h"
#include "ui/dialogs/WmaOptionsDialog.h"
#include "ui/main/MainDialog.h"

namespace quorvane {
namespace {

// Returns a reference and throws when the control is missing, so a test fails with the id in its
// message instead of dereferencing null.
template <class Control>
Control& Find(const QWidget& dialog, int id) {
  Control* control = FindControl<Control>(&dialog, id);
  if (control == nullptr) throw std::runtime_error("no control " + std::to_string(id));
  return *control;
}

QStringList Items(const QComboBox& list) {
  QStringList items;
  for (int item = 0; item < list.count(); ++item) items << list.itemText(item);
  return items;
}

// The settings store positions in this list, not bitrates: 4 is "64 kbps", 8 is "128 kbps", 9 is
// "160 kbps" and 10 is "192 kbps". Inserting an item would shift what the stored numbers mean.
const QStringList kBitrateItems = {"32 kbps",  "40 kbps",  "48 kbps",  "56 kbps",  "64 kbps",  "80 kbps",  "96 kbps",
                                   "112 kbps", "128 kbps", "160 kbps", "192 kbps", "224 kbps", "256 kbps", "320 kbps"};

// Gives each test its own sandbox with a Config.ini and a main window. A test that needs stored
// settings calls WriteConfig before OpenWindow, then usually ChooseFormat to pick the encoder and
// More to work in its dialog.
class OptionDialogs : public ::testing::Test {
 protected:
  // Replaces the whole file. Binary mode keeps the line ends as written, which the byte
  // comparisons rely on, and the temporary stream is flushed and closed at the end of the
  // statement, before a window can read the file.
  void WriteConfig(const std::string& text) { std::ofstream(sandbox_.configIni(), std::ios::binary) << text; }
  // A missing file gives an empty vector, so callers cannot tell it from an empty file.
  std::vector<std::uint8_t> ConfigBytes() {
    return std::filesystem::exists(sandbox_.configIni()) ? test::ReadFileBytes(sandbox_.configIni().string())
                                                         : std::vector<std::uint8_t>{};
  }
  // In the tests that loop, the assignment destroys the previous window only after the new one has
  // been created, so both exist for a moment.
  void OpenWindow() { window_ = sandbox_.OpenMainDialog(); }
  void ChooseFormat(int format) {
    QComboBox& box = Find<QComboBox>(*window_, ControlId::Format);
    box.setCurrentIndex(format);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is sent by hand to make the change count as one.
    Q_EMIT box.activated(format);
  }
  // Presses "More" and runs `action` on the dialog it opens.
  template <class Dialog, class Action>
  void More(Action action) {
    // The click returns only once the dialog has closed, so code after More already sees the
    // effect of OK or Cancel.
    test::WithModal<Dialog>(action, [&] { Find<QPushButton>(*window_, ControlId::More).click(); });
  }

  test::UiSandbox sandbox_;
  std::unique_ptr<MainDialog> window_;
};

TEST_F(OptionDialogs, Mp3DialogWithoutConfigIniShowsTheDefaults) {
  // No config is written first, so the values checked below are the built-in defaults.
  OpenWindow();
  More<Mp3OptionsDialog>([](Mp3OptionsDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "MP3 Encoder Properties");
    EXPECT_TRUE(Find<QRadioButton>(dialog, 1009).isChecked());
    EXPECT_EQ(Find<QComboBox>(dialog, 1026).currentText(), "128 kbps");
    EXPECT_TRUE(Find<QComboBox>(dialog, 1026).isEnabled());
    EXPECT_EQ(Find<QComboBox>(dialog, 1027).currentText(), "32 kbps");
    EXPECT_EQ(Find<QComboBox>(dialog, 1028).currentText(), "128 kbps");
    EXPECT_EQ(Find<QComboBox>(dialog, 1029).currentText(), "0 - ~1:4");
    // These three lists belong to variable bitrate and stay disabled while the constant bitrate
    // button, 1009, is chosen.
    for (int id : {1027, 1028, 1029}) EXPECT_FALSE(Find<QComboBox>(dialog, id).isEnabled()) << id;
    EXPECT_EQ(Find<QComboBox>(dialog, 1019).currentText(), "no resample");
    EXPECT_TRUE(Find<QRadioButton>(dialog, 1012).isChecked());
    // The box is enabled because joint stereo, 1012, is the default mode; the test of the stereo
    // modes below shows Mono disabling it.
    EXPECT_TRUE(Find<QCheckBox>(dialog, 1082).isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(dialog, 1082).isChecked());
    EXPECT_EQ(Find<QSlider>(dialog, 1081).value(), 5);
    EXPECT_EQ(Find<QLabel>(dialog, 1083).text(), "( 5 : High )");
    for (int id : {1098, 1099, 1101}) EXPECT_FALSE(Find<QCheckBox>(dialog, id).isChecked()) << id;
    EXPECT_TRUE(Find<QCheckBox>(dialog, 1100).isChecked());
    EncoderSettings shown;
    // Only the MP3 group is replaced, so comparing the whole object with fresh settings shows that
    // filling the controls and reading them back loses nothing.
    shown.MP3 = dialog.values();
    EXPECT_TRUE(shown == EncoderSettings());
    dialog.reject();
  });
}

TEST_F(OptionDialogs, Mp3DialogHasEveryControlWithItsTextAndItems) {
  // Built directly and never shown: texts, items and values can be read without running the
  // dialog.
  Mp3OptionsDialog dialog(EncoderSettings().MP3);
  const struct {
    int id;
    const char* text;
  } buttons[] = {{1009, "Constant Bit Rate"}, {1010, "Variable Bit Rate"}, {1011, "Standard stereo"},
                 {1012, "Joint stereo"},      {1082, "Forced mid/side stereo"}, {1013, "Dual channel"},
                 {1014, "Mono"},              {1098, "Copyright Bit"},     {1100, "Original Bit"},
                 {1101, "Private Bit"},       {1099, "Enable CRC"},        {1, "OK"},
                 {2, "Cancel"}};
  // QAbstractButton is the common base of radio buttons, check boxes and push buttons, so one loop
  // covers the three kinds.
  for (const auto& button : buttons) EXPECT_EQ(Find<QAbstractButton>(dialog, button.id).text(), button.text);
  EXPECT_TRUE(Find<QPushButton>(dialog, 1).isDefault());
  for (int id : {1026, 1027, 1028}) EXPECT_EQ(Items(Find<QComboBox>(dialog, id)), kBitrateItems) << id;
  EXPECT_EQ(Items(Find<QComboBox>(dialog, 1029)),
            (QStringList{"0 - ~1:4", "1 - ~1:5", "2 - ~1:6", "3 - ~1:7", "4 - ~1:9", "5 - ~1:9", "6 - ~1:10",
                         "7 - ~1:11", "8 - ~1:12", "9 - ~1:14"}));
  EXPECT_EQ(Items(Find<QComboBox>(dialog, 1019)), (QStringList{"no resample", "8000", "11025", "12000", "16000",
                                                               "22050", "24000", "32000", "44100", "48000"}));
  const QSlider& quality = Find<QSlider>(dialog, 1081);
  EXPECT_EQ(quality.minimum(), 0);
  EXPECT_EQ(quality.maximum(), 9);
  EXPECT_EQ(quality.tickPosition(), QSlider::NoTicks);

  // "Forced mid/side stereo" lies between the mode buttons in tab order without being one:
  // choosing "Dual channel" and "Mono" gives 2 and 3.
  QStringList order;
  // The focus chain is a ring, so the walk skips other widgets until it has five names. If one of
  // the five were missing, the next lap would add 1011 again and the comparison would fail instead
  // of the loop running on.
  for (QWidget* widget = &Find<QRadioButton>(dialog, 1011); order.size() < 5; widget = widget->nextInFocusChain()) {
    if (widget->objectName().endsWith("_1011") || widget->objectName().endsWith("_1012") ||
        widget->objectName().endsWith("_1082") || widget->objectName().endsWith("_1013") ||
        widget->objectName().endsWith("_1014")) {
      // Keeps what follows the last underscore of the object name, so a name ending in "_1082" is
      // listed as "1082".
      order << widget->objectName().section('_', -1);
    }
  }
  EXPECT_EQ(order, (QStringList{"1011", "1012", "1082", "1013", "1014"}));
  // The stored mode is 0 to 3 in the order of the four radio buttons. The check box between them
  // must not take a number, or Dual channel and Mono would move to 3 and 4.
  const struct {
    int id;
    int mode;
  } modes[] = {{1011, 0}, {1012, 1}, {1013, 2}, {1014, 3}};
  for (const auto& mode : modes) {
    Find<QRadioButton>(dialog, mode.id).click();
    EXPECT_EQ(dialog.values().Mode, mode.mode) << mode.id;
  }
}

TEST_F(OptionDialogs, TheQualityLabelNamesTheTrackbarPosition) {
  Mp3OptionsDialog dialog(EncoderSettings().MP3);
  // Covers both ends and the places where the wording changes: 5 is still High, 6 is Medium, 7 and
  // 8 are Low. Position 0 is written without a space before its colon, unlike the others.
  const struct {
    int position;
    const char* text;
  } cases[] = {{0, "( 0: Best )"},   {1, "( 1 : High )"},  {5, "( 5 : High )"},     {6, "( 6 : Medium )"},
               {7, "( 7 : Low )"},   {8, "( 8 : Low )"},   {9, "( 9 : Fast Mode )"}};
  QSlider& slider = Find<QSlider>(dialog, 1081);
  for (const auto& item : cases) {
    slider.setValue(item.position);
    EXPECT_EQ(Find<QLabel>(dialog, 1083).text(), item.text);
    EXPECT_EQ(dialog.values().Quality, item.position);
  }
  slider.setFocus();
  // Home moves the slider to its minimum. The loop left it at 9, so the label really has to change
  // from "( 9 : Fast Mode )" to "( 0: Best )".
  QTest::keyClick(&slider, Qt::Key_Home);
  EXPECT_EQ(Find<QLabel>(dialog, 1083).text(), "( 0: Best )") << "dragging or keys move the label too";
  // Positions outside 0 to 9 give an empty text.
  EXPECT_EQ(QualityLabelText(10), "");
  EXPECT_EQ(QualityLabelText(-1), "");
}

TEST_F(OptionDialogs, BitrateModeAndStereoModeEnableTheirControls) {
  EncoderSettings::Mp3Options forced = EncoderSettings().MP3;
  // Stored as ticked, so that the Mono step below can show the tick surviving while the box is
  // disabled.
  forced.Forced = 1;
  Mp3OptionsDialog dialog(forced);
  Find<QRadioButton>(dialog, 1010).click();
  // Variable bitrate swaps the two groups: the constant list goes grey and the three variable ones
  // come alive. Choosing 1009 at the end of the test must undo exactly this.
  EXPECT_FALSE(Find<QComboBox>(dialog, 1026).isEnabled());
  for (int id : {1027, 1028, 1029}) EXPECT_TRUE(Find<QComboBox>(dialog, id).isEnabled()) << id;
  EXPECT_EQ(dialog.values().CBR_VBR, 1);

  Find<QRadioButton>(dialog, 1014).click();
  EXPECT_FALSE(Find<QCheckBox>(dialog, 1082).isEnabled());
  EXPECT_TRUE(Find<QCheckBox>(dialog, 1082).isChecked()) << "Mono disables the box without clearing it";
  // The value is read from the tick and not from the enabled state, so Mono still reports 1 and
  // returning to joint stereo restores the choice.
  EXPECT_EQ(dialog.values().Forced, 1);
  Find<QRadioButton>(dialog, 1012).click();
  EXPECT_TRUE(Find<QCheckBox>(dialog, 1082).isEnabled());
  Find<QRadioButton>(dialog, 1009).click();
  EXPECT_TRUE(Find<QComboBox>(dialog, 1026).isEnabled());
  for (int id : {1027, 1028, 1029}) EXPECT_FALSE(Find<QComboBox>(dialog, id).isEnabled()) << id;
}

TEST_F(OptionDialogs, OkInTheMp3DialogSavesAndShowsTheNewBitrate) {
  OpenWindow();
  More<Mp3OptionsDialog>([](Mp3OptionsDialog& dialog) {
    // Index 10 is "192 kbps", the text expected in the main window's own bitrate list afterwards.
    Find<QComboBox>(dialog, 1026).setCurrentIndex(10);
    Find<QRadioButton>(dialog, 1013).click();
    Find<QCheckBox>(dialog, 1098).setChecked(true);
    Find<QPushButton>(dialog, 1).click();
  });
  EXPECT_EQ(Find<QComboBox>(*window_, ControlId::Bitrate).currentText(), "192 kbps");
  const EncoderSettings saved = LoadEncoderSettings(sandbox_.configIni());
  EXPECT_EQ(saved.MP3.CBR, 10);
  EXPECT_EQ(saved.MP3.Mode, 2);
  EXPECT_EQ(saved.MP3.BitCopyright, 1);
  EXPECT_EQ(saved.WMA.CBR, 8) << "the WMA bitrate stays";
  // What was written to the file and what the window holds in memory must be the same settings.
  EXPECT_TRUE(saved == window_->encoderSettings());
  const std::vector<std::uint8_t> bytes = ConfigBytes();
  const std::string text(bytes.begin(), bytes.end());
  // Checks the raw text as well, because loading the file would also accept another layout: CBR
  // has to be the first key right under its section header.
  EXPECT_NE(text.find("[MP3]\nCBR=10\n"), std::string::npos) << text;
}

TEST_F(OptionDialogs, CancelLeavesTheSettingsAndTheFileAsTheyWere) {
  // The comment line and the few keys make a rewrite visible: a file saved anew from the settings
  // would hardly match these bytes. The stored indices 4, 2 and 3 are not 0, so moving the lists
  // to 0 below is a real change.
  const std::string config =
      "; kept as written\n[General]\nOutputFormat=3\n[MP3]\nCBR=4\n[OGG]\nVBRMIN=2\n[WMA]\nSYSTEMPROFILE=3\n";
  const struct {
    const char* name;
    int format;  // -1 keeps the stored "ogg" as the window shows it
  } cases[] = {{"wma", 1}, {"mp3", 2}, {"ogg", -1}};
  for (const auto& item : cases) {
    // Written again for each case, so no case depends on what the one before it left behind.
    WriteConfig(config);
    OpenWindow();
    if (item.format >= 0) ChooseFormat(item.format);
    // Taken after the format is chosen, so the comparison sees only what the dialog did.
    const EncoderSettings before = window_->encoderSettings();
    bool opened = false;
    // Whichever dialog comes up, every list is moved before Cancel.
    test::WithModal<QDialog>(
        [&](QDialog& dialog) {
          opened = true;
          for (QComboBox* list : dialog.findChildren<QComboBox*>()) list->setCurrentIndex(0);
          Find<QPushButton>(dialog, 2).click();
        },
        [&] { Find<QPushButton>(*window_, ControlId::More).click(); });
    EXPECT_TRUE(opened) << item.name;
    EXPECT_TRUE(window_->encoderSettings() == before) << item.name;
    const std::vector<std::uint8_t> bytes = ConfigBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), config) << item.name;
    // The [MP3] entry CBR=4 is "64 kbps". Had Cancel let the moved lists through, index 0 would
    // show "32 kbps".
    EXPECT_EQ(Find<QComboBox>(*window_, ControlId::Bitrate).currentText(), "64 kbps") << item.name;
  }
}

TEST_F(OptionDialogs, MoreOpensNothingForWavOrAnUnknownFormat) {
  // Format 0 is chosen by hand over a stored 2, while -1 leaves the unknown 99 from the file as it
  // is.
  const struct {
    const char* config;
    int format;
  } cases[] = {{"[General]\nOutputFormat=2\n", 0}, {"[General]\nOutputFormat=99\n", -1}};
  for (const auto& item : cases) {
    WriteConfig(item.config);
    OpenWindow();
    if (item.format >= 0) ChooseFormat(item.format);
    bool opened = false;
    // Runs inside the event loop of a dialog that should not be there, notes it and rejects it, so
    // that a failure ends the emit below instead of hanging it.
    QTimer::singleShot(300, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        opened = true;
        dialog->reject();
      }
    });
    // The signal is emitted directly rather than through a click, so the result does not depend on
    // whether the button is enabled.
    Q_EMIT window_->moreOptionsRequested(window_->formatIndex());
    // Outlasts the 300 ms timer, so its callback has run while the local flag it captures still
    // exists.
    QTest::qWait(400);
    EXPECT_FALSE(opened) << item.config;
    const std::vector<std::uint8_t> bytes = ConfigBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), item.config);
  }
}

TEST_F(OptionDialogs, WmaDialogListsTheSystemProfilesAndStoresTheChosenIndex) {
  // An empty file selects the default 21, and choosing 15 stores 15. A stored 0 is a valid first
  // item and must not be mistaken for "unset". A stored 40 lies beyond the last of the 27 items,
  // index 26, so nothing is selected and OK stores -1.
  const struct {
    const char* config;
    int shown;    // selected at opening
    // -1 cannot serve as the "leave it" mark, because it is itself a list index here: no
    // selection.
    int chosen;   // -2: left as shown
    int stored;
  } cases[] = {
      {"", 21, 15, 15},
      {"[WMA]\nSYSTEMPROFILE=0\n", 0, -2, 0},
      {"[WMA]\nSYSTEMPROFILE=40\n", -1, -2, -1},
  };
  for (const auto& item : cases) {
    WriteConfig(item.config);
    OpenWindow();
    // Format 1 is WMA; the file under test names no output format, so it has to be chosen before
    // More is pressed.
    ChooseFormat(1);
    More<WmaOptionsDialog>([&](WmaOptionsDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "WMA Encoder Properties");
      QComboBox& profiles = Find<QComboBox>(dialog, 1097);
      ASSERT_EQ(profiles.count(), 27);
      EXPECT_EQ(profiles.itemText(0), "Windows Media Video 8 for Color Pocket PCs (225 Kbps)");
      EXPECT_EQ(profiles.itemText(21), "Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)");
      EXPECT_EQ(profiles.itemText(26), "Windows Media 8 Best Quality based VBR for Broadband");
      EXPECT_EQ(profiles.currentIndex(), item.shown) << item.config;
      if (item.chosen != -2) profiles.setCurrentIndex(item.chosen);
      Find<QPushButton>(dialog, 1).click();
    });
    // The file and the window's settings are checked separately, since OK has to update both.
    EXPECT_EQ(LoadEncoderSettings(sandbox_.configIni()).WMA.SYSTEMPROFILE, item.stored) << item.config;
    EXPECT_EQ(window_->encoderSettings().WMA.SYSTEMPROFILE, item.stored) << item.config;
  }
}

TEST_F(OptionDialogs, OggDialogStoresItsBoundsUnchecked) {
  WriteConfig("[General]\nOutputFormat=3\n");
  OpenWindow();
  More<OggOptionsDialog>([](OggOptionsDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "OGG Encoder Properties");
    EXPECT_EQ(Items(Find<QComboBox>(dialog, 1027)), kBitrateItems);
    // The ids are shared with the MP3 dialog but not their roles: here 1027 sets the minimum and
    // 1026 the maximum.
    EXPECT_EQ(Find<QComboBox>(dialog, 1027).currentText(), "32 kbps");
    EXPECT_EQ(Find<QComboBox>(dialog, 1026).currentText(), "128 kbps");
    // A minimum above the maximum is taken as it is.
    Find<QComboBox>(dialog, 1027).setCurrentIndex(9);
    // With the minimum at index 9, 160 kbps, and the maximum at index 4, 64 kbps, the pair is
    // upside down; both numbers must be saved without swapping or clamping.
    Find<QComboBox>(dialog, 1026).setCurrentIndex(4);
    Find<QPushButton>(dialog, 1).click();
  });
  const EncoderSettings saved = LoadEncoderSettings(sandbox_.configIni());
  EXPECT_EQ(saved.OGG.VBRMIN, 9);
  EXPECT_EQ(saved.OGG.VBRMAX, 4);
  // Mode 0 is managed bitrate, the mode in which these two bounds apply.
  EXPECT_EQ(saved.OGG.MODE, 0);
}

TEST_F(OptionDialogs, OggDialogSwitchesBetweenManagedBitrateAndQuality) {
  // Starts in quality mode with a value of 7, so that switching to managed bitrate is a real
  // change.
  WriteConfig("[General]\nOutputFormat=3\n[OGG]\nMODE=1\nQUALITY=7\n");
  OpenWindow();
  More<OggOptionsDialog>([](OggOptionsDialog& dialog) {
    // These two are looked up by object name instead of by number.
    auto* managed = dialog.findChild<QRadioButton*>("radioManaged");
    auto* quality = dialog.findChild<QSpinBox*>("spinQuality");
    ASSERT_TRUE(managed && quality);
    EXPECT_FALSE(managed->isChecked());
    EXPECT_EQ(quality->value(), 7);
    EXPECT_TRUE(quality->isEnabled());
    EXPECT_FALSE(Find<QComboBox>(dialog, 1027).isEnabled());
    // setChecked raises toggled but not clicked, so the enabling has to follow the state of the
    // button and not the mouse.
    managed->setChecked(true);
    EXPECT_FALSE(quality->isEnabled());
    EXPECT_TRUE(Find<QComboBox>(dialog, 1026).isEnabled());
    Find<QPushButton>(dialog, 1).click();
  });
  const EncoderSettings saved = LoadEncoderSettings(sandbox_.configIni());
  EXPECT_EQ(saved.OGG.MODE, 0);
  // Leaving quality mode disables the number but does not reset it: 7 is saved again and is there
  // when the user switches back.
  EXPECT_EQ(saved.OGG.QUALITY, 7);
}

// FLAC, Opus and M4A have one number each: shown from Config.ini (clamped to its range), saved
// on OK, left alone on Cancel.
TEST_F(OptionDialogs, NumberDialogsShowClampAndStoreTheirValue) {
  // The three cases cover a stored value in range (3), one above it (900, shown as 510) and none
  // at all, which shows the default 192.
  const struct {
    int format;
    const char* stored;
    const char* title;
    int shown;
    int chosen;
    // Picks the number that belongs to the format. The lambdas capture nothing and so convert to a
    // plain function pointer.
    int (*read)(const EncoderSettings&);
  } cases[] = {
      {4, "[FLAC]\nLEVEL=3\n", "FLAC Encoder Properties", 3, 8, [](const EncoderSettings& s) { return int{s.FLAC.LEVEL}; }},
      {5, "[OPUS]\nBITRATE=900\n", "Opus Encoder Properties", 510, 6,
       [](const EncoderSettings& s) { return int{s.OPUS.BITRATE}; }},
      {6, "", "M4A Encoder Properties", 192, 256, [](const EncoderSettings& s) { return int{s.M4A.BITRATE}; }},
  };
  for (const auto& item : cases) {
    for (const bool ok : {false, true}) {
      // Rewritten before each pass, so the OK pass starts from the same stored value as the Cancel
      // pass.
      WriteConfig("[General]\nOutputFormat=" + std::to_string(item.format) + "\n" + item.stored);
      // The baseline for Cancel is what the file loads as, not the number in the spin box, which
      // may have been clamped.
      const EncoderSettings before = LoadEncoderSettings(sandbox_.configIni());
      OpenWindow();
      More<NumberOptionDialog>([&](NumberOptionDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), item.title);
        auto* number = dialog.findChild<QSpinBox*>("spinValue");
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->value(), item.shown) << item.title;
        number->setValue(item.chosen);
        ok ? dialog.accept() : dialog.reject();
      });
      const EncoderSettings after = LoadEncoderSettings(sandbox_.configIni());
      // After OK the file must load as the chosen number; after Cancel it must load as it did
      // before the dialog opened.
      EXPECT_EQ(item.read(after), ok ? item.chosen : item.read(before)) << item.title << " ok=" << ok;
      EXPECT_EQ(item.read(window_->encoderSettings()), item.read(after)) << item.title;
    }
  }
}

TEST_F(OptionDialogs, AStoredValueWithoutItsItemReadsBackAsMinusOne) {
  EncoderSettings::Mp3Options stored = EncoderSettings().MP3;
  // 20 is past the last bitrate index, 13, and there is no sample rate item -3. Likewise no radio
  // button stands for bitrate mode 4 or stereo mode 7, so these four controls open with nothing
  // chosen and read back as -1.
  stored.CBR = 20;
  stored.SampleRate = -3;
  stored.CBR_VBR = 4;
  stored.Mode = 7;
  Mp3OptionsDialog dialog(stored);
  const EncoderSettings::Mp3Options read = dialog.values();
  EXPECT_EQ(read.CBR, -1);
  EXPECT_EQ(read.SampleRate, -1);
  EXPECT_EQ(read.CBR_VBR, -1);
  EXPECT_EQ(read.Mode, -1);
  // A valid neighbour keeps its value: only the settings without an item turn into -1.
  EXPECT_EQ(read.VBRMax, 8);
  // With neither bitrate button checked, neither group of lists is enabled.
  for (int id : {1026, 1027, 1028, 1029}) EXPECT_FALSE(Find<QComboBox>(dialog, id).isEnabled()) << id;
}

}  // namespace
}  // namespace quorvane
