#include "ui/dialogs/UrlOpener.h"

#include <QDesktopServices>

namespace quorvane {
namespace {

class DesktopServicesOpener final : public UrlOpener {
 public:
  void Open(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

}  // namespace

UrlOpener& DesktopUrlOpener() {
  static DesktopServicesOpener opener;
  return opener;
}

}  // namespace quorvane
