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

}  // namespace zentavo::circuit
