// zentavo-calc's texts are the "zentavo-calc" context of the programs'
// translation.
#include "cli/translated.h"

#include "translations/language.h"

namespace zentavo::cli {

std::string translated(const char *source, std::initializer_list<std::string> args)
{
    QString text = translations::translate("zentavo-calc", source);
    for (const std::string &arg : args)
        text = text.arg(QString::fromStdString(arg));
    return text.toStdString();
}

}  // namespace zentavo::cli
