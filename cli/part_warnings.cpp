// The part warnings' text and JSON.
#include "cli/part_warnings.h"

#include "circuit/units.h"
#include "translations/part_warning.h"

namespace zentavo::cli {
namespace {

using circuit::PartKind;
using circuit::PartWarning;

std::string partName(const PartWarning &w)
{
    std::string name(w.part);
    for (char &c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

QString siQText(double value, const char *unit)
{
    return QString::fromStdString(circuit::siText(value, unit));
}

std::string reason(const PartWarning &w)
{
    if (w.kind == PartKind::Resistor)
        return w.tooLarge ? "no resistor above 10 Mohm is sold" : "no resistor below 10 ohm is sold";
    return w.tooLarge ? "no capacitor above 10 uF is sold" : "no capacitor below 100 pF is sold";
}

}  // namespace

std::string warningsText(std::span<const PartWarning> warnings, const std::string &indent)
{
    std::string text;
    for (const PartWarning &w : warnings) {
        const bool capacitor = w.kind == PartKind::Capacitor;
        const char *unit = capacitor ? "F" : "ohm";
        const QString line =
            translations::partWarning(capacitor, QString::fromStdString(partName(w)), siQText(w.value, unit),
                                      siQText(capacitor ? circuit::kMinCapacitor : circuit::kMinResistor, unit),
                                      siQText(capacitor ? circuit::kMaxCapacitor : circuit::kMaxResistor, unit));
        text += indent + line.toStdString() + "\n";
    }
    return text;
}

Json warningsJson(std::span<const PartWarning> warnings)
{
    Json json = Json::array();
    for (const PartWarning &w : warnings) {
        Json item;
        if (w.stage > 0)
            item["stage"] = w.stage;
        item["part"] = std::string(w.part);
        item["value"] = w.value;
        item["reason"] = reason(w);
        json.push_back(std::move(item));
    }
    return json;
}

}  // namespace zentavo::cli
