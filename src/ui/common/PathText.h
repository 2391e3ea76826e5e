#pragma once
#include <QString>
#include <QUrl>
#include <string>

namespace quorvane {

// File names on Linux are bytes; the window keeps paths as text. Qt's own conversion turns
// bytes that are not UTF-8 into U+FFFD, after which the file can no longer be opened. Here each
// such byte becomes one lone surrogate U+DC80..U+DCFF, so PathBytes(PathText(bytes)) == bytes
// for every name on disk, and valid UTF-8 reads exactly as Qt reads it.
QString PathText(const std::string& pathBytes);
std::string PathBytes(const QString& pathText);

// The text as a person should see it: escaped bytes shown as U+FFFD.
QString DisplayText(const QString& pathText);

// The file: address of a local path, with every byte of the name kept (percent-encoded), and
// back. An address that is not a local file gives an empty text.
QUrl LocalFileUrl(const QString& pathText);
QString PathTextOfUrl(const QUrl& url);

}  // namespace quorvane
