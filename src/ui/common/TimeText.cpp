/*
 * Turns playing times into clock text and typed text back into milliseconds. The formatting
 * functions reduce their input to whole seconds for ClockText and add their own fraction, if they
 * show one.
 */
#include "ui/common/TimeText.h"

#include <QRegularExpression>
#include <cmath>

namespace quorvane {
namespace {

QString ClockText(std::int64_t seconds) {
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = seconds / 60 % 60;
  const QString secondsText = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
  if (hours == 0) return QStringLiteral("%1:%2").arg(minutes).arg(secondsText);
  return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(secondsText);
}

}  // namespace

QString LengthText(double seconds) {
  // Written as a negation so that NaN, which fails every comparison, also gives empty text.
  if (!(seconds >= 0)) return {};
  return ClockText(static_cast<std::int64_t>(std::llround(seconds)));
}

QString MillisecondText(std::int64_t milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  return QStringLiteral("%1.%2").arg(ClockText(milliseconds / 1000)).arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
}

QString TenthText(std::int64_t milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  // Rounding comes before the split so that it carries into seconds and minutes: 59960 ms becomes
  // 600 tenths, shown as "1:00.0".
  const std::int64_t tenths = (milliseconds + 50) / 100;
  return QStringLiteral("%1.%2").arg(ClockText(tenths / 10)).arg(tenths % 10);
}

std::optional<std::int64_t> ParseMilliseconds(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral(R"(^\s*(?:(?:(\d{1,6}):)?(\d{1,9}):)?(\d{1,9})(?:[.,](\d{1,3}))?\s*$)"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const bool hasHours = match.capturedLength(1) > 0;
  const bool hasMinutes = match.capturedLength(2) > 0;
  const std::int64_t hours = match.captured(1).toLongLong();
  const std::int64_t minutes = match.captured(2).toLongLong();
  const std::int64_t seconds = match.captured(3).toLongLong();
  // The limit applies only after a larger field: "90" is 90 seconds, but "1:90" is refused.
  if (hasMinutes && seconds >= 60) return std::nullopt;
  if (hasHours && minutes >= 60) return std::nullopt;
  // Padding on the right gives the digits their place value: "5" becomes 500 ms, and no fraction
  // becomes 0.
  const QString fraction = match.captured(4).leftJustified(3, QLatin1Char('0'));
  return ((hours * 60 + minutes) * 60 + seconds) * 1000 + fraction.toLongLong();
}

}  // namespace quorvane
