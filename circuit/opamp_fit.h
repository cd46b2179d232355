// Which catalogue parts a design can use: each part's figures against what
// the design asks of its op-amp, judged by the engine's own analyses with
// that part (GBW needed, node peaks, slew, noise), not by rules of thumb.
#pragma once

#include "circuit/filter.h"
#include "circuit/noise.h"
#include "circuit/opamp_catalogue.h"
#include "circuit/supply.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentavo::circuit {

enum class FitCheck { Gbw, A0, Slew, Swing, InputRange, Supply, Noise };

// "gbw", "a0", "slew", "swing", "input_range", "supply", "noise".
std::string_view fitCheckKey(FitCheck check);

// One requirement: what the design needs and what the part has, in SI units.
//   gbw    the GBW needed with the part's A0 (empty: none is enough) | the part's GBW
//   a0     the largest stage's A0 needed                               | the part's A0
//   slew   V/s at the busiest output at full scale                     | the part's slew rate
//   swing  V, the largest node's peak at full scale                    | V, the output's room around Vref
//   input_range  Vref                                 | haveRange: the common-mode range, absolute
//   supply       V, the total supply                  | haveRange: the part's supply range
//   noise  the SNR asked for, dB                      | the SNR with this part, dB
// `ok` is empty when the part does not state what the check needs.
struct FitVerdict {
    FitCheck what;
    std::optional<bool> ok;
    std::optional<double> need, have;
    VoltageSpan haveRange;
};

struct FitRequirements {
    std::span<const Section> stages;  // in signal order, each with its own op-amp
    // The GBW the design needs with an op-amp of this A0; empty when none is.
    std::function<std::optional<double>(double a0)> gbwNeeded;
    NoiseInputs noise;             // fullScale: the output's level, V rms
    std::optional<Supply> supply;  // no swing, input and supply checks without one
    std::optional<double> snrDb;   // the least SNR asked for; no noise check without
};

struct PartFit {
    std::string name;
    bool fits;  // every check ok
    std::vector<FitVerdict> checks;
    // The figures the part does not state, taken at the program's defaults
    // for the analyses (node peaks, slew and noise need a GBW and a noise).
    std::vector<std::string_view> defaulted;
    double bandNoise, snrDb;  // V rms over the band, and full scale over it
};

// Every part, the fitting ones first; then fewer failed checks, fewer
// unknown ones, the higher SNR; then catalogue order.
std::vector<PartFit> fitParts(std::span<const ListedOpAmp> parts, const FitRequirements &requirements);

}  // namespace zentavo::circuit
