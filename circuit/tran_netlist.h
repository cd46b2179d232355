// The built filter as an ngspice transient analysis: the circuit of the .ac
// netlist driven by a unit step, or a unit sine, switched on at t = 0.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/supply.h"

#include <optional>
#include <span>
#include <string>

namespace zentavo::circuit {

// From 0 to `to` s, printed at `points` equal steps; a sine at `burst` Hz
// when given, else a step.
struct TranRange {
    double to;
    int points;
    std::optional<double> burst;
};

// ngspice -b runs it as it stands and prints v(out) at each step; on a
// supply as netlist() models it, the input riding on the reference.
std::string tranNetlist(std::span<const Section> stages, const OpAmp &opamp, const TranRange &range,
                        const std::optional<Supply> &supply = {});

}  // namespace zentavo::circuit
