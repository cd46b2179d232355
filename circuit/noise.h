// What the built filter adds to the signal: each resistor's thermal noise and
// the op-amp's voltage and current noise at the output, by source and in total.
#pragma once

#include "circuit/defaults.h"
#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/response.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zentavo::circuit {

// A stage's noise sources are its kind's resistors in their order, then the
// op-amp's en and in: the band-pass's "r1", "r2", "r3", "en", "in".
std::span<const std::string_view> noiseSources(SectionKind kind);

// One value per source of one stage, in noiseSources' order; the rest zero.
using PerSource = std::array<double, kMaxNoiseSources>;

// What the noise depends on beyond the sections and the op-amp (whose en and
// in are its own).
struct NoiseInputs {
    double temperatureC = kDefaultTemperatureC;
    double fullScale = kDefaultFullScale;  // V rms at the output
    // The band the rms covers; the whole's -3 dB band for an end not given.
    std::optional<double> from, to;
};

// At one frequency, in V/sqrt(Hz) at the output of the whole: each stage's
// sources (signal order) and their power sum.
struct NoiseDensity {
    double total;
    std::vector<PerSource> stages;
};

// Stages in signal order, each with its own op-amp of this kind; the ideal
// op-amp (nullopt) adds no noise of its own.
NoiseDensity noiseDensity(std::span<const Section> stages, const std::optional<OpAmp> &opamp, const NoiseInputs &inputs,
                          double frequency);

// The output noise integrated from `from` to `to` Hz: V rms, in total and by source.
struct NoiseBand {
    double from, to, rms;
    std::vector<PerSource> sources;
};

struct NoiseFigures {
    double fm;  // the centre of the whole's -3 dB band, sqrt(fl fh)
    NoiseDensity atFm;
    NoiseBand band;
    NoiseBand wideband;        // 1 Hz to 10 GBW, what a scope sees; infinite rms for an ideal op-amp or an infinite GBW
    double inputReferredAtFm;  // V/sqrt(Hz): the output's density over |H(fm)|
    double snrDb;              // full scale over the band's rms
    double resistorFloor;      // V rms of the resistors alone, ideal op-amp, all frequencies
    std::vector<std::span<const std::string_view>> sourceKeys;  // [stage]: noiseSources of its kind
    std::string_view largestSource;                             // the largest share of the band's rms (its key) ...
    int largestStage;                                           // ... and its stage (0-based, signal order)
};

// Everything a window shows for one edit; finite for any positive parts.
NoiseFigures noiseFigures(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                          const NoiseInputs &inputs);

// Densities over a log-spaced sweep, V/sqrt(Hz) at the output of the whole.
struct NoiseCurves {
    std::vector<double> frequency;
    std::vector<double> total;
    std::vector<std::vector<double>> stageTotal;                             // [stage][point]
    std::vector<std::array<std::vector<double>, kMaxNoiseSources>> sources;  // [stage][source][point]
    std::vector<std::span<const std::string_view>> keys;                     // [stage]: noiseSources of its kind
};

NoiseCurves noiseCurves(std::span<const Section> stages, const std::optional<OpAmp> &opamp, const NoiseInputs &inputs,
                        const SweepRange &range);

// The curves' values at one frequency of the sweep.
struct NoisePoint {
    double frequency;
    NoiseDensity density;            // the total and each stage's sources
    std::vector<double> stageTotal;  // each stage's sources together
};

// Each point of the sweep in order, handed to `row` as it is made: the
// curves without holding them. The point is reused from call to call.
void noiseEach(std::span<const Section> stages, const std::optional<OpAmp> &opamp, const NoiseInputs &inputs,
               const SweepRange &range, const std::function<void(const NoisePoint &)> &row);

}  // namespace zentavo::circuit
