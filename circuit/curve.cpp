// Sampled curves are read on the log-frequency axis they are drawn on.
#include "circuit/curve.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zentavo::circuit {

namespace {

double interpolate(const ResponsePoint &a, const ResponsePoint &b, double level)
{
    const double t = (level - a.gainDb) / (b.gainDb - a.gainDb);
    return std::exp(std::log(a.frequency) + t * (std::log(b.frequency) - std::log(a.frequency)));
}

}  // namespace

std::optional<Band> crossings(const std::vector<ResponsePoint> &curve, double level)
{
    const auto peak = std::ranges::max_element(curve, {}, &ResponsePoint::gainDb);
    if (peak == curve.end() || peak->gainDb < level)
        return std::nullopt;
    const auto below = [level](const ResponsePoint &p) { return p.gainDb < level; };
    const auto left = std::find_if(std::make_reverse_iterator(peak), curve.rend(), below);
    const auto right = std::find_if(peak, curve.end(), below);
    if (left == curve.rend() || right == curve.end())
        return std::nullopt;
    return Band{interpolate(*left, *left.base(), level), interpolate(*std::prev(right), *right, level)};
}

std::optional<Band> halfPowerBand(const std::vector<ResponsePoint> &curve)
{
    const auto peak = std::ranges::max_element(curve, {}, &ResponsePoint::gainDb);
    if (peak == curve.end())
        return std::nullopt;
    return crossings(curve, peak->gainDb - 10 * std::log10(2.0));
}

std::optional<double> gainAt(const std::vector<ResponsePoint> &curve, double frequency)
{
    const auto after = std::ranges::lower_bound(curve, frequency, {}, &ResponsePoint::frequency);
    if (after == curve.end() || (after == curve.begin() && after->frequency != frequency))
        return std::nullopt;
    if (after->frequency == frequency)
        return after->gainDb;
    const ResponsePoint &a = *std::prev(after), &b = *after;
    const double t = (std::log(frequency) - std::log(a.frequency)) / (std::log(b.frequency) - std::log(a.frequency));
    return a.gainDb + t * (b.gainDb - a.gainDb);
}

bool allFinite(const std::vector<ResponsePoint> &curve)
{
    return std::ranges::all_of(curve, [](const ResponsePoint &p) {
        return std::isfinite(p.frequency) && std::isfinite(p.gainDb) && std::isfinite(p.phaseDeg);
    });
}

}  // namespace zentavo::circuit
