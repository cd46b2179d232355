// Everything shown about a built filter, in one call.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/series.h"
#include "circuit/standard_parts.h"
#include "circuit/tolerance.h"

#include <optional>

namespace zentavo::circuit {

struct Report {
    Section parts;
    Figures realised;                      // ideal op-amp, the parts as built
    std::optional<StandardChoice> choice;  // only when standard parts were picked
    Tolerance tolerance;
    Deviations worstCase, spread;
    OpAmp opamp;
    Figures withOpAmp;
    std::optional<double> gbwNeeded;
    std::optional<double> a0Needed;  // only when no GBW is enough: the open-loop gain that would be
    bool compensated;                // the choice's ideal parts were designed for this op-amp
};

Report checkBuilt(const Section &parts, const Tolerance &tolerance, const OpAmp &opamp);

// Standard parts for an ideal design (as idealDesign gives it) and its targets.
Report designWithStandardParts(Series series, const Section &ideal, const Figures &target, const Tolerance &tolerance,
                               const OpAmp &opamp);

// Standard parts for ideal parts compensated for `opamp` (compensateStage):
// chosen, and their errors taken, with the op-amp.
Report designForOpAmp(Series series, const Section &compensated, const Figures &target, const Tolerance &tolerance,
                      const OpAmp &opamp);

// The same from the Components page's inputs; throws std::domain_error when
// idealDesign(fl, fh, gain, c, q) does not exist.
Report designWithStandardParts(Series series, double fl, double fh, double gain, double c, double q,
                               const Tolerance &tolerance, const OpAmp &opamp);

}  // namespace zentavo::circuit
