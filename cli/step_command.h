// zentavo-calc step, and the time side of netlist: the built
// filter's response to a step or a tone burst.
#pragma once

#include "cli/arguments.h"
#include "cli/output.h"

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/supply.h"

#include <array>
#include <span>
#include <string>

namespace zentavo::cli {

inline constexpr std::array<Option, 6> kStepOptions{Option::OpAmpName, Option::Gbw,   Option::OpenLoopGain,
                                                    Option::Burst,     Option::Until, Option::Points};

// R1 R2 R3 C [...]: CSV t_s,v of the unit step's (or with --burst the unit
// sine's at fm) response from t = 0.
CommandText runStep(const Arguments &args);

// netlist --tran [--burst]: the step's (or burst's) span and points as a
// .tran analysis.
std::string tranNetlistText(std::span<const circuit::Section> stages, const circuit::OpAmp &opamp, bool burst,
                            const std::optional<circuit::Supply> &supply);

}  // namespace zentavo::cli
