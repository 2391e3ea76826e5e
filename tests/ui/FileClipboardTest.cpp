// The clipboard forms of a file list: what Cut and Copy write, and what Paste reads from
// this program and from the desktop's file managers.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "UiTestSupport.h"
#include "ui/common/PathText.h"
#include "ui/main/FileClipboard.h"

namespace quorvane {
namespace {

// One name has a space and the other letters outside ASCII, so both kinds of percent-encoding are
// exercised.
const QStringList kPaths = {"/music/a b.mp3", "/music/ünï€.wav"};

TEST(FileClipboard, WritesEveryFormWithTheIntent) {
  // The same intent is written twice: as the first line of the GNOME form and as "1" or "0" in the
  // separate KDE flag.
  const struct {
    TransferIntent intent;
    QByteArray gnomeAction;
    QByteArray kdeCut;
  } cases[] = {{TransferIntent::Copy, "copy", "0"}, {TransferIntent::Move, "cut", "1"}};
  for (const auto& item : cases) {
    const auto data = MakeFileListMimeData(kPaths, item.intent);
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(kPaths[0]), QUrl::fromLocalFile(kPaths[1])}));
    // In this form each address ends with CR LF, the last one too, whereas the GNOME form below
    // separates with a bare LF and has none at its end. Letters are encoded as their UTF-8 bytes:
    // "ü" becomes %C3%BC.
    EXPECT_EQ(data->data("text/uri-list"), "file:///music/a%20b.mp3\r\nfile:///music/%C3%BCn%C3%AF%E2%82%AC.wav\r\n");
    EXPECT_EQ(data->data("x-special/gnome-copied-files"),
              item.gnomeAction + "\nfile:///music/a%20b.mp3\nfile:///music/%C3%BCn%C3%AF%E2%82%AC.wav");
    EXPECT_EQ(data->data("application/x-kde-cutselection"), item.kdeCut);

    // Reading the data back must return the same paths and intent, so cut and paste within the
    // program loses nothing.
    const ClipboardFiles read = ReadFileListMimeData(data.get());
    EXPECT_EQ(read.paths, kPaths);
    EXPECT_EQ(read.intent, item.intent);
  }
}

// A name that is not UTF-8 goes onto the clipboard as its own bytes and comes back as them,
// from this program's forms and from a file manager's.
TEST(FileClipboard, NamesThatAreNotUtf8KeepTheirBytes) {
  // A single byte E9 is "é" in Latin-1 but an incomplete sequence in UTF-8, and FF never occurs in
  // UTF-8, so an ordinary conversion to QString would lose both.
  const std::string latin1 = "/music/caf\xe9.mp3";
  const std::string lone = "/m\xff/x.wav";
  const auto data = MakeFileListMimeData({PathText(latin1), PathText(lone)}, TransferIntent::Move);
  EXPECT_EQ(data->data("x-special/gnome-copied-files"), "cut\nfile:///music/caf%E9.mp3\nfile:///m%FF/x.wav");
  const ClipboardFiles read = ReadFileListMimeData(data.get());
  ASSERT_EQ(read.paths.size(), 2);
  // Compared as bytes, because the QString is only a carrier: what counts is that PathBytes undoes
  // PathText exactly and the file can be found again.
  EXPECT_EQ(PathBytes(read.paths[0]), latin1);
  EXPECT_EQ(PathBytes(read.paths[1]), lone);

  // Holds only the plain address list, so this path is tested without the program's own formats to
  // help.
  QMimeData fromFileManager;
  fromFileManager.setData("text/uri-list", "file:///music/caf%E9.mp3\r\n");
  ASSERT_EQ(ReadFileListMimeData(&fromFileManager).paths.size(), 1);
  EXPECT_EQ(PathBytes(ReadFileListMimeData(&fromFileManager).paths.front()), latin1);
}

TEST(FileClipboard, ReadsWhatFileManagersWrite) {
  // The GNOME cut ends with a newline and the GNOME copy does not; both must give two paths and no
  // empty third one.
  const struct {
    const char* name;
    QString format;
    QByteArray bytes;
    QByteArray kdeCut;  // empty: not present
    TransferIntent intent;
  } cases[] = {
      {"GNOME cut", "x-special/gnome-copied-files", "cut\nfile:///x/one.mp3\nfile:///x/two%20words.wma\n", {},
       TransferIntent::Move},
      {"GNOME copy", "x-special/gnome-copied-files", "copy\nfile:///x/one.mp3\nfile:///x/two%20words.wma", {},
       TransferIntent::Copy},
      {"KDE cut", "text/uri-list", "file:///x/one.mp3\r\nfile:///x/two%20words.wma\r\n", "1", TransferIntent::Move},
      {"KDE copy", "text/uri-list", "file:///x/one.mp3\r\nfile:///x/two%20words.wma\r\n", {}, TransferIntent::Copy},
  };
  for (const auto& item : cases) {
    QMimeData data;
    data.setData(item.format, item.bytes);
    // Left out entirely when empty, since a missing flag must read as a copy.
    if (!item.kdeCut.isEmpty()) data.setData("application/x-kde-cutselection", item.kdeCut);
    const ClipboardFiles read = ReadFileListMimeData(&data);
    EXPECT_EQ(read.paths, (QStringList{"/x/one.mp3", "/x/two words.wma"})) << item.name;
    EXPECT_EQ(read.intent, item.intent) << item.name;
  }
}

TEST(FileClipboard, OnlyLocalFilesArePasted) {
  QMimeData data;
  // Addresses with other schemes are dropped one by one, without rejecting the list: the local
  // file after them is still read.
  data.setData("x-special/gnome-copied-files", "cut\nsftp://host/x.mp3\nhttps://example.org/y.mp3\nfile:///z.mp3");
  EXPECT_EQ(ReadFileListMimeData(&data).paths, QStringList{"/z.mp3"});

  QMimeData text;
  // Plain text that happens to look like a path is not a file list, and neither is a missing
  // clipboard object.
  text.setText("/etc/passwd");
  EXPECT_TRUE(ReadFileListMimeData(&text).paths.isEmpty());
  EXPECT_TRUE(ReadFileListMimeData(nullptr).paths.isEmpty());
}

TEST(FileClipboard, TheSystemClipboardCarriesTheList) {
  PutFilesOnClipboard(kPaths, TransferIntent::Move);
  // The object belongs to the clipboard, so it is only looked at here and not deleted.
  const QMimeData* onClipboard = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(onClipboard, nullptr);
  EXPECT_TRUE(onClipboard->hasFormat("x-special/gnome-copied-files"));
  const ClipboardFiles read = FilesOnClipboard();
  EXPECT_EQ(read.paths, kPaths);
  EXPECT_EQ(read.intent, TransferIntent::Move);
}

}  // namespace
}  // namespace quorvane
