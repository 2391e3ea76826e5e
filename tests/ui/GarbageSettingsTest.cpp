// A per-user settings store that holds garbage — random bytes, values of the wrong type or far
// out of range, a folder or a FIFO in place of the file — opens the window as if the values were not
// there: on screen, within its size limits, with a usable destination list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <random>

#include "UiTestSupport.h"
#include "ui/ControlIds.h"
#include "ui/main/MainDialog.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;

constexpr int kMinimumWidth = 760;
constexpr int kMinimumHeight = 530;

std::string RandomBytes(std::size_t count) {
  std::mt19937 generator(20261215);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// What stands where the file should be.
constexpr char kFolder[] = "";
constexpr char kFifo[] = "fifo";

struct StoreCase {
  const char* what;
  std::string content;  // kFolder, kFifo, or the file's bytes
};

const StoreCase kStores[] = {
    {"random bytes", RandomBytes(4096)},
    {"wrong types",
     "[Settings2]\nszMainDlg_cx=wide\nszMainDlg_cy=@Invalid()\nptMainDlgPos_x=abc\nptMainDlgPos_y=\n"
     "bMaximized=maybe\nrtSplitVer_left=left\nrtSplitVer_right=1,2,3\nnHeightListSel=@ByteArray(\\0\\xff)\n"
     "OutDir=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\xffjunk)\nOutputDir1=@Invalid()\nOutputDir2=a, b, c\n"
     "AutoClose=yes\nProgress=@Variant(junk\n"},
    {"numbers out of range",
     "[Settings2]\nszMainDlg_cx=2147483647\nszMainDlg_cy=-2147483648\nptMainDlgPos_x=2147483647\n"
     "ptMainDlgPos_y=-2147483648\nrtSplitVer_left=-100000\nrtSplitVer_right=-5\nnHeightListSel=99999999\n"
     "bMaximized=0\n"},
    {"huge values", "[Settings2]\nszMainDlg_cx=" + std::string(100000, '9') + "\nOutDir=" +
                        std::string(1 << 20, 'x') + "\nOutputDir2=" + std::string(1 << 20, 'y') + "\n"},
    {"half a file", "[Settings2]\nszMainDlg_cx=900\nOutputDir2=/music/o"},
    {"a folder in place of the file", kFolder},
    {"a FIFO in place of the file, which no one writes", kFifo},
};

void PlaceStore(const QString& file, const std::string& content) {
  const fs::path path = file.toStdString();
  fs::create_directories(path.parent_path());
  if (content == kFolder) {
    fs::create_directories(path);
    return;
  }
  if (content == kFifo) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    return;
  }
  std::ofstream(path, std::ios::binary) << content;
}

TEST(GarbageSettings, TheWindowOpensUsableOnScreenWithinItsLimits) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const StoreCase& c : kStores) {
    SCOPED_TRACE(c.what);
    test::UiSandbox sandbox;
    PlaceStore(sandbox.settingsFile(), c.content);
    auto window = sandbox.OpenMainDialog();
    window->show();
    QApplication::processEvents();

    const QRect frame = window->geometry();
    EXPECT_GE(frame.width(), kMinimumWidth);
    EXPECT_GE(frame.height(), kMinimumHeight);
    EXPECT_LE(frame.width(), std::max(screen.width(), kMinimumWidth));
    EXPECT_LE(frame.height(), std::max(screen.height(), kMinimumHeight));
    EXPECT_TRUE(screen.intersects(frame)) << frame.x() << "," << frame.y();
    // The list keeps its room beside the bar.
    const QSplitter& splitter = *window->findChild<QSplitter*>();
    EXPECT_GT(splitter.sizes().at(0), 0);
    EXPECT_GT(splitter.sizes().at(1), 0);

    const QComboBox& destinations = *FindControl<QComboBox>(window.get(), ControlId::Destination);
    ASSERT_GE(destinations.count(), 1);
    EXPECT_EQ(destinations.itemText(0), "Original directory");
    for (int item = 0; item < destinations.count(); ++item) {
      EXPECT_FALSE(destinations.itemText(item).isEmpty()) << item;
    }
    window->close();
  }
}

}  // namespace
}  // namespace quorvane
