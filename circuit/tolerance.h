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

// Extremes over the corners of the parts (32 for five) at plus or minus tolerance.
Deviations worstCase(const Section &section, const Tolerance &tolerance);

// 0.5th and 99.5th percentiles over 10,000 samples, each part uniform within
// its tolerance; a fixed seed, so the same inputs give the same figures.
Deviations spread(const Section &section, const Tolerance &tolerance);

}  // namespace zentavo::circuit
