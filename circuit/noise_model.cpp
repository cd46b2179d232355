// The noise constants, each stage's noise from its kind, and the quadrature
// the totals use.
#include "circuit/noise_model.h"

#include "circuit/section_kind.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentavo::circuit::detail {
namespace {

constexpr Wide kBoltzmann = 1.380649e-23L;  // J/K
constexpr Wide kZeroCelsius = 273.15L;

// Half a unit of ln f keeps 8-point Gauss-Legendre far below 1e-6 on the
// smooth tails; a quarter of the distance to a resonance (but no less than
// a quarter of its half-width) resolves the peak the same way.
constexpr Wide kWidestPanel = 0.5L;
constexpr Wide kDivisions = 4;
constexpr std::size_t kMaxPanels = 20000;

constexpr std::array<Wide, 4> kNodes{0.1834346424956498049L, 0.5255324099163289858L, 0.7966664774136267396L,
                                     0.9602898564975362317L};
constexpr std::array<Wide, 4> kWeights{0.3626837833783619830L, 0.3137066458778872873L, 0.2223810344533744706L,
                                       0.1012285362903762591L};

}  // namespace

NoiseConstants::NoiseConstants(const NoiseInputs &inputs, const std::optional<OpAmp> &opamp)
    : fourKT(4 * kBoltzmann * (static_cast<Wide>(inputs.temperatureC) + kZeroCelsius))
    , en2(opamp ? static_cast<Wide>(opamp->en) * opamp->en : 0)
    , in2(opamp ? static_cast<Wide>(opamp->in) * opamp->in : 0)
{}

StageNoise stageNoise(const Section &section, const std::optional<OpAmp> &opamp, const NoiseConstants &k,
                      double frequency)
{
    return modelOf(section).noise(section, opamp, k, frequency);
}

std::vector<Feature> featuresOf(std::span<const Section> stages, const std::optional<OpAmp> &opamp)
{
    std::vector<Feature> features;
    const auto add = [&](const Figures &f) {
        if (f.f0 > 0 && f.q > 0 && std::isfinite(f.f0) && std::isfinite(f.q))
            features.push_back({std::log(static_cast<Wide>(f.f0)), std::asinh(1 / (2 * static_cast<Wide>(f.q)))});
    };
    for (const Section &s : stages) {
        add(idealFigures(s));
        if (opamp && (std::isfinite(opamp->gbw) || std::isfinite(opamp->a0)))
            add(realisedFigures(s, *opamp));
    }
    return features;
}

std::vector<QuadratureNode> quadrature(double from, double to, std::span<const Feature> features)
{
    std::vector<QuadratureNode> nodes;
    Wide lowest = INFINITY;
    for (const Feature &f : features)
        lowest = std::min(lowest, f.x);
    const Wide a = from == 0 ? lowest - kFloorReach : std::log(static_cast<Wide>(from));
    const Wide b = std::log(static_cast<Wide>(to));
    if (!(a < b) || !std::isfinite(a) || !std::isfinite(b))
        return nodes;
    const Wide narrowest = (b - a) / kMaxPanels;
    const auto width = [&](Wide at) {
        Wide step = kWidestPanel;
        for (const Feature &f : features)
            step = std::min(step, std::max(f.halfWidth, std::abs(at - f.x)) / kDivisions);
        return std::max(step, narrowest);
    };
    for (Wide left = a; left < b;) {
        Wide right = std::min(b, left + width(left));
        if (!(right > left))
            right = b;  // a step below the resolution of ln f
        const Wide middle = (left + right) / 2, half = (right - left) / 2;
        for (std::size_t i = 0; i < kNodes.size(); ++i)
            for (const Wide sign : {-1.0L, 1.0L}) {
                const Wide x = middle + sign * half * kNodes[i];
                const Wide f = std::exp(x);
                nodes.push_back({static_cast<double>(f), kWeights[i] * half * f});
            }
        left = right;
    }
    return nodes;
}

}  // namespace zentavo::circuit::detail
