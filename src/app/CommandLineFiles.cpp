/*
 * Turns the command line's arguments into the list of media files to open.
 */
#include "app/CommandLineFiles.h"

namespace quorvane {

CommandLineFiles ParseCommandLineFiles(const QStringList& arguments) {
  CommandLineFiles result;
  for (const QString& argument : arguments) {
    if (argument.startsWith(QLatin1Char('-'))) continue;
    if (argument.isEmpty()) return result;
    result.filesGiven = true;
    QString text = argument;
    text.replace(QLatin1Char('*'), QLatin1Char(' '));
    // For "a*b.mp3?c.mp3" this gives "a b.mp3" and "c.mp3"; a lone "?" gives none.
    result.files = text.split(QLatin1Char('?'), Qt::SkipEmptyParts);
    return result;
  }
  return result;
}

}  // namespace quorvane
