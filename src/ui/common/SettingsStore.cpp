#include "ui/common/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <optional>

#include "media/RegularFile.h"

namespace quorvane {
namespace {

const char* const kCompany = "Tarvelo";
const char* const kApplication = "Plomex";
const char* const kSection = "Settings2";

// Far above what the window keeps; a larger file is not its settings.
constexpr std::int64_t kMaxSettingsBytes = 1024 * 1024;

// The file QSettings(kCompany, kApplication) keeps, found through a settings object of another
// name in the same folder, since one on the file itself reads it as it is made.
QString SettingsFilePath() {
  const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, kCompany, QStringLiteral("Plomex.location"));
  return QFileInfo(probe.fileName()).dir().filePath(QString(kApplication) + QStringLiteral(".conf"));
}

// The settings on the file, unless it is no regular file (a FIFO would never let a read end)
// or too large to be settings: then it is neither read nor written, and the defaults apply.
std::optional<QString> UsableSettingsFile() {
  const QString path = SettingsFilePath();
  const RegularFile file = RegularFile::Open(path.toStdString());
  const bool missing = !file.IsOpen() && file.Error() == ENOENT;
  if (missing || (file.IsOpen() && file.Size() <= kMaxSettingsBytes)) return path;
  const std::string reason = file.IsOpen() ? "it is larger than 1048576 bytes" : file.Failure();
  qWarning("%s: not used, the default settings apply: %s", qUtf8Printable(path), reason.c_str());
  return std::nullopt;
}

QVariant ReadValue(const QString& name) {
  const auto path = UsableSettingsFile();
  if (!path) return {};
  QSettings store(*path, QSettings::NativeFormat);
  store.beginGroup(kSection);
  return store.value(name);
}

void WriteValue(const QString& name, const QVariant& value) {
  const auto path = UsableSettingsFile();
  if (!path) return;
  QSettings store(*path, QSettings::NativeFormat);
  store.beginGroup(kSection);
  store.setValue(name, value);
  store.endGroup();
  store.sync();
}

}  // namespace

int GetProfileInt(const QString& name, int defaultValue) {
  const QVariant value = ReadValue(name);
  bool ok = false;
  const int number = value.toInt(&ok);
  return ok ? number : defaultValue;
}

void WriteProfileInt(const QString& name, int value) { WriteValue(name, value); }

QString GetProfileString(const QString& name, const QString& defaultValue) {
  const QVariant value = ReadValue(name);
  return value.isValid() ? value.toString() : defaultValue;
}

void WriteProfileString(const QString& name, const QString& value) { WriteValue(name, value); }

}  // namespace quorvane
