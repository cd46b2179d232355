// Internal to the noise and headroom code: one stage's noise powers and gain
// at a frequency, and the quadrature in ln f that integrates them.
#pragma once

#include "circuit/filter.h"
#include "circuit/noise.h"
#include "circuit/opamp.h"

#include <optional>
#include <span>
#include <vector>

namespace zentavo::circuit::detail {

using Wide = long double;
using WidePerSource = std::array<Wide, kMaxNoiseSources>;

// At the stage's own output: V^2/Hz per source, and |H|^2.
struct StageNoise {
    WidePerSource power;
    Wide gain2;
};

// What every stage shares: 4 k T and the op-amp's noise powers (none for
// the ideal op-amp).
struct NoiseConstants {
    Wide fourKT, en2, in2;
    NoiseConstants(const NoiseInputs &inputs, const std::optional<OpAmp> &opamp);
};

StageNoise stageNoise(const Section &section, const std::optional<OpAmp> &opamp, const NoiseConstants &constants,
                      double frequency);

// Where a response turns: ln f of a resonance and its half-power half-width.
struct Feature {
    Wide x, halfWidth;
};

// Each stage's resonance, ideal and with the op-amp.
std::vector<Feature> featuresOf(std::span<const Section> stages, const std::optional<OpAmp> &opamp);

struct QuadratureNode {
    double frequency;
    Wide weight;  // in Hz: the integral over f is the sum of weight * value
};

// Gauss-Legendre panels in ln f from `from` to `to` Hz, narrow near each
// feature and no wider than half a unit of ln f elsewhere. From 0 Hz they
// start kFloorReach below the lowest feature.
std::vector<QuadratureNode> quadrature(double from, double to, std::span<const Feature> features);

// Beyond e^40 of the outermost feature a density flat or falling away from
// it, times f, is below 1e-17 of its peak: the rest of the axis adds nothing.
inline constexpr Wide kFloorReach = 40;

}  // namespace zentavo::circuit::detail
