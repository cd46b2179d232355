// Which parts lie outside the ranges one can buy.
#include "circuit/part_limits.h"

#include <array>

namespace zentavo::circuit {
namespace {

struct Checked {
    std::string_view name;
    double Parts::*value;
    PartKind kind;
};

constexpr std::array<Checked, 4> kChecked{{
    {"r1", &Parts::r1, PartKind::Resistor},
    {"r2", &Parts::r2, PartKind::Resistor},
    {"r3", &Parts::r3, PartKind::Resistor},
    {"c", &Parts::c1, PartKind::Capacitor},
}};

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

std::vector<PartWarning> partWarnings(const Parts &parts, int stage)
{
    std::vector<PartWarning> warnings;
    for (const Checked &c : kChecked) {
        const double value = parts.*c.value;
        if (!buyable(value, c.kind))
            warnings.push_back({stage, c.name, value, c.kind, tooLarge(value, c.kind)});
    }
    return warnings;
}

std::vector<PartWarning> partWarnings(const std::vector<Parts> &stages)
{
    std::vector<PartWarning> warnings;
    for (std::size_t i = 0; i < stages.size(); ++i)
        for (const PartWarning &w : partWarnings(stages[i], static_cast<int>(i) + 1))
            warnings.push_back(w);
    return warnings;
}

int unbuyableCount(const Parts &parts)
{
    return static_cast<int>(partWarnings(parts).size());
}

}  // namespace zentavo::circuit
