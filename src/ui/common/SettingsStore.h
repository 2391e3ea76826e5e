#pragma once
#include <QString>

namespace quorvane {

// The per-user settings: QSettings("Tarvelo", "Plomex") in its native form
// (~/.config/Tarvelo/Plomex.conf), section "Settings2". A value that is absent or unreadable
// reads as the given default. Each write reaches the file before the call returns.
int GetProfileInt(const QString& name, int defaultValue);
void WriteProfileInt(const QString& name, int value);
QString GetProfileString(const QString& name, const QString& defaultValue);
void WriteProfileString(const QString& name, const QString& value);

}  // namespace quorvane
