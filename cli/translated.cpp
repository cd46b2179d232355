// The translation is looked up without an application object: a command-line
// tool has no use for one.
#include "cli/translated.h"

#include "translations/language.h"

#include <QTranslator>

namespace zentavo::cli {

namespace {

struct Translation {
    QTranslator translator;
    bool loaded = translations::loadProgramTranslation(translator, translations::systemLanguage());
};

}  // namespace

std::string translated(const char *source, std::initializer_list<std::string> args)
{
    static const Translation translation;
    QString text = translation.loaded ? translation.translator.translate("zentavo-calc", source) : QString();
    if (text.isEmpty())
        text = QString::fromUtf8(source);
    for (const std::string &arg : args)
        text = text.arg(QString::fromStdString(arg));
    return text.toStdString();
}

}  // namespace zentavo::cli
