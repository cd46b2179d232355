// Worst case over the corners and a Monte Carlo spread of f0, Q and G.
#include "circuit/tolerance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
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

// Each sample's five draws in [-1, 1), part by part. The seed is fixed, so
// they are the same for every call: drawn once, they cost nothing afterwards.
using Draws = std::array<double, 5>;

const std::vector<Draws> &SampleDraws() {
    static const std::vector<Draws> draws = [] {
        std::mt19937_64 generator(kSeed);
        std::vector<Draws> samples(kSamples);
        for (Draws &sample : samples)
            for (double &draw : sample) draw = 2 * UnitUniform(generator) - 1;
        return samples;
    }();
    return draws;
}

// Collects the few smallest and largest of a stream of values, which is all
// the 0.5th and 99.5th percentiles need; far cheaper than keeping and
// partitioning all of them.
class Tails {
public:
    explicit Tails(std::size_t total)
        : total_(total), keep_(static_cast<std::size_t>(std::ceil(kLowPercentile * static_cast<double>(total))) + 2) {
        lowest_.reserve(keep_);
        highest_.reserve(keep_);
    }

    void add(double value) {
        Offer(lowest_, value, std::less<>{});
        Offer(highest_, value, std::greater<>{});
    }

    // Linear interpolation between the order statistics around the rank.
    Range percentiles() {
        std::ranges::sort(lowest_);
        std::ranges::sort(highest_);
        return {Percentile(kLowPercentile), Percentile(kHighPercentile)};
    }

private:
    // Keeps the `keep_` values that come first in `before` order, as a heap
    // whose top is the last of them.
    template <class Before>
    void Offer(std::vector<double> &kept, double value, Before before) {
        if (kept.size() < keep_) {
            kept.push_back(value);
            std::ranges::push_heap(kept, before);
        } else if (before(value, kept.front())) {
            std::ranges::pop_heap(kept, before);
            kept.back() = value;
            std::ranges::push_heap(kept, before);
        }
    }

    // The order statistic `rank` (0-based, ascending) from whichever tail holds it.
    double OrderStatistic(std::size_t rank) const {
        return rank < keep_ ? lowest_[rank] : highest_[rank - (total_ - keep_)];
    }

    double Percentile(double fraction) const {
        const double rank = fraction * static_cast<double>(total_ - 1);
        const auto below = static_cast<std::size_t>(rank);
        const double low = OrderStatistic(below);
        if (below + 1 == total_) return low;
        return low + (rank - static_cast<double>(below)) * (OrderStatistic(below + 1) - low);
    }

    std::size_t total_, keep_;
    std::vector<double> lowest_, highest_;
};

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
        for (unsigned part = 0; part < 5; ++part)
            factor[part] = 1 + ((corner >> part) & 1 ? spread[part] : -spread[part]);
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
    Tails f0(kSamples), q(kSamples), g(kSamples);
    for (const Draws &draws : SampleDraws()) {
        std::array<double, 5> factor;
        for (std::size_t part = 0; part < 5; ++part) factor[part] = 1 + spread[part] * draws[part];
        const Deviation d = DeviationPercent(IdealFigures(Scaled(parts, factor)), nominal);
        f0.add(d.f0);
        q.add(d.q);
        g.add(d.g);
    }
    return {f0.percentiles(), q.percentiles(), g.percentiles()};
}

} // namespace zentavo::circuit
