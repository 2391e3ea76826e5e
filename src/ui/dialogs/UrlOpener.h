#pragma once
#include <QString>
#include <QUrl>

class QWidget;

namespace quorvane {

// Hands an address to another program; tests put a recorder in its place.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when no application could be started for the address.
  virtual bool Open(const QUrl& url) = 0;
};

// The desktop's default handler for the address's type (QDesktopServices): no command line is
// ever built from the address.
UrlOpener& DesktopUrlOpener();

// What the user is told when nothing could open `url`: its local path, or else the address.
QString NoApplicationMessage(const QUrl& url);

// Opens `url`; when nothing could, says so in a warning over `owner` (none: a window of its
// own), since a failed opener is otherwise silent.
void OpenOrWarn(UrlOpener& opener, const QUrl& url, QWidget* owner);

}  // namespace quorvane
