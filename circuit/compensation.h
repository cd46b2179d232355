// Parts designed for the op-amp: each band-pass stage's three resistors (C
// fixed) solved so that the stage with a single-pole op-amp has its target
// f0, Q and peak gain.
#pragma once

#include "circuit/cascade.h"
#include "circuit/filter.h"
#include "circuit/opamp.h"

#include <optional>

namespace zentavo::circuit {

// Parts whose realisedFigures with `opamp` are `target`'s f0, Q and g to
// 1e-9; nullopt when no positive parts reach them with this op-amp.
std::optional<Section> compensateStage(const Figures &target, double c, const OpAmp &opamp);

// The smallest GBW (within 1 %) for which compensateStage finds parts with
// this a0; nullopt when none does.
std::optional<double> compensationGbwNeeded(const Figures &target, double c, double a0);

struct CascadeCompensation {
    CascadeDesign design;             // the parts compensated and design.opamp set, when every stage has them
    int failingStage = -1;            // the first stage without parts, else -1
    std::optional<double> gbwNeeded;  // with a failing stage: the smallest GBW for which every stage has parts

    bool exists() const { return failingStage < 0; }
};

// A design that exists, each stage compensated for the same op-amp.
CascadeCompensation compensateCascade(const CascadeDesign &design, const OpAmp &opamp);

}  // namespace zentavo::circuit
