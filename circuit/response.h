// Frequency response on a log-spaced grid, and its CSV text.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"

#include <optional>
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

// With the op-amp when one is given, otherwise ideal.
std::vector<ResponsePoint> sweep(const Parts &parts, const std::optional<OpAmp> &opamp, const SweepRange &range);

// Header f_hz,gain_db,phase_deg, one line per point.
std::string responseCsv(const std::vector<ResponsePoint> &points);

// 12 significant digits with a decimal point whatever the locale: "22.5079079039".
std::string decimal(double value);

}  // namespace zentavo::circuit
