/*
 * Reads and writes single named settings in the user's QSettings store, all in one group; each
 * call opens the store anew, so no state is kept here between calls.
 */
#include "app/SettingsStore.h"

#include <QSettings>

namespace quorvane {
namespace {

const char* const kCompany = "Tarvelo";
const char* const kApplication = "Plomex";
const char* const kSection = "Settings2";

QVariant ReadValue(const QString& name) {
  QSettings store(kCompany, kApplication);
  store.beginGroup(kSection);
  return store.value(name);
}

void WriteValue(const QString& name, const QVariant& value) {
  QSettings store(kCompany, kApplication);
  store.beginGroup(kSection);
  store.setValue(name, value);
  store.endGroup();
  // Written out at once rather than when Qt next gets to it.
  store.sync();
}

}  // namespace

int GetProfileInt(const QString& name, int defaultValue) {
  const QVariant value = ReadValue(name);
  bool ok = false;
  const int number = value.toInt(&ok);
  // A missing value and one that is no number both give the default.
  return ok ? number : defaultValue;
}

void WriteProfileInt(const QString& name, int value) { WriteValue(name, value); }

QString GetProfileString(const QString& name, const QString& defaultValue) {
  const QVariant value = ReadValue(name);
  return value.isValid() ? value.toString() : defaultValue;
}

void WriteProfileString(const QString& name, const QString& value) { WriteValue(name, value); }

}  // namespace quorvane
