// Standard resistors for a design: every combination of the candidates.
#include "circuit/standard_parts.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace zentavo::circuit {
namespace {

Figures errorPercent(const Figures &realised, const Figures &target)
{
    auto percent = [](double value, double wanted) { return 100 * (value / wanted - 1); };
    return {percent(realised.f0, target.f0), percent(realised.b, target.b), percent(realised.g, target.g),
            percent(realised.q, target.q)};
}

// Ordered by the largest error of f0, Q and G, then their sum of squares.
std::pair<double, double> badness(const Figures &error)
{
    const double worst = std::max({std::abs(error.f0), std::abs(error.q), std::abs(error.g)});
    return {worst, error.f0 * error.f0 + error.q * error.q + error.g * error.g};
}

template <class FiguresOf>
StandardChoice bestOf(Series series, const Parts &ideal, const Figures &target, const FiguresOf &figuresOf)
{
    // Where a value has no candidates (beyond the range) the ideal parts stand.
    const Figures idealRealised = figuresOf(ideal);
    StandardChoice best{ideal, ideal, target, idealRealised, errorPercent(idealRealised, target)};
    std::pair<double, double> bestBadness{INFINITY, INFINITY};
    for (double r1 : candidates(series, ideal.r1))
        for (double r2 : candidates(series, ideal.r2))
            for (double r3 : candidates(series, ideal.r3)) {
                const Parts parts{r1, r2, r3, ideal.c1, ideal.c2};
                const Figures realised = figuresOf(parts);
                const Figures error = errorPercent(realised, target);
                const auto score = badness(error);
                if (score < bestBadness) {
                    bestBadness = score;
                    best.chosen = parts;
                    best.realised = realised;
                    best.errorPercent = error;
                }
            }
    return best;
}

}  // namespace

StandardChoice chooseStandardParts(Series series, const Parts &ideal, const Figures &target)
{
    return bestOf(series, ideal, target, idealFigures);
}

StandardChoice chooseStandardParts(Series series, const Parts &ideal, const Figures &target, const OpAmp &opamp)
{
    return bestOf(series, ideal, target, [&opamp](const Parts &parts) { return realisedFigures(parts, opamp); });
}

}  // namespace zentavo::circuit
