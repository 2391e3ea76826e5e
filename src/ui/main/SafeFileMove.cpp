#include "ui/main/SafeFileMove.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

#include "app/PathText.h"

namespace quorvane {
namespace {

constexpr qint64 kChunkBytes = 1 << 20;

std::filesystem::path NativePath(const QString& path) { return std::filesystem::path(PathBytes(path)); }

bool Fail(QString* error, const QString& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

}  // namespace

bool CopyFileReplacing(const QString& source, const QString& destination, QString* error) {
  QFile input(source);
  if (!QFileInfo(source).isFile()) return Fail(error, QStringLiteral("It is not a file."));
  if (!input.open(QIODevice::ReadOnly)) return Fail(error, input.errorString());
  QSaveFile output(destination);
  // The temporary copy sits beside the destination, so taking its name is a rename.
  output.setDirectWriteFallback(false);
  if (!output.open(QIODevice::WriteOnly)) return Fail(error, output.errorString());

  qint64 copied = 0;
  while (!input.atEnd()) {
    const QByteArray chunk = input.read(kChunkBytes);
    if (chunk.isEmpty() && input.error() != QFileDevice::NoError) return Fail(error, input.errorString());
    if (output.write(chunk) != chunk.size()) return Fail(error, output.errorString());
    copied += chunk.size();
  }
  if (copied != input.size()) return Fail(error, QStringLiteral("The file changed while it was copied."));
  if (!output.flush()) return Fail(error, output.errorString());
  output.setPermissions(input.permissions());
  if (!output.commit()) return Fail(error, output.errorString());
  if (QFileInfo(destination).size() != copied) return Fail(error, QStringLiteral("The copy is incomplete."));
  // To the nanosecond, as a rename would keep it.
  std::error_code timeError;
  const auto modified = std::filesystem::last_write_time(NativePath(source), timeError);
  if (!timeError) std::filesystem::last_write_time(NativePath(destination), modified, timeError);
  return true;
}

bool MoveFileReplacing(const QString& source, const QString& destination, QString* error) {
  if (!QFileInfo(source).isFile()) return Fail(error, QStringLiteral("It is not a file."));
  std::error_code renameError;
  std::filesystem::rename(NativePath(source), NativePath(destination), renameError);
  if (!renameError) return true;
  if (renameError != std::errc::cross_device_link) {
    return Fail(error, QString::fromStdString(renameError.message()));
  }
  if (!CopyFileReplacing(source, destination, error)) return false;
  QFile original(source);
  if (!original.remove()) {
    return Fail(error, QStringLiteral("It was copied, but the original could not be removed: %1")
                           .arg(original.errorString()));
  }
  return true;
}

}  // namespace quorvane
