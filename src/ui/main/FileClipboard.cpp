/*
 * Translates between a list of paths with a copy or move intent and the clipboard data that file
 * managers exchange. Writing puts the same files and intent into the forms side by side; reading
 * prefers the GNOME form, which carries both together, and otherwise takes the plain address list
 * with the KDE cut marker. The last two functions apply this translation to the system clipboard.
 */
#include "ui/main/FileClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "ui/common/PathText.h"

namespace quorvane {
namespace {

const QString kGnomeFormat = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCutFormat = QStringLiteral("application/x-kde-cutselection");

void AppendLocalFile(const QUrl& url, QStringList& paths) {
  const QString path = PathTextOfUrl(url);
  if (!path.isEmpty()) paths.append(path);
}

// "copy" or "cut" on the first line, then one encoded address a line.
bool ReadGnomeForm(const QByteArray& bytes, ClipboardFiles& files) {
  QList<QByteArray> lines = bytes.split('\n');
  const QByteArray action = lines.isEmpty() ? QByteArray() : lines.takeFirst().trimmed();
  // Returns before files is touched, so the caller can go on to the other forms with a clean
  // result.
  if (action != "copy" && action != "cut") return false;
  files.intent = action == "cut" ? TransferIntent::Move : TransferIntent::Copy;
  for (const QByteArray& line : lines) {
    const QByteArray address = line.trimmed();
    if (!address.isEmpty()) AppendLocalFile(QUrl::fromEncoded(address), files.paths);
  }
  return true;
}

}  // namespace

std::unique_ptr<QMimeData> MakeFileListMimeData(const QStringList& paths, TransferIntent intent) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  QByteArray gnome = intent == TransferIntent::Move ? "cut" : "copy";
  for (const QString& path : paths) {
    urls.append(LocalFileUrl(path));
    // The newline goes before each address, so the text ends without one: two copied files give
    // "copy" and two more lines.
    gnome += '\n' + urls.back().toEncoded();
  }
  data->setUrls(urls);
  data->setData(kGnomeFormat, gnome);
  data->setData(kKdeCutFormat, intent == TransferIntent::Move ? "1" : "0");
  return data;
}

ClipboardFiles ReadFileListMimeData(const QMimeData* data) {
  ClipboardFiles files;
  if (data == nullptr) return files;
  if (data->hasFormat(kGnomeFormat) && ReadGnomeForm(data->data(kGnomeFormat), files)) return files;
  for (const QUrl& url : data->urls()) AppendLocalFile(url, files.paths);
  // A format that is absent reads as empty bytes, which leaves the intent at Copy.
  if (data->data(kKdeCutFormat).startsWith('1')) files.intent = TransferIntent::Move;
  return files;
}

void PutFilesOnClipboard(const QStringList& paths, TransferIntent intent) {
  // The clipboard takes ownership of the data, hence release().
  QGuiApplication::clipboard()->setMimeData(MakeFileListMimeData(paths, intent).release());
}

ClipboardFiles FilesOnClipboard() { return ReadFileListMimeData(QGuiApplication::clipboard()->mimeData()); }

}  // namespace quorvane
