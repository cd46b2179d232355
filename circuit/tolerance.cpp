// Worst case over the corners and a Monte Carlo spread of f0, Q and G.
#include "circuit/tolerance.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace zentavo::circuit {
namespace {

constexpr int kSamples = 10000;
constexpr std::uint64_t kSeed = 0x5A454E5441564FULL;
constexpr double kLowPercentile = 0.005, kHighPercentile = 0.995;

// The part values scaled by one factor each (r1, r2, r3, c1, c2).
Parts Scaled(const Parts &p, const std::array<double, 5> &factor) {
    return {p.r1 * factor[0], p.r2 * factor[1], p.r3 * factor[2], p.c1 * factor[3], p.c2 * factor[4]};
}

std::array<double, 5> Tolerances(const Tolerance &t) {
    const double r = t.resistorPercent / 100, c = t.capacitorPercent / 100;
    return {r, r, r, c, c};
}

struct Deviation {
    double f0, q, g;
};

Deviation DeviationPercent(const Figures &figures, const Figures &nominal) {
    return {100 * (figures.f0 / nominal.f0 - 1), 100 * (figures.q / nominal.q - 1),
            100 * (figures.g / nominal.g - 1)};
}

// Uniform in [0, 1) from the top 53 bits: the same on every standard library,
// unlike std::uniform_real_distribution.
double UnitUniform(std::mt19937_64 &generator) { return static_cast<double>(generator() >> 11) * 0x1.0p-53; }

// The percentile of `values` by linear interpolation between order statistics.
double Percentile(std::vector<double> &values, double fraction) {
    const double rank = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(below), values.end());
    const double low = values[below];
    if (below + 1 == values.size()) return low;
    const double high = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(below) + 1, values.end());
    return low + (rank - static_cast<double>(below)) * (high - low);
}

Range PercentileRange(std::vector<double> &values) {
    return {Percentile(values, kLowPercentile), Percentile(values, kHighPercentile)};
}

} // namespace

Deviations WorstCase(const Parts &parts, const Tolerance &tolerance) {
    const Figures nominal = IdealFigures(parts);
    const std::array<double, 5> spread = Tolerances(tolerance);
    Deviations extremes{{INFINITY, -INFINITY}, {INFINITY, -INFINITY}, {INFINITY, -INFINITY}};
    auto widen = [](Range &range, double value) {
        range.low = std::min(range.low, value);
        range.high = std::max(range.high, value);
    };
    for (unsigned corner = 0; corner < 32; ++corner) {
        std::array<double, 5> factor;
        for (unsigned part = 0; part < 5; ++part) factor[part] = 1 + ((corner >> part) & 1 ? spread[part] : -spread[part]);
        const Deviation d = DeviationPercent(IdealFigures(Scaled(parts, factor)), nominal);
        widen(extremes.f0, d.f0);
        widen(extremes.q, d.q);
        widen(extremes.g, d.g);
    }
    return extremes;
}

Deviations Spread(const Parts &parts, const Tolerance &tolerance) {
    const Figures nominal = IdealFigures(parts);
    const std::array<double, 5> spread = Tolerances(tolerance);
    std::mt19937_64 generator(kSeed);
    std::vector<double> f0(kSamples), q(kSamples), g(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        std::array<double, 5> factor;
        for (std::size_t part = 0; part < 5; ++part) factor[part] = 1 + spread[part] * (2 * UnitUniform(generator) - 1);
        const Deviation d = DeviationPercent(IdealFigures(Scaled(parts, factor)), nominal);
        f0[i] = d.f0;
        q[i] = d.q;
        g[i] = d.g;
    }
    return {PercentileRange(f0), PercentileRange(q), PercentileRange(g)};
}

} // namespace zentavo::circuit
