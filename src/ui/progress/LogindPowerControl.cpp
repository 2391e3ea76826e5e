/*
 * Asks systemd-logind to hold off sleep and to power the machine off. Both requests go through
 * CallManager, which blocks the calling thread until logind answers or the call fails; a failure
 * comes back as an error message, not as an exception. A granted sleep lock lives in the returned
 * object: dropping that object closes the descriptor and so ends the lock.
 */
#include "ui/progress/LogindPowerControl.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include "ui/common/ProductInfo.h"

namespace quorvane {
namespace {

const char* const kService = "org.freedesktop.login1";
const char* const kPath = "/org/freedesktop/login1";
const char* const kManager = "org.freedesktop.login1.Manager";

// logind keeps the inhibitor until the last copy of its descriptor is closed.
class LogindSleepInhibition final : public SleepInhibition {
 public:
  explicit LogindSleepInhibition(QDBusUnixFileDescriptor descriptor) : descriptor_(std::move(descriptor)) {}

 private:
  QDBusUnixFileDescriptor descriptor_;
};

QDBusMessage CallManager(const QString& method, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, method);
  call.setArguments(arguments);
  call.setInteractiveAuthorizationAllowed(true);
  return QDBusConnection::systemBus().call(call);
}

}  // namespace

std::unique_ptr<SleepInhibition> LogindPowerControl::InhibitSleep(const QString& why) {
  const QDBusMessage reply = CallManager(QStringLiteral("Inhibit"), {QStringLiteral("sleep"), QString(kProductName),
                                                                     why, QStringLiteral("block")});
  // An error reply is a message too, so its type is checked before its arguments are read.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return nullptr;
  auto descriptor = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
  // A first argument that is no descriptor gives an invalid one here, which counts as not granted.
  if (!descriptor.isValid()) return nullptr;
  return std::make_unique<LogindSleepInhibition>(std::move(descriptor));
}

bool LogindPowerControl::PowerOff(QString& failure) {
  // Interactive: polkit may ask the user to authorise the request.
  const QDBusMessage reply = CallManager(QStringLiteral("PowerOff"), {true});
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  // An error may come with a name and no text; the name is then the reason given.
  failure = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
  return false;
}

PowerControl& DesktopPowerControl() {
  static LogindPowerControl control;
  return control;
}

}  // namespace quorvane
