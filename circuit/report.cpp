// One call for everything the window and the command line show.
#include "circuit/report.h"

namespace zentavo::circuit {

Report checkBuilt(const Parts &parts, const Tolerance &tolerance, const OpAmp &opamp)
{
    return {parts,     idealFigures(parts),           std::nullopt,
            tolerance, worstCase(parts, tolerance),   spread(parts, tolerance),
            opamp,     realisedFigures(parts, opamp), gbwNeeded(parts, opamp.a0)};
}

Report designWithStandardParts(Series series, double fl, double fh, double gain, double c, double q,
                               const Tolerance &tolerance, const OpAmp &opamp)
{
    const StandardChoice choice =
        chooseStandardParts(series, *idealDesign(fl, fh, gain, c, q), designTargets(fl, fh, gain, q));
    Report report = checkBuilt(choice.chosen, tolerance, opamp);
    report.choice = choice;
    return report;
}

}  // namespace zentavo::circuit
