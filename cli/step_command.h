// zentavo-calc step, and the time side of response and netlist: the built
// filter's response to a step or a tone burst, and its group delay.
#pragma once

#include "cli/arguments.h"

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/response.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentavo::cli {

inline constexpr std::array<Option, 5> kStepOptions{Option::Gbw, Option::OpenLoopGain, Option::Burst, Option::Until,
                                                    Option::Points};

// R1 R2 R3 C [...]: CSV t_s,v of the unit step's (or with --burst the unit
// sine's at fm) response from t = 0.
std::string runStep(const Arguments &args);

// The response CSV with a last column group_delay_s.
std::string withGroupDelay(const std::string &csv, std::span<const circuit::Section> stages,
                           const std::optional<circuit::OpAmp> &opamp,
                           const std::vector<circuit::ResponsePoint> &response);

// netlist --tran [--burst]: the step's (or burst's) span and points as a
// .tran analysis.
std::string tranNetlistText(std::span<const circuit::Section> stages, const circuit::OpAmp &opamp, bool burst);

}  // namespace zentavo::cli
