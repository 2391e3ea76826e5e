/*
 * Makes Qt describe the main window to screen readers with the window role.
 */
#include "ui/main/FrameAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

#include "ui/main/MainDialog.h"

namespace quorvane {
namespace {

QAccessibleInterface* FrameForMainWindow(const QString& className, QObject* object) {
  if (className != QLatin1String(MainDialog::staticMetaObject.className()) || !object || !object->isWidgetType()) {
    // Null leaves the object to Qt's other factories.
    return nullptr;
  }
  // Window is what the AT-SPI bridge reports as a frame.
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

void InstallFrameAccessibility() {
  // The static's initialiser runs once, so repeated calls do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(&FrameForMainWindow);
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace quorvane
