/*
 * Passes an address to the desktop and turns a refusal into a message for the user. OpenOrWarn
 * works with whichever opener it gets and builds the text only when Open returned false.
 */
#include "ui/dialogs/UrlOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>

#include "ui/common/PathText.h"
#include "ui/common/ProductInfo.h"

namespace quorvane {
namespace {

class DesktopServicesOpener final : public UrlOpener {
 public:
  bool Open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

}  // namespace

UrlOpener& DesktopUrlOpener() {
  // One shared object, built on the first call, so callers may keep the reference but must not
  // delete it.
  static DesktopServicesOpener opener;
  return opener;
}

QString NoApplicationMessage(const QUrl& url) {
  const QString target = url.isLocalFile() ? DisplayText(PathTextOfUrl(url)) : url.toDisplayString();
  return QCoreApplication::translate("quorvane", "No application is set to open \"%1\".").arg(target);
}

void OpenOrWarn(UrlOpener& opener, const QUrl& url, QWidget* owner) {
  if (!opener.Open(url)) QMessageBox::warning(owner, kProductName, NoApplicationMessage(url));
}

}  // namespace quorvane
