// The op-amps' supply: its rails and the reference the non-inverting inputs
// sit at, and what a part's output swing and input range leave of it.
#pragma once

#include "circuit/headroom.h"
#include "circuit/opamp.h"

#include <optional>
#include <span>
#include <vector>

namespace zentavo::circuit {

// A dual supply has vref = 0 between its rails; a single one's vMinus is 0
// and vref lies between the rails (half the supply unless chosen). Vref is
// the circuit's AC ground: the design equations do not see it.
struct Supply {
    double vPlus, vMinus, vref;
    double total() const { return vPlus - vMinus; }
};

// ±v.
Supply dualSupply(double v);
// 0 and v, vref as given or v / 2.
Supply singleSupply(double v, std::optional<double> vref = {});

// Volts, absolute; an end not known is empty.
struct VoltageSpan {
    std::optional<double> low, high;
};

// What the supply leaves an op-amp with these limits.
struct SupplyLimits {
    // Where the output reaches, at the op-amp's swing load; the rail for a
    // side the op-amp does not state (swingKnown: both sides stated).
    double outputLow, outputHigh;
    bool swingKnown;
    // The largest sine amplitude around vref before the output clips: zero
    // or less when vref lies outside what the output reaches.
    double outputPeak;
    // The common-mode input range, and whether vref lies inside it: false
    // beyond an end that is known, true only with both ends known, else empty.
    VoltageSpan input;
    std::optional<bool> inputOk;
    // The op-amp's supply range (total volts), and whether the supply lies
    // in it, as for the input.
    VoltageSpan supplyRange;
    std::optional<bool> supplyOk;
};

SupplyLimits supplyLimits(const OpAmp &opamp, const Supply &supply);

// 20 log10(outputPeak / the node's peak voltage): negative where that node
// clips first; empty when the output has no room at all.
std::optional<double> swingHeadroomDb(const StageHeadroom &node, const SupplyLimits &limits);

// Each stage's, in the stages' order.
std::vector<std::optional<double>> swingHeadroomDb(std::span<const StageHeadroom> nodes, const SupplyLimits &limits);

}  // namespace zentavo::circuit
