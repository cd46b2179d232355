// zentavo-calc cascade: a band-pass of order 2N as N MFB stages, with the
// standard resistors of the whole cascade chosen together.
#pragma once

#include "cli/arguments.h"

#include <array>
#include <string>

namespace zentavo::cli {

inline constexpr std::array<Option, 17> kCascadeOptions{Option::Series,
                                                        Option::Topology,
                                                        Option::CapacitorSeries,
                                                        Option::ResistorTolerance,
                                                        Option::CapacitorTolerance,
                                                        Option::OpAmpName,
                                                        Option::Gbw,
                                                        Option::OpenLoopGain,
                                                        Option::Json,
                                                        Option::Compensate,
                                                        Option::Order,
                                                        Option::Svg,
                                                        Option::Supply,
                                                        Option::Vref,
                                                        Option::FullScale,
                                                        Option::Fit,
                                                        Option::Snr};

// SHAPE N FL FH GAIN C: the design, each stage's parts and figures, the
// whole's figures, spread and op-amp, as Hungarian text or JSON.
std::string runCascade(const Arguments &args);

}  // namespace zentavo::cli
