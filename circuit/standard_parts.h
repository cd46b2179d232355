// The best combination of standard resistor values for a design.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/series.h"

namespace zentavo::circuit {

struct StandardChoice {
    Parts ideal, chosen;
    Figures target, realised;
    Figures errorPercent;  // realised against target, signed percent
};

// Over every combination of the candidates of R1, R2 and R3 (capacitors as
// given): the smallest largest relative error of f0, Q and G, ties to the
// smaller sum of squares.
StandardChoice chooseStandardParts(Series series, const Parts &ideal, const Figures &target);

// The same with each combination's figures taken with this op-amp
// (realisedFigures): for parts compensated for it.
StandardChoice chooseStandardParts(Series series, const Parts &ideal, const Figures &target, const OpAmp &opamp);

}  // namespace zentavo::circuit
