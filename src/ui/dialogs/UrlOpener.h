#pragma once
#include <QUrl>

namespace quorvane {

// Hands an address to another program; tests put a recorder in its place.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const QUrl& url) = 0;
};

// The desktop's default handler for the address's type (QDesktopServices): no command line is
// ever built from the address. Failures are not reported.
UrlOpener& DesktopUrlOpener();

}  // namespace quorvane
