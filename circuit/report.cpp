// One call for everything the window and the command line show.
#include "circuit/report.h"

#include <stdexcept>

namespace zentavo::circuit {

Report checkBuilt(const Section &parts, const Tolerance &tolerance, const OpAmp &opamp)
{
    const std::optional<double> gbw = gbwNeeded(parts, opamp.a0);
    return {parts,
            idealFigures(parts),
            std::nullopt,
            tolerance,
            worstCase(parts, tolerance),
            spread(parts, tolerance),
            opamp,
            realisedFigures(parts, opamp),
            gbw,
            gbw ? std::nullopt : std::optional(a0Needed(parts)),
            false};
}

Report designWithStandardParts(Series series, const Section &ideal, const Figures &target, const Tolerance &tolerance,
                               const OpAmp &opamp)
{
    const StandardChoice choice = chooseStandardParts(series, ideal, target);
    Report report = checkBuilt(choice.chosen, tolerance, opamp);
    report.choice = choice;
    return report;
}

Report designForOpAmp(Series series, const Section &compensated, const Figures &target, const Tolerance &tolerance,
                      const OpAmp &opamp)
{
    const StandardChoice choice = chooseStandardParts(series, compensated, target, opamp);
    Report report = checkBuilt(choice.chosen, tolerance, opamp);
    report.choice = choice;
    report.compensated = true;
    return report;
}

Report designWithStandardParts(Series series, double fl, double fh, double gain, double c, double q,
                               const Tolerance &tolerance, const OpAmp &opamp)
{
    const std::optional<Section> ideal = idealDesign(fl, fh, gain, c, q);
    if (!ideal)
        throw std::domain_error("no MFB design has these figures");
    return designWithStandardParts(series, *ideal, designTargets(fl, fh, gain, q), tolerance, opamp);
}

}  // namespace zentavo::circuit
