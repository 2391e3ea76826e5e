// A cue sheet in the media list: one row per track (the image it cuts not listed whole), each
// checked, trimmed and converted on its own; a sheet that can't be read is listed, refused.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "BatchTestSupport.h"
#include "PreviewTestSupport.h"
#include "UiTestSupport.h"
#include "support/TestMedia.h"
#include "ui/ControlIds.h"
#include "ui/dialogs/CTimeEditDlg.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;

constexpr int kRate = 44100;

// Builds a folder with a readable sheet over a 20 s image, a broken sheet and a plain file, then
// opens the main window on it. The tests find rows by name and act on them through the list.
class SheetTracksInWindow : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = sandbox_.Folder("disc").toStdString();
    // Three tones one after the other, so that every track's samples are told apart.
    const auto r = test::RunProcess({"sox", "-V1", "-n", "-r", "44100", "-c", "2", "-b", "16", folder_ + "/disc.wav",
                                     "synth", "5", "sine", "300", ":", "synth", "7", "sine", "600", ":", "synth", "8",
                                     "sine", "900"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // Cue times read minutes:seconds:frames, so the tracks start at 0, 5 and 12 s, in step with
    // the tones above. A track runs to the next one's start and the last to the end of the image:
    // 5, 7 and 8 s. Track 01 names its own performer; the other two take the sheet's.
    Write("disc.cue",
          "PERFORMER \"The Band\"\nTITLE \"The Album\"\nFILE \"disc.wav\" WAVE\n"
          "  TRACK 01 AUDIO\n    TITLE \"One\"\n    PERFORMER \"Alice\"\n    INDEX 01 00:00:00\n"
          "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 00:05:00\n"
          "  TRACK 03 AUDIO\n    TITLE \"Three\"\n    INDEX 01 00:12:00\n");
    Write("broken.cue", "TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
    test::RunProcess({"sox", "-V1", "-n", "-r", "44100", "-c", "2", "-b", "16", folder_ + "/other.wav", "synth", "1",
                      "sine", "440"});
    window_ = sandbox_.OpenMainDialog();
    window_->show();
    test::SelectFolder(*window_, QString::fromStdString(folder_));
  }

  // The stream is a temporary, so the file is flushed and closed when the statement ends.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(folder_ + "/" + name) << text; }
  MediaListCtrl& List() { return window_->mediaList(); }
  int RowNamed(const QString& name) {
    for (int row = 0; row < List().RowCount(); ++row)
      if (List().CellText(row, MediaColumn::FileName) == name) return row;
    return -1;
  }
  // The text the user sees, from the model's display role. CellText gives the stored value
  // instead: an untrimmed track shows "whole track" here while its begin cell holds "-1".
  QString Shown(int row, int column) {
    return List().model()->index(row, column).data().toString();
  }

  test::UiSandbox sandbox_;
  test::BatchDoubles doubles_;
  std::string folder_;
  // Last member, so it is destroyed first, while the doubles and the sandbox still exist.
  std::unique_ptr<MainDialog> window_;
};

TEST_F(SheetTracksInWindow, ASheetIsListedAsItsTracksAndTheImageIsNotListedWhole) {
  QStringList names;
  for (int row = 0; row < List().RowCount(); ++row) names << List().CellText(row, MediaColumn::FileName);
  // The whole list is compared, order included, so disc.wav showing up beside its tracks would
  // fail here.
  EXPECT_EQ(names, (QStringList{"broken.cue", "01 One \u2013 Alice", "02 Two \u2013 The Band", "03 Three \u2013 The Band", "other.wav"}));
  const struct {
    const char* name;
    const char* length;
  } tracks[] = {{"01 One \u2013 Alice", "0:05"}, {"02 Two \u2013 The Band", "0:07"}, {"03 Three \u2013 The Band", "0:08"}};
  for (const auto& track : tracks) {
    const int row = RowNamed(QString::fromUtf8(track.name));
    ASSERT_GE(row, 0) << track.name;
    EXPECT_EQ(List().CellText(row, MediaColumn::Length), track.length) << track.name;
    EXPECT_EQ(List().CellText(row, MediaColumn::Path), QString::fromStdString(folder_ + "/disc.cue"));
    EXPECT_EQ(Shown(row, MediaColumn::BeginTime), "whole track");
  }
  // The broken sheet says why, and can't be checked, not even by Check All.
  const int broken = RowNamed("broken.cue");
  EXPECT_EQ(Shown(broken, MediaColumn::BeginTime), "line 1: TRACK comes before any FILE");
  EXPECT_FALSE(List().model()->flags(List().model()->index(broken, 0)) & Qt::ItemIsUserCheckable);
  // Set directly, without a click, to show that the refusal doesn't rest on the item flag alone.
  List().SetRowChecked(broken, true);
  EXPECT_FALSE(List().IsRowChecked(broken));
}

TEST_F(SheetTracksInWindow, CheckedTracksAreConvertedToTheSampleEachWithItsOwnName) {
  for (int row = 0; row < List().RowCount(); ++row) List().SetRowChecked(row, false);
  List().SetRowChecked(RowNamed(QString::fromUtf8("02 Two \u2013 The Band")), true);
  // Its begin mark is then set to 5000 ten-thousandths of the track, not of the image: half of 8
  // s, which leaves 4 s.
  List().SetRowChecked(RowNamed(QString::fromUtf8("03 Three \u2013 The Band")), true);
  // The last track trimmed to its second half.
  List().SetCellText(RowNamed(QString::fromUtf8("03 Three \u2013 The Band")), MediaColumn::BeginTime, "5000");
  FindControl<QComboBox>(window_.get(), ControlId::Format)->setCurrentIndex(0);  // WAV: lengths are exact
  test::StartAndWatch(*window_);

  // Sources and outputs share the folder, so the two source files are left out by name. A
  // directory walk has no fixed order, hence the sort.
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(folder_))
    if (entry.path().extension() == ".wav" && entry.path().filename() != "disc.wav" &&
        entry.path().filename() != "other.wav")
      written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"02 Two.wav", "03 Three.wav"}));
  // 7 s make 308700 samples and the trimmed 4 s make 176400; a cut one sample off would fail.
  EXPECT_EQ(test::ReadAudioFacts(folder_ + "/02 Two.wav").samples, 7 * kRate);
  EXPECT_EQ(test::ReadAudioFacts(folder_ + "/03 Three.wav").samples, 4 * kRate);
}

TEST_F(SheetTracksInWindow, EditTimeOnATrackTrimsWithinTheTrack) {
  const int row = RowNamed(QString::fromUtf8("02 Two \u2013 The Band"));
  List().selectRow(row);
  // In ten-thousandths of the image: the track's 5 s and 12 s of 20 s become 2500 and 6000.
  TrimRange offered;
  test::WithModal<CTimeEditDlg>(
      [&](CTimeEditDlg& dialog) {
        ASSERT_TRUE(test::WaitUntilOpened(dialog));
        offered = dialog.GetTrimRange();
        FindControl<QPushButton>(&dialog, ControlId::Ok)->click();
      },
      [&] { Q_EMIT List().editTimeRequested(row); });
  // The track's own part of the 20 s image is offered; taken as it is, the whole track stays.
  EXPECT_NEAR(offered.begin, 2500, 1);
  EXPECT_NEAR(offered.end, 6000, 1);
  // The full range goes back into the list as -1, the value of an untrimmed mark, not as numbers.
  EXPECT_EQ(List().CellText(row, MediaColumn::BeginTime), "-1");
  EXPECT_EQ(List().CellText(row, MediaColumn::EndTime), "-1");
}

}  // namespace
}  // namespace quorvane
