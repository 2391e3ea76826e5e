// Files whose names are hard on programs — spaces, quotes, a leading dash, bytes that are not
// UTF-8, emoji, paths over 1024 characters — are listed with their names and converted from
// the window into outputs named after them, byte for byte.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "BatchTestSupport.h"
#include "ui/common/PathText.h"
#include "ui/ControlIds.h"
#include "ui/main/FolderTreeView.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/progress/ProgressControlIds.h"
#include "ui/progress/ProgressDialog.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;

constexpr int kWav = 0;

const char* const kOddNames[] = {
    "two  spaces .mp3",
    "it's \"loud\".mp3",
    "-rf.mp3",
    "--help.mp3",
    "caf\xe9 latin-1.mp3",
    "\xff\xfe.mp3",
    "\xf0\x9f\x8e\xb5 song.mp3",
    "100% #1 ?.mp3",
};

class OddNamesInWindow : public ::testing::Test {
 protected:
  void OpenWindow() {
    window_ = sandbox_.OpenMainDialog();
    window_->setBatchServices(doubles_.services());
    window_->show();
  }

  // Chooses a folder in the tree the way a click does: by its row under the parent folder,
  // once the tree has read that parent.
  void ChooseFolderInTree(const std::string& folder) {
    auto* tree = FindControl<FolderTreeView>(window_.get(), ControlId::FolderTree);
    QFileSystemModel& model = *tree->fileSystemModel();
    const QString parent = QFile::decodeName(QByteArray::fromStdString(fs::path(folder).parent_path().string()));
    const QString name = QFile::decodeName(QByteArray::fromStdString(fs::path(folder).filename().string()));
    QSignalSpy read(&model, &QFileSystemModel::directoryLoaded);
    const QModelIndex parentIndex = model.index(parent);
    model.fetchMore(parentIndex);
    QModelIndex found;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      for (int row = 0; row < model.rowCount(parentIndex); ++row) {
        const QModelIndex child = model.index(row, 0, parentIndex);
        if (model.fileName(child) == name) found = child;
      }
      return found.isValid();
    }, 20000)) << folder;
    tree->setCurrentIndex(found);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->isSearching(); }, 20000));
  }

  // A folder below the sandbox whose name is exactly these bytes.
  std::string FolderOfBytes(const std::string& name) {
    const fs::path folder = sandbox_.root() / name;
    fs::create_directories(folder);
    return folder.string();
  }

  std::vector<std::string> ListedPaths() {
    std::vector<std::string> paths;
    for (int row = 0; row < window_->mediaList().RowCount(); ++row) {
      paths.push_back(PathBytes(window_->mediaList().CellText(row, MediaColumn::Path)));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  QString ShownName(int row) {
    const MediaListCtrl& list = window_->mediaList();
    return list.model()->data(list.model()->index(row, MediaColumn::FileName), Qt::DisplayRole).toString();
  }

  // Checks every row, converts to WAV beside the sources from the window and waits for the end.
  std::vector<SourceDestination> ConvertAllToWav() {
    MediaListCtrl& list = window_->mediaList();
    for (int row = 0; row < list.RowCount(); ++row) list.SetRowChecked(row, true);
    FindControl<QComboBox>(window_.get(), ControlId::Format)->setCurrentIndex(kWav);
    return test::StartAndWatch(*window_);
  }

  void ExpectConvertedBeside(const std::vector<std::string>& sources, const std::vector<SourceDestination>& pairs) {
    ASSERT_EQ(pairs.size(), sources.size());
    for (const auto& pair : pairs) {
      EXPECT_NE(std::find(sources.begin(), sources.end(), pair.source), sources.end()) << pair.source;
      EXPECT_EQ(pair.destination, test::OutputPath(fs::path(pair.source).parent_path().string(), pair.source, "wav"));
      EXPECT_GT(test::ReadAudioFacts(pair.destination).samples, 0) << pair.destination;
    }
  }

  test::UiSandbox sandbox_;
  test::BatchDoubles doubles_;
  std::unique_ptr<MainDialog> window_;
};

TEST_F(OddNamesInWindow, AreListedUnderTheirNamesAndConvertIntoOutputsNamedAfterThem) {
  const std::string folder = sandbox_.Folder("odd").toStdString();
  std::vector<std::string> sources;
  for (const char* name : kOddNames) sources.push_back(test::CopyFixture("tone.mp3", folder, name));
  std::sort(sources.begin(), sources.end());
  OpenWindow();
  ChooseFolderInTree(folder);

  ASSERT_EQ(ListedPaths(), sources);
  QStringList shown;
  for (int row = 0; row < window_->mediaList().RowCount(); ++row) shown << ShownName(row);
  for (const char* name : kOddNames) {
    EXPECT_TRUE(shown.contains(QFile::decodeName(name))) << name;
  }
  ExpectConvertedBeside(sources, ConvertAllToWav());
}

// Qt's folder tree does not show a folder whose name is not UTF-8; the search below the folder
// above it finds the files inside, which convert into that folder.
TEST_F(OddNamesInWindow, FilesInAFolderWhoseNameIsNotUtf8AreFoundConvertedAndPlayed) {
  const std::string parent = sandbox_.Folder("artists").toStdString();
  const std::string folder = FolderOfBytes("artists/by\xe9 artist \xff");
  std::vector<std::string> sources = {test::CopyFixture("tone.mp3", folder, "inside.mp3"),
                                      test::CopyFixture("tone.mp3", parent, "top.mp3")};
  std::sort(sources.begin(), sources.end());
  OpenWindow();
  ChooseFolderInTree(parent);
  QTest::mouseClick(FindControl<QCheckBox>(window_.get(), ControlId::SearchSubdirectories), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->isSearching(); }, 20000));

  ASSERT_EQ(ListedPaths(), sources);
  ExpectConvertedBeside(sources, ConvertAllToWav());
  // Play hands the desktop an address of that very file.
  MediaListCtrl& list = window_->mediaList();
  list.selectRow(list.FindRowByPath(PathText(sources.front())));
  QTest::keyClick(&list, Qt::Key_F3);
  ASSERT_EQ(sandbox_.opener.opened.size(), 1u);
  EXPECT_EQ(QByteArray::fromPercentEncoding(sandbox_.opener.opened.back().toEncoded().mid(7)).toStdString(),
            sources.front());
}

TEST_F(OddNamesInWindow, PathsOverOneThousandTwentyFourCharactersAreListedAndConverted) {
  std::string relative = "deep";
  while (relative.size() <= 1100) relative += "/" + std::string(200, 'd');
  const std::string folder = sandbox_.Folder(relative).toStdString();
  ASSERT_GT(folder.size(), 1024u);
  const std::vector<std::string> sources = {test::CopyFixture("tone.mp3", folder, "long.mp3")};
  OpenWindow();
  ChooseFolderInTree(folder);

  ASSERT_EQ(ListedPaths(), sources);
  ExpectConvertedBeside(sources, ConvertAllToWav());
}

// The command line names a file whose name is not UTF-8: its folder is listed and it is checked.
TEST_F(OddNamesInWindow, ACommandLineFileWithAnyBytesIsFoundAndChecked) {
  const std::string folder = sandbox_.Folder("cli").toStdString();
  const std::string named = test::CopyFixture("tone.mp3", folder, "caf\xe9.mp3");
  test::CopyFixture("tone.mp3", folder, "other.mp3");
  window_ = sandbox_.OpenMainDialog({PathText(named)});
  const QStringList checked = window_->mediaList().CheckedPaths();
  ASSERT_EQ(checked.size(), 1);
  EXPECT_EQ(PathBytes(checked.front()), named);
  EXPECT_EQ(window_->mediaList().RowCount(), 2);
}

}  // namespace
}  // namespace quorvane
