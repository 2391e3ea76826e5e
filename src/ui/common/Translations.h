#pragma once
#include <QLocale>
#include <QString>

namespace quorvane {

// Shows the window's texts, and Qt's own (standard buttons), in the language of `locale`.
// English is the source language and needs nothing. A later call replaces the earlier
// language. The .qm files are looked for in "translations" beside the program, then in the
// installed data. True when the program's own texts were found for a language other than
// English.
bool UseLanguage(const QLocale& locale, const QString& programFolder);

}  // namespace quorvane
