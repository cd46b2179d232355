// The part warnings in the program's language, through its translator.
#include "ui/response/part_warnings.h"

#include "circuit/part_limits.h"
#include "circuit/units.h"
#include "translations/part_warning.h"

#include <QCoreApplication>
#include <QStringList>

namespace zentavo::response {
namespace {

QString si(double value, const char *unit)
{
    return QString::fromStdString(circuit::siText(value, unit));
}

QString sentence(const circuit::PartWarning &w)
{
    const bool capacitor = w.kind == circuit::PartKind::Capacitor;
    const char *unit = capacitor ? "F" : "ohm";
    const char *source = capacitor ? translations::kUnbuyableCapacitor : translations::kUnbuyableResistor;
    const QString text = QCoreApplication::translate("PartWarning", source)
                             .arg(QString::fromLatin1(w.part).toUpper(), si(w.value, unit),
                                  si(capacitor ? circuit::kMinCapacitor : circuit::kMinResistor, unit),
                                  si(capacitor ? circuit::kMaxCapacitor : circuit::kMaxResistor, unit));
    if (w.stage == 0)
        return text;
    return QCoreApplication::translate("PartWarning", "%1. fokozat: %2").arg(w.stage).arg(text);
}

}  // namespace

QString partWarningsText(const std::vector<circuit::Section> &stages)
{
    const std::vector<circuit::PartWarning> warnings =
        stages.size() == 1 ? circuit::partWarnings(stages.front()) : circuit::partWarnings(stages);
    QStringList lines;
    for (const circuit::PartWarning &w : warnings)
        lines.append(sentence(w));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace zentavo::response
