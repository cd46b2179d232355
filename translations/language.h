// Which language the programs speak, and the translations that make them
// speak it: Hungarian is the source text, English is compiled in.
#pragma once

#include <QString>
#include <QStringList>

class QTranslator;

namespace zentavo::translations {

enum class Language { Hungarian, English };

// The first of the user's languages (most wanted first, as
// QLocale::uiLanguages() gives them) that the program has; the C locale is
// Hungarian, a list without Hungarian or English gives English.
Language chooseLanguage(const QStringList &uiLanguages);

// chooseLanguage() of the system locale, which honours LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG.
Language systemLanguage();

// Installs into the application the program's translation and Qt's own for
// `language` (none is needed for Hungarian program texts or English Qt texts).
void installTranslations(Language language);

// The program's translation for `language`, to look texts up without an
// application object; empty for Hungarian.
bool loadProgramTranslation(QTranslator &translator, Language language);

// `source` of `context` in the program's language: through the application's
// translators, or without an application (zentavo-calc) through the
// program's translation for the system language.
QString translate(const char *context, const char *source);

}  // namespace zentavo::translations
