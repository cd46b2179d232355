// The part warnings in the program's language, through its translator.
#include "ui/response/part_warnings.h"

#include "circuit/part_limits.h"
#include "translations/part_warning.h"

#include <QCoreApplication>
#include <QStringList>

namespace zentavo::response {
namespace {

QString sentence(const circuit::PartWarning &w)
{
    const circuit::PartWarningTexts t = circuit::partWarningTexts(w);
    // The program's translator, through the module's own Qt: the sentence's
    // source text is the command line's.
    const char *source = t.capacitor ? translations::kUnbuyableCapacitor : translations::kUnbuyableResistor;
    const QString text = QCoreApplication::translate("PartWarning", source)
                             .arg(QString::fromStdString(t.part), QString::fromStdString(t.value),
                                  QString::fromStdString(t.low), QString::fromStdString(t.high));
    if (w.stage == 0)
        return text;
    return QCoreApplication::translate("PartWarning", "%1. fokozat: %2").arg(w.stage).arg(text);
}

}  // namespace

QString partWarningsText(const std::vector<circuit::PartWarning> &warnings)
{
    QStringList lines;
    for (const circuit::PartWarning &w : warnings)
        lines.append(sentence(w));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace zentavo::response
