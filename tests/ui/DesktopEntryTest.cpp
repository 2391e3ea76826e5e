// The menu entry's MIME types against the files the window lists.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

#include "batch/MediaFileName.h"
#include "ui/common/ProductInfo.h"

namespace quorvane {
namespace {

QStringList DesktopEntryMimeTypes() {
  QFile file(QStringLiteral(QUORVANE_DESKTOP_ENTRY));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith("MimeType=")) return QString::fromUtf8(line.mid(9)).split(';', Qt::SkipEmptyParts);
  }
  return {};
}

// A file manager offers the program for a file by the MIME type its name gives; every audio
// and video type of a listed extension is in the entry, so each listed file can be opened with
// the program.
TEST(DesktopEntry, NamesEveryAudioAndVideoTypeOfTheListedExtensions) {
  const QStringList listed = DesktopEntryMimeTypes();
  ASSERT_FALSE(listed.isEmpty());
  const char* const extensions[] = {
      "rm",  "ra",  "rmvb", "mpeg", "wma", "mp3", "wav",  "mpg", "avi", "wmv", "mov", "asf", "ram", "flac", "ogg",
      "oga", "opus", "m4a", "m4b",  "mp4", "aac", "mka",  "mkv", "webm", "aif", "aiff", "aifc", "ape", "wv",
      "tta", "ac3", "dts",  "mp2",  "mpc", "amr", "3gp",  "flv", "ts",  "m2ts", "vob", "caf", "w64", "au",  "voc"};
  const QMimeDatabase database;
  for (const char* extension : extensions) {
    const QString name = QStringLiteral("song.") + QLatin1String(extension);
    EXPECT_TRUE(IsMediaFileName(name.toStdString())) << extension;
    for (const QMimeType& type : database.mimeTypesForFileName(name)) {
      const bool media = type.name().startsWith(QLatin1String("audio/")) || type.name().startsWith(QLatin1String("video/"));
      if (media) {
        EXPECT_TRUE(listed.contains(type.name())) << extension << ": " << type.name().toStdString();
      }
    }
  }
}

// The desktop matches the window to its entry by the name the program gives itself.
TEST(DesktopEntry, IsNamedAsTheProgramNamesItself) {
  EXPECT_EQ(QFileInfo(QStringLiteral(QUORVANE_DESKTOP_ENTRY)).completeBaseName(), QLatin1String(kAppId));
}

}  // namespace
}  // namespace quorvane
