/*
 * Switches the language of the running application by swapping two translators, one for the
 * program's texts and one for Qt's. UseLanguage loads both and Replace installs them; Installed
 * keeps them alive between calls. A QCoreApplication must exist by then.
 */
#include "ui/common/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "settings/ConfigLocation.h"
#include "ui/common/PathText.h"

namespace quorvane {
namespace {

// When neither place exists this still returns the folder beside the program; loading from it then
// fails and Load gives null.
QString TranslationsFolder(const QString& programFolder) {
  const QString beside = QDir(programFolder).filePath(QStringLiteral("translations"));
  if (QDir(beside).exists()) return beside;
  const std::filesystem::path installed = InstalledDataFolder(PathBytes(programFolder));
  return installed.empty() ? beside : PathText((installed / "translations").string());
}

// The installed translators; replaced as a whole when the language changes.
struct InstalledTranslators {
  std::unique_ptr<QTranslator> program;
  std::unique_ptr<QTranslator> qt;
};

InstalledTranslators& Installed() {
  static InstalledTranslators installed;
  return installed;
}

// A null `loaded` just empties the slot, which is how a change to English drops the earlier
// language.
void Replace(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> loaded) {
  if (slot) QCoreApplication::removeTranslator(slot.get());
  slot = std::move(loaded);
  if (slot) QCoreApplication::installTranslator(slot.get());
}

std::unique_ptr<QTranslator> Load(const QLocale& locale, const QString& name, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, name, QStringLiteral("_"), folder)) return nullptr;
  return translator;
}

}  // namespace

bool UseLanguage(const QLocale& locale, const QString& programFolder) {
  InstalledTranslators& installed = Installed();
  const bool english = locale.language() == QLocale::English || locale.language() == QLocale::C;
  // The two loads are independent: if the program has no file for the locale, Qt's texts may still
  // be translated, yet the result is false.
  Replace(installed.program, english ? nullptr : Load(locale, QStringLiteral("quorvane"), TranslationsFolder(programFolder)));
  Replace(installed.qt, english ? nullptr
                                : Load(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  return installed.program != nullptr;
}

}  // namespace quorvane
