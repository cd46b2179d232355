// Closed forms of the MFB band-pass with an ideal op-amp.
#include "circuit/filter.h"

#include <cmath>
#include <numbers>

namespace zentavo::circuit {

Figures idealFigures(const Parts &p)
{
    const double twoPi = 2 * std::numbers::pi;
    const double f0 = std::sqrt((p.r1 + p.r2) / (p.r1 * p.r2 * p.r3 * p.c1 * p.c2)) / twoPi;
    const double b = (p.c1 + p.c2) / (twoPi * p.r3 * p.c1 * p.c2);
    const double g = p.r3 * p.c2 / (p.r1 * (p.c1 + p.c2));
    return {f0, b, g, f0 / b};
}

Parts equalCapacitors(double r1, double r2, double r3, double c)
{
    return {r1, r2, r3, c, c};
}

// Q enters the design only as Q Q, so its sign does not matter.
std::optional<Parts> idealDesign(double fl, double fh, double gain, double c, double q)
{
    const double b = std::abs(fh - fl);
    const double g = std::abs(gain);
    if (!(b > 0) || !(g > 0) || !(c > 0) || !(2 * q * q > g))
        return std::nullopt;
    const double r3 = 1 / (std::numbers::pi * b * c);
    const double r1 = r3 / (2 * g);
    const double r2 = g * r1 / (2 * q * q - g);
    return equalCapacitors(r1, r2, r3, c);
}

Figures designTargets(double fl, double fh, double gain, double q)
{
    const double b = std::abs(fh - fl);
    return {std::abs(q) * b, b, std::abs(gain), std::abs(q)};
}

}  // namespace zentavo::circuit
