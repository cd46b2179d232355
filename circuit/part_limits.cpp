// Which parts lie outside the ranges one can buy.
#include "circuit/part_limits.h"

#include "circuit/section_kind.h"
#include "circuit/units.h"

namespace zentavo::circuit {
namespace {

bool buyable(double value, PartKind kind)
{
    return kind == PartKind::Resistor ? value >= kMinResistor && value <= kMaxResistor
                                      : value >= kMinCapacitor && value <= kMaxCapacitor;
}

bool tooLarge(double value, PartKind kind)
{
    return value > (kind == PartKind::Resistor ? kMaxResistor : kMaxCapacitor);
}

}  // namespace

std::vector<PartWarning> partWarnings(const Section &section, int stage)
{
    std::vector<PartWarning> warnings;
    const auto check = [&](std::string_view name, double value, PartKind kind) {
        if (!buyable(value, kind))
            warnings.push_back({stage, name, value, kind, tooLarge(value, kind)});
    };
    const std::span<const PartInfo> parts = modelOf(section).parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].type == PartType::Resistor)
            check(parts[i].key, section.values[i], PartKind::Resistor);
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].type == PartType::Capacitor) {
            check(modelOf(section).sharedCapacitor ? "c" : parts[i].key, section.values[i], PartKind::Capacitor);
            if (modelOf(section).sharedCapacitor)
                break;
        }
    return warnings;
}

std::vector<PartWarning> partWarnings(const std::vector<Section> &stages)
{
    std::vector<PartWarning> warnings;
    for (std::size_t i = 0; i < stages.size(); ++i)
        for (const PartWarning &w : partWarnings(stages[i], static_cast<int>(i) + 1))
            warnings.push_back(w);
    return warnings;
}

PartWarningTexts partWarningTexts(const PartWarning &w)
{
    const bool capacitor = w.kind == PartKind::Capacitor;
    const char *unit = capacitor ? "F" : "ohm";
    const double low = capacitor ? kMinCapacitor : kMinResistor, high = capacitor ? kMaxCapacitor : kMaxResistor;
    const std::string lowText = siText(low, unit), highText = siText(high, unit);
    // Four digits unless they read as the end it lies beyond; a double needs 17 at most.
    constexpr int kLeastDigits = 4, kMostDigits = 17;
    std::string value = siText(w.value, unit, kLeastDigits);
    for (int digits = kLeastDigits + 1; digits <= kMostDigits && value == siText(w.tooLarge ? high : low, unit);
         ++digits)
        value = siText(w.value, unit, digits);
    std::string part(w.part);
    for (char &c : part)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return {capacitor, part, value, lowText, highText};
}

std::string partWarningReason(const PartWarning &w)
{
    const bool capacitor = w.kind == PartKind::Capacitor;
    const double limit =
        capacitor ? (w.tooLarge ? kMaxCapacitor : kMinCapacitor) : (w.tooLarge ? kMaxResistor : kMinResistor);
    const std::string prefixed = siText(limit, capacitor ? "F" : "ohm");
    constexpr std::string_view kMicro = "µ";
    std::string text;
    for (std::size_t i = 0; i < prefixed.size();)
        if (prefixed.compare(i, kMicro.size(), kMicro) == 0)
            text += 'u', i += kMicro.size();
        else
            text += prefixed[i++];
    return std::string("no ") + (capacitor ? "capacitor" : "resistor") + (w.tooLarge ? " above " : " below ") + text
           + " is sold";
}

int unbuyableCount(const Section &section)
{
    return static_cast<int>(partWarnings(section).size());
}

}  // namespace zentavo::circuit
