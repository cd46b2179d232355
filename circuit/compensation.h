// Parts designed for the op-amp: each band-pass stage's three resistors (C
// fixed) solved so that the stage with a single-pole op-amp has its target
// f0, Q and peak gain.
#pragma once

#include "circuit/cascade.h"
#include "circuit/filter.h"
#include "circuit/opamp.h"

#include <optional>
#include <string_view>

namespace zentavo::circuit {

// Parts of the kind whose realisedFigures with `opamp` are `target`'s f0, Q
// and g to 1e-9; nullopt when no positive parts reach them with this
// op-amp, or when the kind has not three resistors for the three figures.
std::optional<Section> compensateStage(const Figures &target, double c, const OpAmp &opamp,
                                       SectionKind kind = kStaggeredKind);

// The smallest GBW (within 1 %) for which compensateStage finds parts with
// this a0; nullopt when none does.
std::optional<double> compensationGbwNeeded(const Figures &target, double c, double a0,
                                            SectionKind kind = kStaggeredKind);

// Why a topology's parts are not compensated for the op-amp: an hp-lp's
// high-pass sections have two resistors for three figures (their gain is
// C1 / C2), and its corners are solved on the whole, not per section.
inline constexpr std::string_view kHpLpNotCompensated =
    "compensation is not offered for hp-lp: its high-pass sections have two resistors for three figures, "
    "and its corners are solved on the whole response, not per section";

struct CascadeCompensation {
    CascadeDesign design;             // the parts compensated and design.opamp set, when every stage has them
    int failingStage = -1;            // the first stage without parts, else -1
    std::optional<double> gbwNeeded;  // with a failing stage: the smallest GBW for which every stage has parts
    std::optional<std::string_view> notOffered;  // why the topology has none (failingStage 0)

    bool exists() const { return failingStage < 0; }
};

// A design that exists, each stage compensated for the same op-amp; for
// hp-lp none, notOffered says why.
CascadeCompensation compensateCascade(const CascadeDesign &design, const OpAmp &opamp);

}  // namespace zentavo::circuit
