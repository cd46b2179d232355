// Which parts lie outside the ranges one can buy.
#include "circuit/part_limits.h"

#include "circuit/section_kind.h"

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

int unbuyableCount(const Section &section)
{
    return static_cast<int>(partWarnings(section).size());
}

}  // namespace zentavo::circuit
