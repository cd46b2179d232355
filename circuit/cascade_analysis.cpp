// The log-frequency grid the cascade searches start from.
#include "circuit/cascade_analysis.h"

#include <numbers>

namespace zentavo::circuit::detail {

Layout layoutOf(std::span<const Figures> stages)
{
    double low = INFINITY, high = 0;
    for (const Figures &f : stages)
        low = std::min(low, f.f0), high = std::max(high, f.f0);
    // Apart, so that neither far end of the double range overflows the product.
    Layout layout{std::sqrt(low) * std::sqrt(high), {}};
    for (const Figures &f : stages)
        layout.resonances.push_back({std::log(f.f0 / layout.fm), std::asinh(1 / (2 * f.q))});
    return layout;
}

Grid makeGrid(std::span<const Resonance> resonances)
{
    constexpr double kDivisions = 16;
    constexpr std::size_t kMaxPoints = 20000;
    double from = INFINITY, to = -INFINITY, narrowest = INFINITY;
    for (const Resonance &r : resonances) {
        from = std::min(from, r.x - 3 * r.halfWidth);
        to = std::max(to, r.x + 3 * r.halfWidth);
        narrowest = std::min(narrowest, r.halfWidth);
    }
    from = std::max(from, -kLargestX);
    to = std::min(to, kLargestX);
    if (!(from < to) || !(narrowest > 0))
        from = -1, to = 1, narrowest = 1;
    // A step never below this keeps the point count bounded for any Q.
    const double floorStep = std::max((to - from) / kMaxPoints, 1e-9);
    auto step = [&](double at) {
        double nearest = INFINITY;
        for (const Resonance &r : resonances)
            nearest = std::min(nearest, std::max(r.halfWidth, std::abs(at - r.x)));
        return std::max(std::isfinite(nearest) ? nearest / kDivisions : narrowest / kDivisions, floorStep);
    };
    Grid grid;
    for (double at = from; grid.x.size() < kMaxPoints; at += step(at)) {
        grid.x.push_back(std::min(at, to));
        if (at >= to)
            break;
    }
    if (grid.x.size() < 3)
        grid.x = {from, (from + to) / 2, to};
    for (double at : grid.x)
        grid.u2.push_back(std::exp(2 * at));
    return grid;
}

}  // namespace zentavo::circuit::detail
