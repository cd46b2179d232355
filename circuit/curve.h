// Reading a sampled response curve: where it crosses a level, its gain
// between samples, and whether every sample is a number.
#pragma once

#include "circuit/response.h"

#include <optional>
#include <vector>

namespace zentavo::circuit {

// A frequency interval in Hz, low <= high.
struct Band {
    double low, high;
};

// Where the curve (ascending in frequency) crosses `level` dB on either side
// of its peak, interpolated on the log axis; nullopt when it does not within
// the curve.
std::optional<Band> crossings(const std::vector<ResponsePoint> &curve, double level);

// The -3 dB (half-power) band around the curve's peak.
std::optional<Band> halfPowerBand(const std::vector<ResponsePoint> &curve);

// The curve's gain at `frequency`, interpolated on the log axis; nullopt
// outside the curve.
std::optional<double> gainAt(const std::vector<ResponsePoint> &curve, double frequency);

bool allFinite(const std::vector<ResponsePoint> &curve);

}  // namespace zentavo::circuit
