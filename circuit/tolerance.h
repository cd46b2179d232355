// How far the figures of a built filter move with its parts' tolerances.
#pragma once

#include "circuit/filter.h"

namespace zentavo::circuit {

struct Tolerance {
    double resistorPercent, capacitorPercent;
};

// Percent deviation from the nominal figure.
struct Range {
    double low, high;
};

struct Deviations {
    Range f0, q, g;
};

// Extremes over the 32 corners of the five parts at plus or minus tolerance.
Deviations worstCase(const Parts &parts, const Tolerance &tolerance);

// 0.5th and 99.5th percentiles over 10,000 samples, each part uniform within
// its tolerance; a fixed seed, so the same inputs give the same figures.
Deviations spread(const Parts &parts, const Tolerance &tolerance);

}  // namespace zentavo::circuit
