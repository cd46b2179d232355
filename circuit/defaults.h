// The inputs a user has not chosen: one home for the window, the command line
// and the settings file.
#pragma once

#include "circuit/series.h"

namespace zentavo::circuit {

inline constexpr Series kDefaultSeries = Series::E24;
inline constexpr double kDefaultCapacitorTolerancePercent = 5;
// Parts as built and measured: tighter than the series' usual tolerance.
inline constexpr double kDefaultBuiltResistorTolerancePercent = 1;
// A TL071's.
inline constexpr double kDefaultGbw = 3e6;
inline constexpr double kDefaultOpenLoopGain = 200000;
// Noise: a quiet general-purpose op-amp, ngspice's temperature, a line level.
inline constexpr double kDefaultVoltageNoise = 10e-9;  // V/sqrt(Hz)
inline constexpr double kDefaultCurrentNoise = 1e-12;  // A/sqrt(Hz)
inline constexpr double kDefaultTemperatureC = 27;
inline constexpr double kDefaultFullScale = 1;  // V rms

}  // namespace zentavo::circuit
