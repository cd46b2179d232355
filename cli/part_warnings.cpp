// The part warnings' text and JSON.
#include "cli/part_warnings.h"

#include "translations/part_warning.h"

namespace zentavo::cli {

using circuit::PartWarning;

std::string warningsText(std::span<const PartWarning> warnings, const std::string &indent)
{
    std::string text;
    for (const PartWarning &w : warnings) {
        const circuit::PartWarningTexts t = circuit::partWarningTexts(w);
        const QString line =
            translations::partWarning(t.capacitor, QString::fromStdString(t.part), QString::fromStdString(t.value),
                                      QString::fromStdString(t.low), QString::fromStdString(t.high));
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
        item["reason"] = circuit::partWarningReason(w);
        json.push_back(std::move(item));
    }
    return json;
}

}  // namespace zentavo::cli
