// The Monte Carlo spread of a built cascade: every sample scored on one grid,
// its stages' |H|^2 multiplied there, peaks and edges refined on its response.
#include "circuit/cascade_analysis.h"
#include "circuit/cascade_parts.h"
#include "circuit/section_kind.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace zentavo::circuit {
namespace {

using detail::StagePower;

constexpr int kSamples = 10000;
constexpr std::uint64_t kSeed = 0x5A454E5441564FULL;
constexpr double kLowPercentile = 0.005, kHighPercentile = 0.995;
constexpr int kCancelEvery = 64;  // samples between looks at the flag

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Uniform in [0, 1) from the top 53 bits: the same on every standard library.
double unitUniform(std::mt19937_64 &generator)
{
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

// Linear interpolation between the order statistics around the rank.
double percentile(std::vector<double> &sorted, double fraction)
{
    const double rank = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    if (below + 1 >= sorted.size())
        return sorted.back();
    return sorted[below] + (rank - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

Range percentiles(std::vector<double> &values)
{
    std::ranges::sort(values);
    return {percentile(values, kLowPercentile), percentile(values, kHighPercentile)};
}

}  // namespace

std::optional<CascadeDeviations> cascadeSpread(std::span<const Section> stages, const Prototype &prototype,
                                               const Tolerance &tolerance, const std::atomic<bool> *cancel)
{
    const CascadeFigures nominal = realisedCascade(stages, prototype);
    std::vector<Figures> figures;
    for (const Section &s : stages)
        figures.push_back(idealFigures(s));
    const detail::Layout layout = detail::layoutOf(figures);
    const detail::Grid grid = detail::makeGrid(layout.resonances);
    const double r = tolerance.resistorPercent / 100, c = tolerance.capacitorPercent / 100;
    const double edge = edgeLevel(prototype);

    std::mt19937_64 generator(kSeed);
    std::vector<double> fl, fh, g, values(grid.x.size());
    std::vector<StagePower> powers;
    for (int sample = 0; sample < kSamples; ++sample) {
        if (sample % kCancelEvery == 0 && cancelled(cancel))
            return std::nullopt;
        powers.clear();
        for (const Section &s : stages) {
            const SectionModel &model = modelOf(s);
            Section varied = s;
            for (std::size_t part = 0; part < model.parts.size(); ++part)
                varied.values[part] *=
                    1 + (model.parts[part].type == PartType::Resistor ? r : c) * (2 * unitUniform(generator) - 1);
            powers.push_back(model.power(varied, layout.fm));
        }
        std::ranges::fill(values, 1.0);
        for (const StagePower &s : powers)
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] *= s(grid.u2[i]);
        auto power = [&powers](double x) { return detail::idealPower(powers, x); };
        const detail::Shape shape = detail::analyse(power, grid, values, edge, false);
        fl.push_back(100 * (layout.fm * std::exp(shape.low) / nominal.fl - 1));
        fh.push_back(100 * (layout.fm * std::exp(shape.high) / nominal.fh - 1));
        g.push_back(100 * (std::sqrt(shape.peak) / nominal.g - 1));
    }
    return CascadeDeviations{percentiles(fl), percentiles(fh), percentiles(g)};
}

}  // namespace zentavo::circuit
