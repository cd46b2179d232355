// An ngspice netlist of the built filter that `ngspice -b` runs as it stands.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/response.h"

#include <string>

namespace zentavo::circuit {

// A 1 V AC source at the input, the op-amp as a subcircuit of the single-pole
// model, and an .ac dec sweep over the range.
std::string netlist(const Parts &parts, const OpAmp &opamp, const SweepRange &range);

}  // namespace zentavo::circuit
