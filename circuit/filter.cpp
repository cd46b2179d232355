// A section's figures from its kind, and what a design asks for.
#include "circuit/filter.h"

#include "circuit/section_kind.h"

#include <cmath>

namespace zentavo::circuit {

Figures idealFigures(const Section &section)
{
    return modelOf(section).idealFigures(section);
}

Figures designTargets(double fl, double fh, double gain, double q)
{
    const double b = std::abs(fh - fl);
    return {std::abs(q) * b, b, std::abs(gain), std::abs(q)};
}

}  // namespace zentavo::circuit
