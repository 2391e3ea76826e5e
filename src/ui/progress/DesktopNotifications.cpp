/*
 * Sends each finish notice as an asynchronous Notify call and remembers its opener under the id
 * the service replies with. The constructor subscribes to the service's two signals once; a later
 * action signal runs the opener for that id, and a close signal drops it. Without a session bus,
 * both subscribing and sending do nothing.
 */
#include "ui/progress/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "ui/common/ProductInfo.h"

namespace quorvane {
namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
const char* const kOpenAction = "open-destination";
constexpr int kDefaultTimeout = -1;  // the server's own

}  // namespace

DesktopNotifications::DesktopNotifications() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
              SLOT(OnActionInvoked(uint, QString)));
  bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(OnClosed(uint, uint)));
}

void DesktopNotifications::Show(const QString& text, std::function<void()> openDestination) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  const QStringList actions{QString::fromLatin1(kOpenAction), tr("Open destination")};
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("quorvane"));
  // The zero asks for a new notice instead of replacing an earlier one, and it is a uint because
  // D-Bus arguments are typed.
  call << QString::fromLatin1(kProductName) << uint{0} << QStringLiteral("quorvane") << text << QString() << actions
       << hints << kDefaultTimeout;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, open = std::move(openDestination)](QDBusPendingCallWatcher* finished) {
            const QDBusPendingReply<uint> reply = *finished;
            // The id is known only once the reply is in, so the opener is filed here; a failed
            // call files nothing.
            if (!reply.isError()) openers_[reply.value()] = open;
            finished->deleteLater();
          });
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& action) {
  const auto found = openers_.find(id);
  if (found == openers_.end() || action != QLatin1String(kOpenAction)) return;
  // Copied out and erased before the call, so the running function doesn't depend on its map entry
  // and a repeated signal finds nothing.
  const std::function<void()> open = found->second;
  openers_.erase(found);
  open();
}

void DesktopNotifications::OnClosed(uint id, uint) { openers_.erase(id); }

}  // namespace quorvane
