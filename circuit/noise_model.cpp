// The stage's noise paths from its nodal equations with Vout = A (V+ - V-),
// and the quadrature the totals use.
#include "circuit/noise_model.h"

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

NoiseConstants::NoiseConstants(const NoiseInputs &inputs)
    : fourKT(4 * kBoltzmann * (static_cast<Wide>(inputs.temperatureC) + kZeroCelsius))
    , en2(static_cast<Wide>(inputs.en) * inputs.en)
    , in2(static_cast<Wide>(inputs.in) * inputs.in)
{}

// With Y = G1 + G2 + s (C1 + C2), the output is
//   Vo = [Np V+ - s C2 G1 Vin - s C2 Ix - Y In] / M,
//   M = G3 Y + s^2 C1 C2 + Np / A,  Np = (s C2 + G3) Y - s^2 C2^2,
// for a current Ix into node X and In into the inverting input. R2's noise
// is such an Ix, R3's and the op-amp's current noise such an In.
StageNoise stageNoise(const Parts &p, const OpAmp &opamp, const NoiseConstants &k, double frequency)
{
    // In real and imaginary parts: every path shares M, so only |.|^2 of
    // each numerator over |M|^2 is needed, and no complex division.
    const Wide w = 2 * std::numbers::pi_v<Wide> * frequency;
    const Wide g1 = 1 / static_cast<Wide>(p.r1), g2 = 1 / static_cast<Wide>(p.r2), g3 = 1 / static_cast<Wide>(p.r3);
    const Wide wc1 = w * p.c1, wc2 = w * p.c2;
    const Wide yRe = g1 + g2, yIm = wc1 + wc2;
    const Wide npRe = g3 * yRe - wc2 * yIm + wc2 * wc2, npIm = g3 * yIm + wc2 * yRe;
    // In double: x87 takes microcode assists on an infinite (ideal) op-amp.
    const Wide invARe = 1 / opamp.a0, invAIm = frequency / opamp.gbw;
    const Wide mRe = g3 * yRe - wc1 * wc2 + npRe * invARe - npIm * invAIm;
    const Wide mIm = g3 * yIm + npRe * invAIm + npIm * invARe;
    const Wide m2 = mRe * mRe + mIm * mIm;
    const Wide fromX2 = wc2 * wc2 / m2, fromN2 = (yRe * yRe + yIm * yIm) / m2;
    const Wide signal2 = fromX2 * g1 * g1;
    StageNoise noise;
    noise.gain2 = signal2;
    noise.power = {k.fourKT * p.r1 * signal2, k.fourKT * g2 * fromX2, k.fourKT * g3 * fromN2,
                   k.en2 * (npRe * npRe + npIm * npIm) / m2, k.in2 * fromN2};
    return noise;
}

std::vector<Feature> featuresOf(std::span<const Parts> stages, const OpAmp &opamp)
{
    std::vector<Feature> features;
    const auto add = [&](const Figures &f) {
        if (f.f0 > 0 && f.q > 0 && std::isfinite(f.f0) && std::isfinite(f.q))
            features.push_back({std::log(static_cast<Wide>(f.f0)), std::asinh(1 / (2 * static_cast<Wide>(f.q)))});
    };
    for (const Parts &p : stages) {
        add(idealFigures(p));
        if (std::isfinite(opamp.gbw) || std::isfinite(opamp.a0))
            add(realisedFigures(p, opamp));
    }
    return features;
}

std::vector<QuadratureNode> quadrature(double from, double to, std::span<const Feature> features)
{
    std::vector<QuadratureNode> nodes;
    const Wide a = std::log(static_cast<Wide>(from)), b = std::log(static_cast<Wide>(to));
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
