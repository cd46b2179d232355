// Worst case over the corners and a Monte Carlo spread of f0, Q and G.
#include "circuit/tolerance.h"

#include "circuit/section_kind.h"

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

// Each part's relative tolerance, by its type.
PartFactors tolerances(const Section &section, const Tolerance &t)
{
    const double r = t.resistorPercent / 100, c = t.capacitorPercent / 100;
    PartFactors spread{};
    const std::span<const PartInfo> parts = modelOf(section).parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        spread[i] = parts[i].type == PartType::Resistor ? r : c;
    return spread;
}

struct Deviation {
    double f0, q, g;
};

// Percent, for the parts' factors.
Deviation percent(const Section &section, const PartFactors &factors)
{
    const FigureRatios ratio = modelOf(section).ratios(section, factors);
    return {100 * (ratio.f0 - 1), 100 * (ratio.q - 1), 100 * (ratio.g - 1)};
}

// Uniform in [0, 1) from the top 53 bits: the same on every standard library,
// unlike std::uniform_real_distribution.
double unitUniform(std::mt19937_64 &generator)
{
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

// Each sample's draws in [-1, 1), part by part. The seed is fixed, so
// they are the same for every call: drawn once, they cost nothing afterwards.
using Draws = std::array<double, kMaxSectionParts>;

const std::vector<Draws> &sampleDraws()
{
    static const std::vector<Draws> draws = [] {
        std::mt19937_64 generator(kSeed);
        std::vector<Draws> samples(kSamples);
        for (Draws &sample : samples)
            for (double &draw : sample)
                draw = 2 * unitUniform(generator) - 1;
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
        : m_total(total)
        , m_keep(static_cast<std::size_t>(std::ceil(kLowPercentile * static_cast<double>(total))) + 2)
    {
        m_lowest.reserve(m_keep);
        m_highest.reserve(m_keep);
    }

    void add(double value)
    {
        offer(m_lowest, value, std::less<>{});
        offer(m_highest, value, std::greater<>{});
    }

    // Linear interpolation between the order statistics around the rank.
    Range percentiles()
    {
        std::ranges::sort(m_lowest);
        std::ranges::sort(m_highest);
        return {percentile(kLowPercentile), percentile(kHighPercentile)};
    }

private:
    // Keeps the `m_keep` values that come first in `before` order, as a heap
    // whose top is the last of them.
    template <class Before>
    void offer(std::vector<double> &kept, double value, Before before)
    {
        if (kept.size() < m_keep) {
            kept.push_back(value);
            std::ranges::push_heap(kept, before);
        } else if (before(value, kept.front())) {
            std::ranges::pop_heap(kept, before);
            kept.back() = value;
            std::ranges::push_heap(kept, before);
        }
    }

    // The order statistic `rank` (0-based, ascending) from whichever tail holds it.
    double orderStatistic(std::size_t rank) const
    {
        return rank < m_keep ? m_lowest[rank] : m_highest[rank - (m_total - m_keep)];
    }

    double percentile(double fraction) const
    {
        const double rank = fraction * static_cast<double>(m_total - 1);
        const auto below = static_cast<std::size_t>(rank);
        const double low = orderStatistic(below);
        if (below + 1 == m_total)
            return low;
        return low + (rank - static_cast<double>(below)) * (orderStatistic(below + 1) - low);
    }

    std::size_t m_total, m_keep;
    std::vector<double> m_lowest, m_highest;
};

}  // namespace

Deviations worstCase(const Section &section, const Tolerance &tolerance)
{
    const PartFactors spread = tolerances(section, tolerance);
    const std::size_t count = section.size();
    Deviations extremes{{INFINITY, -INFINITY}, {INFINITY, -INFINITY}, {INFINITY, -INFINITY}};
    auto widen = [](Range &range, double value) {
        range.low = std::min(range.low, value);
        range.high = std::max(range.high, value);
    };
    for (unsigned corner = 0; corner < 1u << count; ++corner) {
        PartFactors factor{};
        for (std::size_t part = 0; part < count; ++part)
            factor[part] = 1 + ((corner >> part) & 1 ? spread[part] : -spread[part]);
        const Deviation d = percent(section, factor);
        widen(extremes.f0, d.f0);
        widen(extremes.q, d.q);
        widen(extremes.g, d.g);
    }
    return extremes;
}

Deviations spread(const Section &section, const Tolerance &tolerance)
{
    const PartFactors spread = tolerances(section, tolerance);
    const std::size_t count = section.size();
    Tails f0(kSamples), q(kSamples), g(kSamples);
    for (const Draws &draws : sampleDraws()) {
        PartFactors factor{};
        for (std::size_t part = 0; part < count; ++part)
            factor[part] = 1 + spread[part] * draws[part];
        const Deviation d = percent(section, factor);
        f0.add(d.f0);
        q.add(d.q);
        g.add(d.g);
    }
    return {f0.percentiles(), q.percentiles(), g.percentiles()};
}

}  // namespace zentavo::circuit
