// The commands that hand a page, file or folder to the desktop, where no application opens
// it: each says so in a warning that names what was not opened, and stays quiet when it opened.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "BatchTestSupport.h"
#include "ui/ControlIds.h"
#include "ui/common/ProductInfo.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/HyperlinkStatic.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/progress/ProgressControlIds.h"
#include "ui/progress/ProgressDialog.h"

namespace quorvane {
namespace {

// Runs `command` and closes every message box it brings up; returns each box's title, icon
// and text.
QStringList MessageBoxesDuring(const std::function<void()>& command) {
  QStringList shown;
  // A modal box runs its own event loop inside `command`, which does not return until the box is
  // closed. The poll timer below fires in that loop too and closes the box from there; without it
  // a blocking box would hang the test.
  const auto closeShown = [&] {
    if (auto* box = test::ShownDialog<QMessageBox>()) {
      shown << box->windowTitle() + "|" + QString::number(box->icon()) + "|" + box->text();
      box->accept();
    }
  };
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, closeShown);
  poll.start();
  command();
  // A box that does not wait for an answer is still up now.
  closeShown();
  return shown;
}

// Builds the same title|icon|text string that MessageBoxesDuring records, so the two can be
// compared whole. The name goes in last, so a percent sign in a path is not taken for a
// placeholder.
QString NoApplicationWarning(const QString& named) {
  return QStringLiteral("%1|%2|No application is set to open \"%3\".")
      .arg(kProductName)
      .arg(QMessageBox::Warning)
      .arg(named);
}

class OpenWithoutApplication : public ::testing::Test {
 protected:
  void SetUp() override {
    // The song is on disk before its folder is selected, as Play relies on finding it in the first
    // row of the list.
    song_ = sandbox_.MakeFile("home/Music/song.mp3", 16);
    helpPage_ = sandbox_.MakeFile("program/help/index.html");
    window_ = sandbox_.OpenMainDialog();
    test::SelectFolder(*window_, music_);
  }

  void ClickWindowButton(int id) { FindControl<QAbstractButton>(window_.get(), id)->click(); }

  void ClickViewResult() {
    // The services come with the opener of doubles_. It is replaced by the sandbox's, the one the
    // test makes fail and counts requests on; otherwise the click would leave no record there.
    BatchServices services = doubles_.services();
    services.opener = &sandbox_.opener;
    ProgressDialog dialog(test::MakeRequest({song_.toStdString()}, out_.toStdString(), 0), services);
    FindControl<QAbstractButton>(&dialog, ControlId::ViewResult)->click();
  }

  void ClickAboutLink() {
    // The second function brings the dialog up and the first works on it while it is open.
    // reject() then ends it, so that the click on About can return.
    test::WithModal<AboutDialog>(
        [](AboutDialog& about) {
          QTest::mouseClick(FindControl<HyperlinkStatic>(&about, ControlId::HomePageLink), Qt::LeftButton);
          about.reject();
        },
        [&] { ClickWindowButton(ControlId::About); });
  }

  void Play() {
    MediaListCtrl& list = window_->mediaList();
    list.selectionModel()->select(list.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(&list, Qt::Key_F3);
  }

  void BrowseByExplorer() { Q_EMIT window_->mediaList().commandRequested(MediaListCommand::BrowseByExplorer); }

  // Declared first because music_ and out_ are initialised from it, in order of declaration.
  // window_ is declared last and so destroyed first, while the sandbox and the doubles still
  // exist.
  test::UiSandbox sandbox_;
  test::BatchDoubles doubles_;
  const QString music_ = sandbox_.Folder("home/Music");
  const QString out_ = sandbox_.Folder("out");
  QString song_;
  QString helpPage_;
  std::unique_ptr<MainDialog> window_;
};

TEST_F(OpenWithoutApplication, EachCommandWarnsNamingWhatItCouldNotOpen) {
  const struct {
    const char* command;
    std::function<void()> run;
    QString named;
  } cases[] = {
      {"Help", [&] { ClickWindowButton(ControlId::Help); }, helpPage_},
      {"Open", [&] { ClickWindowButton(ControlId::Open); }, music_},
      {"Play", [&] { Play(); }, song_},
      {"Browse By Explorer", [&] { BrowseByExplorer(); }, music_},
      {"View Result", [&] { ClickViewResult(); }, out_},
      {"About link", [&] { ClickAboutLink(); }, QString::fromLatin1(kHomePageUrl)},
  };
  for (const auto& c : cases) {
    for (const bool fails : {true, false}) {
      sandbox_.opener.fails = fails;
      // A request is expected in the record whether the opener fails or not, so it is emptied
      // before each run and must then hold exactly one entry.
      sandbox_.opener.opened.clear();
      const QStringList boxes = MessageBoxesDuring(c.run);
      EXPECT_EQ(sandbox_.opener.opened.size(), 1u) << c.command;
      if (fails) {
        EXPECT_EQ(boxes, QStringList{NoApplicationWarning(c.named)}) << c.command;
      } else {
        EXPECT_TRUE(boxes.isEmpty()) << c.command << ": " << boxes.join(", ").toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace quorvane
