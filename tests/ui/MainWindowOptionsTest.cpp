// The main window's controls, output options, destinations and the buttons that open things.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "UiTestSupport.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/common/ProductInfo.h"
#include "settings/EncoderSettingsFile.h"
#include "ui/ControlIds.h"
#include "ui/dialogs/HyperlinkStatic.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"

namespace quorvane {
namespace {

// Each test writes its settings or files into the sandbox first and opens a window afterwards, so
// the window starts from that state. The helpers dereference what they find without a check, so
// they may only be given ids of controls that exist with that type.
class MainWindowOptions : public ::testing::Test {
 protected:
  QComboBox& Combo(MainDialog& window, int id) { return *FindControl<QComboBox>(&window, id); }
  QPushButton& Button(MainDialog& window, int id) { return *FindControl<QPushButton>(&window, id); }
  test::UiSandbox sandbox_;
};

TEST_F(MainWindowOptions, EscapeNeverClosesTheWindowAndCtrlQDoes) {
  auto window = sandbox_.OpenMainDialog();
  window->show();
  window->activateWindow();
  // Keyboard focus only takes hold in the active window, so the rest would prove nothing if
  // activation failed.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // Wherever the focus is: on the list, on a box of the output options, on the window.
  for (QWidget* target : {static_cast<QWidget*>(&window->mediaList()),
                          static_cast<QWidget*>(FindControl<QComboBox>(window.get(), ControlId::Format)),
                          static_cast<QWidget*>(window.get())}) {
    target->setFocus();
    // QDialog answers Escape with reject() by default, and a key that a child ignores travels up
    // to its parent, so a press on any of these widgets could reach the window.
    QTest::keyClick(target, Qt::Key_Escape);
    // Runs what the key may have queued, so that a delayed close would show in the next check.
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible()) << target->objectName().toStdString();
  }
  // The key goes to the list and not to the window, so the shortcut has to work while a child has
  // the focus.
  QTest::keyClick(&window->mediaList(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
}

// No setting is written here, so the checks hold the values the window falls back to: mp3 at 128
// kbps, with the original directory as the only destination.
TEST_F(MainWindowOptions, FirstStartWithoutSettings) {
  auto window = sandbox_.OpenMainDialog();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvane %1").arg(kProductVersion));
  EXPECT_EQ(window->destinationItems(), QStringList{"Original directory"});
  EXPECT_EQ(window->destinationText(), "Original directory");
  EXPECT_EQ(Combo(*window, ControlId::Format).currentText(), "mp3");
  EXPECT_EQ(Combo(*window, ControlId::Bitrate).currentText(), "128 kbps");
  EXPECT_TRUE(Button(*window, ControlId::More).isEnabled());
  EXPECT_TRUE(Combo(*window, ControlId::Bitrate).isEnabled());
  EXPECT_EQ(window->mediaList().RowCount(), 0);
  EXPECT_EQ(window->minimumSize(), QSize(760, 530));
  EXPECT_FALSE(FindControl<QLabel>(window.get(), ControlId::Loading)->isVisible());
}

TEST_F(MainWindowOptions, EveryControlHasItsIdAndText) {
  auto window = sandbox_.OpenMainDialog();
  const struct {
    int id;
    const char* text;
  } controls[] = {
      {ControlId::MediaListLabel, "Media File List:"},
      {ControlId::CheckedCount, "0"},
      {ControlId::Loading, "Loading! please wait..."},
      {ControlId::SearchSubdirectories, "Search Subdirectories"},
      {ControlId::OutputGroup, "Output"},
      {ControlId::DestinationLabel, "Destination:"},
      {ControlId::Browse, "Browse"},
      {ControlId::Open, "Open"},
      {ControlId::FormatLabel, "Format:"},
      {ControlId::More, "More"},
      {ControlId::Start, "&Start!"},
      {ControlId::About, "&About"},
      {ControlId::Help, "&Help"},
  };
  // The id is added to the message because all rows share this one line, and a failure would
  // otherwise not tell which control it was.
  for (const auto& control : controls) EXPECT_EQ(test::ControlText(*window, control.id), control.text) << control.id;
  QStringList formats;
  for (int item = 0; item < Combo(*window, ControlId::Format).count(); ++item) formats << Combo(*window, ControlId::Format).itemText(item);
  EXPECT_EQ(formats, (QStringList{"wav", "wma", "mp3", "ogg", "flac", "opus", "m4a"}));
  QComboBox& bitrates = Combo(*window, ControlId::Bitrate);
  ASSERT_EQ(bitrates.count(), 14);
  EXPECT_EQ(bitrates.itemText(0), "32 kbps");
  // Settings hold a bitrate as its position in this list, so the order matters as much as the
  // texts: a stored 13 has to mean 320 kbps.
  EXPECT_EQ(bitrates.itemText(13), "320 kbps");
  // As the default button, Start is what Return presses in the window.
  EXPECT_TRUE(Button(*window, ControlId::Start).isDefault());
}

TEST_F(MainWindowOptions, FormatChoiceEnablesMoreAndBitrate) {
  auto window = sandbox_.OpenMainDialog();
  QComboBox& format = Combo(*window, ControlId::Format);
  // The indexes follow the format list: 0 wav, 1 wma, 2 mp3, 3 ogg, 4 flac, 5 opus, 6 m4a. Only
  // wav has no further options, and only mp3 and ogg use the bitrate box.
  const struct {
    int index;
    bool more;
    bool bitrate;
  } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true},
               {4, true, false}, {5, true, false}, {6, true, false}};
  for (const auto& c : cases) {
    format.setCurrentIndex(c.index);
    // Changing the index from code does not emit activated, so the user's choice is imitated by
    // emitting it.
    Q_EMIT format.activated(c.index);
    EXPECT_EQ(Button(*window, ControlId::More).isEnabled(), c.more) << c.index;
    EXPECT_EQ(Combo(*window, ControlId::Bitrate).isEnabled(), c.bitrate) << c.index;
  }
}

TEST_F(MainWindowOptions, StoredFormatAndBitrateAreShownAndAnUnknownFormatLeavesNone) {
  EncoderSettings settings;
  settings.General.OutputFormat = 0;
  settings.MP3.CBR = 13;
  ASSERT_TRUE(SaveEncoderSettings(settings, sandbox_.configIni()));
  {
    // The block destroys this window before the settings are saved again, so that the next one
    // starts from the new file.
    auto window = sandbox_.OpenMainDialog();
    EXPECT_EQ(Combo(*window, ControlId::Format).currentText(), "wav");
    EXPECT_EQ(Combo(*window, ControlId::Bitrate).currentText(), "320 kbps");
    EXPECT_FALSE(Button(*window, ControlId::More).isEnabled());
    EXPECT_FALSE(Combo(*window, ControlId::Bitrate).isEnabled());
  }
  settings.General.OutputFormat = 5;
  ASSERT_TRUE(SaveEncoderSettings(settings, sandbox_.configIni()));
  // The window is a temporary that lives until the end of this statement, long enough for the text
  // to be read from its combo box.
  EXPECT_EQ(Combo(*sandbox_.OpenMainDialog(), ControlId::Format).currentText(), "opus");
  // The seven formats take the indexes 0 to 6, so 7 is the first value without an entry. The
  // window must then select nothing, which shows as -1, and not fall back to some other format.
  settings.General.OutputFormat = 7;
  ASSERT_TRUE(SaveEncoderSettings(settings, sandbox_.configIni()));
  auto window = sandbox_.OpenMainDialog();
  EXPECT_EQ(window->formatIndex(), -1);
}

TEST_F(MainWindowOptions, BitrateChangeIsSavedForMp3AndWmaAtOnce) {
  auto window = sandbox_.OpenMainDialog();
  QComboBox& bitrate = Combo(*window, ControlId::Bitrate);
  // A real key press moves the selection and makes the combo box emit its own signals, so nothing
  // is emitted by hand here. It goes one step down from the default 128 kbps at index 8 to 160
  // kbps at index 9.
  QTest::keyClick(&bitrate, Qt::Key_Down);
  EXPECT_EQ(bitrate.currentText(), "160 kbps");
  const EncoderSettings saved = LoadEncoderSettings(sandbox_.configIni());
  EXPECT_EQ(saved.MP3.CBR, 9);
  // The box is shared: one change writes the same index to both formats, although mp3 is the one
  // selected.
  EXPECT_EQ(saved.WMA.CBR, 9);
}

TEST_F(MainWindowOptions, RecentDestinationsStopAtAGapAndSelectByPrefix) {
  test::WriteSetting("OutputDir1", "Original directory");
  test::WriteSetting("OutputDir2", "/music/out2");
  test::WriteSetting("OutputDir3", "/music/out");
  // There is no OutputDir4, so reading ends after the third entry and this one must not appear in
  // the list.
  test::WriteSetting("OutputDir5", "/after/a/gap");
  // In upper case this still has to match, so the search ignores case. It is a prefix of both
  // "/music/out2" and "/music/out", and the earlier item wins over the exact one.
  test::WriteSetting("OutDir", "/MUSIC/OUT");
  auto window = sandbox_.OpenMainDialog();
  EXPECT_EQ(window->destinationItems(), (QStringList{"Original directory", "/music/out2", "/music/out"}));
  // The prefix search from the second item finds "/music/out2" first.
  EXPECT_EQ(window->destinationText(), "/music/out2");
}

TEST_F(MainWindowOptions, UnmatchedDestinationLeavesNoneSelected) {
  // No item starts with this text, and the box must then stay empty and not fall back to "Original
  // directory".
  test::WriteSetting("OutDir", "/gone");
  auto window = sandbox_.OpenMainDialog();
  EXPECT_EQ(window->destinationText(), "");
}

TEST_F(MainWindowOptions, BrowseInsertsAtPositionOneAndOnlyOnceForTheSameFolder) {
  const QString out = sandbox_.Folder("Out");
  // This folder's name starts with the whole path of the one chosen below. A prefix search would
  // take the two for the same folder and never insert the new one.
  test::WriteSetting("OutputDir2", out + "2");
  auto window = sandbox_.OpenMainDialog();
  QPushButton& browse = Button(*window, ControlId::Browse);
  auto chooseOut = [&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Select destination folder");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    dialog.setDirectory(out);
    // The override is protected in QFileDialog but public in QDialog, so the call goes through the
    // base class and still reaches the override by virtual dispatch.
    static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, as the OK button calls it
  };
  // The first round inserts the folder at position 1 and pushes the stored one to position 2. The
  // second round chooses it again and must leave the list as it is, with the folder selected.
  for (int time = 0; time < 2; ++time) {
    // The first argument handles the dialog, the second opens it. The handler has to close the
    // dialog itself.
    test::WithModal<QFileDialog>(chooseOut, [&] { browse.click(); });
    EXPECT_EQ(window->destinationItems(), (QStringList{"Original directory", out, out + "2"})) << time;
    EXPECT_EQ(window->destinationText(), out) << time;
  }
  // Cancelling the dialog adds nothing, so the three items stay.
  test::WithModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); }, [&] { browse.click(); });
  EXPECT_EQ(window->destinationItems().size(), 3);
}

TEST_F(MainWindowOptions, OpenHelpAndAboutHandTheirAddressesToTheDesktop) {
  auto window = sandbox_.OpenMainDialog();
  test::SelectFolder(*window, sandbox_.Folder("home/Music"));
  Button(*window, ControlId::Open).click();
  // The sandbox's opener records addresses, and the list grows through the whole test: one entry
  // here, two after Help, three after the link. The size is asserted first because back() on an
  // empty list is undefined.
  ASSERT_EQ(sandbox_.opener.opened.size(), 1u);
  EXPECT_EQ(sandbox_.opener.opened.back(), QUrl::fromLocalFile(sandbox_.Folder("home/Music")));

  const QString help = sandbox_.MakeFile("program/help/index.html");
  Button(*window, ControlId::Help).click();
  ASSERT_EQ(sandbox_.opener.opened.size(), 2u);
  EXPECT_EQ(sandbox_.opener.opened.back(), QUrl::fromLocalFile(help));

  test::WithModal<AboutDialog>(
      [&](AboutDialog& about) {
        EXPECT_EQ(about.windowTitle(), "About Quorvane");
        QStringList texts;
        for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("Quorvane Version %1").arg(kProductVersion)));
        EXPECT_TRUE(texts.contains("Home page: "));
        EXPECT_TRUE(texts.contains("Thanks To: Lame"));
        auto* link = FindControl<HyperlinkStatic>(&about, ControlId::HomePageLink);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->toolTip(), kHomePageUrl);
        QTest::mouseClick(link, Qt::LeftButton);
        // Enter closes the box wherever the focus is, and never opens the link again.
        for (QWidget* target : {about.focusWidget(), static_cast<QWidget*>(link)}) {
          // Once the first Enter has closed the box, there is nothing left to send the second one
          // to.
          if (!about.isVisible()) break;
          if (target) QTest::keyClick(target, Qt::Key_Return);
        }
        EXPECT_FALSE(about.isVisible());
        // If Enter failed to close the box, OK does it, so that the failure is reported and the
        // test does not hang in an open modal dialog.
        if (about.isVisible()) FindControl<QPushButton>(&about, ControlId::Ok)->click();
      },
      [&] { Button(*window, ControlId::About).click(); });
  // Exactly three entries means that the mouse click opened the link once and that Enter did not
  // open it again.
  ASSERT_EQ(sandbox_.opener.opened.size(), 3u);
  EXPECT_EQ(sandbox_.opener.opened.back(), QUrl(kHomePageUrl));
}

// Installed as <prefix>/bin/quorvane, the program reads its help from <prefix>/share/quorvane.
TEST_F(MainWindowOptions, HelpOfAnInstalledProgramComesFromItsDataFolder) {
  qputenv("XDG_CONFIG_HOME", sandbox_.Folder("config").toUtf8());
  // Only the page of the installed layout is made here, not the program/help one used in the test
  // above, so the click has to find this place.
  const QString help = sandbox_.MakeFile("share/quorvane/help/index.html");
  auto window = sandbox_.OpenMainDialog();
  Button(*window, ControlId::Help).click();
  ASSERT_EQ(sandbox_.opener.opened.size(), 1u);
  EXPECT_EQ(sandbox_.opener.opened.back(), QUrl::fromLocalFile(help));
}

TEST_F(MainWindowOptions, OpenTreatsADestinationAsAFolderNeverAsAnAddress) {
  test::WriteSetting("OutputDir2", "https://example.invalid/x");
  test::WriteSetting("OutDir", "https://example.invalid/x");
  auto window = sandbox_.OpenMainDialog();
  Button(*window, ControlId::Open).click();
  ASSERT_EQ(sandbox_.opener.opened.size(), 1u);
  // A URL built from the text itself would have the scheme https and fail this check; one built
  // from a file path is local.
  EXPECT_TRUE(sandbox_.opener.opened.front().isLocalFile());
}

TEST_F(MainWindowOptions, StartAndMoreSignalTheirRequests) {
  auto window = sandbox_.OpenMainDialog();
  // Both spies are connected before anything is pressed, so the counts at the end cover every
  // signal from here on.
  QSignalSpy start(window.get(), &MainDialog::startRequested);
  QSignalSpy more(window.get(), &MainDialog::moreOptionsRequested);
  window->show();
  // Nothing is checked: Start says so.
  test::WithModal<QMessageBox>([](QMessageBox& box) { box.accept(); },
                               [&] { QTest::keyClick(window.get(), Qt::Key_Return); });
  // More also opens the format's option dialog.
  test::WithModal<QDialog>([](QDialog& dialog) { dialog.reject(); }, [&] { Button(*window, ControlId::More).click(); });
  EXPECT_EQ(start.count(), 1);
  ASSERT_EQ(more.count(), 1);
  // The signal carries the index of the chosen format, and 2 is mp3, the default.
  EXPECT_EQ(more.front().front().toInt(), 2);
  EXPECT_TRUE(window->isVisible());
}

TEST(HyperlinkStatic, WithoutAnAddressTheTextIsOpened) {
  test::RecordingOpener opener;
  HyperlinkStatic link;
  link.setOpener(opener);
  link.setText("https://example.org/page");
  // No address was set on the link, so url() answers with the text.
  EXPECT_EQ(link.url(), "https://example.org/page");
  QTest::mouseClick(&link, Qt::LeftButton);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened.front(), QUrl("https://example.org/page"));
  link.setText("not an address");
  QTest::mouseClick(&link, Qt::LeftButton);
  // The click on text that is no address must not reach the opener, so its list keeps the one
  // entry from before.
  EXPECT_EQ(opener.opened.size(), 1u);
}

}  // namespace
}  // namespace quorvane
