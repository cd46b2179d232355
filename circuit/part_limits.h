// The values a shop sells: resistors from 10 ohm to 10 Mohm, capacitors from
// 100 pF to 10 uF. A design outside them is still shown, with a warning.
#pragma once

#include "circuit/filter.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentavo::circuit {

inline constexpr double kMinResistor = 10, kMaxResistor = 10e6;
inline constexpr double kMinCapacitor = 100e-12, kMaxCapacitor = 10e-6;

enum class PartKind { Resistor, Capacitor };

struct PartWarning {
    int stage;              // 1-based; 0 for a single filter
    std::string_view part;  // the part's key ("r1"), "c" for the capacitors
    double value;           // ohm or farad
    PartKind kind;
    bool tooLarge;  // else too small
};

// The resistors in the kind's order, then the capacitors: as one part C
// where the kind's design makes them equal (the first stands for all),
// else each by its key; none when every part can be bought. NaN is flagged
// too, as too small.
std::vector<PartWarning> partWarnings(const Section &section, int stage = 0);

std::vector<PartWarning> partWarnings(const std::vector<Section> &stages);

// A warning's words as one sentence takes them: the part's name ("R1"),
// its value with the digits it takes to read outside the range ("10.00001
// Mohm", never "10 Mohm"), and the range's ends.
struct PartWarningTexts {
    bool capacitor;
    std::string part, value, low, high;
};

PartWarningTexts partWarningTexts(const PartWarning &warning);

// Why, in plain ASCII for JSON: "no resistor above 10 Mohm is sold".
std::string partWarningReason(const PartWarning &warning);

// How many of the parts partWarnings would flag.
int unbuyableCount(const Section &section);

}  // namespace zentavo::circuit
