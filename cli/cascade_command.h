// zentavo-calc cascade: a band-pass of order 2N as N MFB stages, with the
// standard resistors of the whole cascade chosen together.
#pragma once

#include "cli/arguments.h"

#include <array>
#include <string>

namespace zentavo::cli {

inline constexpr auto kCascadeOptions =
    joinOptions(std::array{Option::Series, Option::Topology, Option::CapacitorSeries}, kReportHeadOptions,
                std::array{Option::Compensate, Option::Order, Option::Svg}, kSupplyOptions);

// SHAPE N FL FH GAIN C: the design, each stage's parts and figures, the
// whole's figures, spread and op-amp, as Hungarian text or JSON.
std::string runCascade(const Arguments &args);

}  // namespace zentavo::cli
