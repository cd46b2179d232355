// One call for everything the window and the command line show.
#include "circuit/report.h"

namespace zentavo::circuit {

Report CheckBuilt(const Parts &parts, const Tolerance &tolerance, const OpAmp &opamp) {
    return {parts,
            IdealFigures(parts),
            std::nullopt,
            tolerance,
            WorstCase(parts, tolerance),
            Spread(parts, tolerance),
            opamp,
            RealisedFigures(parts, opamp),
            GbwNeeded(parts, opamp.a0)};
}

Report DesignWithStandardParts(Series series, double fl, double fh, double gain, double c, double q,
                               const Tolerance &tolerance, const OpAmp &opamp) {
    const StandardChoice choice =
        ChooseStandardParts(series, *IdealDesign(fl, fh, gain, c, q), DesignTargets(fl, fh, gain, q));
    Report report = CheckBuilt(choice.chosen, tolerance, opamp);
    report.choice = choice;
    return report;
}

} // namespace zentavo::circuit
