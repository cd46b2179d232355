// Language choice and translation loading.
#include "translations/language.h"

#include "translations/captions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zentavo::translations {

namespace {

struct Known {
    QLatin1StringView code;
    Language language;
};

constexpr Known kKnown[] = {
    {QLatin1StringView("C"), Language::Hungarian},
    {QLatin1StringView("hu"), Language::Hungarian},
    {QLatin1StringView("en"), Language::English},
};

// Accepts the bare code or the code followed by a separator: "en", "en-GB" and "en_GB" match "en",
// while "eng" does not.
bool sameLanguage(const QString &uiLanguage, QLatin1StringView code)
{
    return uiLanguage == code || uiLanguage.startsWith(code + QLatin1Char('-'))
           || uiLanguage.startsWith(code + QLatin1Char('_'));
}

constexpr QLatin1StringView kProgramTranslation(":/i18n/zentavo_en.qm");

// Lives as long as the application: the translators must outlive their use.
void installFile(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // A file that cannot be loaded is no error: the translator is dropped and the texts stay
    // untranslated.
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace

Language chooseLanguage(const QStringList &uiLanguages)
{
    // The user's order decides, not the table's: "de-DE", "hu-HU", "en-US" gives Hungarian, as
    // German matches no row and Hungarian comes before English.
    for (const QString &wanted : uiLanguages)
        for (const Known &known : kKnown)
            if (sameLanguage(wanted, known.code))
                return known.language;
    return Language::English;
}

Language systemLanguage()
{
    return chooseLanguage(QLocale::system().uiLanguages());
}

bool loadProgramTranslation(QTranslator &translator, Language language)
{
    return language == Language::English && translator.load(kProgramTranslation);
}

QString translate(const char *context, const char *source)
{
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::translate(context, source);
    // `loaded` has to stay below `translator`: members are initialised in order of declaration,
    // and its initialiser loads into the translator.
    struct Translation {
        QTranslator translator;
        bool loaded = loadProgramTranslation(translator, systemLanguage());
    };
    // Loaded once, at the first call made without an application; later calls keep that language
    // even if the locale settings change.
    static const Translation translation;
    const QString text = translation.loaded ? translation.translator.translate(context, source) : QString();
    // QTranslator gives an empty text for a source it does not know, which then appears in
    // Hungarian, as it does when nothing was loaded.
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

QString caption(const char *source)
{
    return translate(kCaptionContext, source);
}

QString captionName(const char *source)
{
    QString name = caption(source);
    // Checked, since a translation may lack the colon; chopping blindly would cost it its last
    // letter.
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

void installTranslations(Language language)
{
    if (language == Language::English) {
        // The name is already a full resource path, so the folder stays empty.
        installFile(kProgramTranslation, {});
        return;
    }
    installFile(QStringLiteral("qtbase_hu.qm"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace zentavo::translations
