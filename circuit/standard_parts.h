// The best combination of standard resistor values for a design.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/series.h"

#include <functional>
#include <vector>

namespace zentavo::circuit {

struct StandardChoice {
    Section ideal, chosen;
    Figures target, realised;
    Figures errorPercent;  // realised against target, signed percent
};

// Over every combination of the candidates of the resistors (capacitors as
// given; the first resistor varies slowest): the smallest largest relative
// error of f0, Q and G, ties to the smaller sum of squares.
StandardChoice chooseStandardParts(Series series, const Section &ideal, const Figures &target);

// The same with each combination's figures taken with this op-amp
// (realisedFigures): for parts compensated for it.
StandardChoice chooseStandardParts(Series series, const Section &ideal, const Figures &target, const OpAmp &opamp);

// Every combination of the candidates of the section's resistors in that
// order, each with its capacitors as given.
void forEachCombination(Series series, const Section &ideal, const std::function<void(const Section &)> &visit);

}  // namespace zentavo::circuit
