// Closed forms of the MFB band-pass with an ideal op-amp.
#include "circuit/filter.h"

#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

// x87 extended: a product of five doubles always lies within its range, so
// no figure over- or underflows on the way, only when stored.
using Wide = long double;
constexpr Wide kTwoPi = 2 * std::numbers::pi_v<Wide>;

}  // namespace

Figures idealFigures(const Parts &p)
{
    const Wide r1 = p.r1, r2 = p.r2, r3 = p.r3, c1 = p.c1, c2 = p.c2;
    const Wide f0 = std::sqrt((r1 + r2) / (r1 * r2 * r3 * c1 * c2)) / kTwoPi;
    const Wide b = (c1 + c2) / (kTwoPi * r3 * c1 * c2);
    const Wide g = r3 * c2 / (r1 * (c1 + c2));
    return {static_cast<double>(f0), static_cast<double>(b), static_cast<double>(g), static_cast<double>(f0 / b)};
}

Parts equalCapacitors(double r1, double r2, double r3, double c)
{
    return {r1, r2, r3, c, c};
}

// The Components page's own test, 2 Q Q - |G| > 0 rounded in extended
// precision step by step, so that a design exists here exactly when the page
// shows one. Q enters only as Q Q, so its sign does not matter.
std::optional<Parts> idealDesign(double fl, double fh, double gain, double c, double q)
{
    const Wide b = std::abs(static_cast<Wide>(fh) - fl);
    const Wide g = std::abs(static_cast<Wide>(gain));
    Wide twoQSquared = 2 * static_cast<Wide>(q);
    twoQSquared *= q;
    const Wide margin = twoQSquared - g;
    if (!(b > 0) || !(g > 0) || !(c > 0) || !(margin > 0))
        return std::nullopt;
    const Wide r3 = 1 / (std::numbers::pi_v<Wide> * b * c);
    const Wide r1 = r3 / (2 * g);
    const Wide r2 = g * r1 / margin;
    return equalCapacitors(static_cast<double>(r1), static_cast<double>(r2), static_cast<double>(r3), c);
}

Figures designTargets(double fl, double fh, double gain, double q)
{
    const double b = std::abs(fh - fl);
    return {std::abs(q) * b, b, std::abs(gain), std::abs(q)};
}

}  // namespace zentavo::circuit
