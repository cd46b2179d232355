// Frequency response of a filter or a cascade of them on a log-spaced grid,
// and its CSV text.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentavo::circuit {

struct ResponsePoint {
    double frequency, gainDb, phaseDeg;  // phase in (-180, 180]
};

struct SweepRange {
    double from, to;
    int points = 401;
};

// f0 / 100 to 100 f0, 401 points.
SweepRange defaultSweep(double f0);

// The same around fc, the geometric mean of the stages' f0 (one stage: its f0).
SweepRange defaultSweep(std::span<const Section> stages);

// The sweep's frequencies, log-spaced, both ends exactly as given. Equal
// neighbours mean the range is too narrow for its points.
std::vector<double> sweepFrequencies(const SweepRange &range);

// With the op-amp when one is given, otherwise ideal. Finite for any
// positive parts and range: gains far below the double range still have dB.
std::vector<ResponsePoint> sweep(const Section &section, const std::optional<OpAmp> &opamp, const SweepRange &range);

// A cascade in signal order, each stage with its own op-amp of this kind.
std::vector<ResponsePoint> sweep(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                                 const SweepRange &range);

// Header f_hz,gain_db,phase_deg, one line per point; frequencies as
// shortestDecimal, gain and phase as decimal.
std::string responseCsv(const std::vector<ResponsePoint> &points);

// 12 significant digits with a decimal point whatever the locale: "22.5079079039".
std::string decimal(double value);

// The shortest text that reads back as exactly this double: "1000.000000001".
std::string shortestDecimal(double value);

}  // namespace zentavo::circuit
