// A cascade of MFB stages as a response on a log grid, its CSV text and an
// ngspice netlist of the stages in a chain.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/response.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentavo::circuit {

// fc / 100 to 100 fc, 401 points; fc is the geometric mean of the stages' f0.
SweepRange defaultCascadeSweep(std::span<const Parts> stages);

// Stages in signal order, each with `opamp` when one is given, else ideal.
std::vector<ResponsePoint> cascadeSweep(std::span<const Parts> stages, const std::optional<OpAmp> &opamp,
                                        const SweepRange &range);

// Header f_hz,gain_db,phase_deg; each number the shortest text that reads
// back to the same double.
std::string cascadeResponseCsv(const std::vector<ResponsePoint> &points);

// A 1 V AC source into the first stage, each stage's output driving the next,
// every op-amp the single-pole subcircuit of netlist(); the last output is
// node "out".
std::string cascadeNetlist(std::span<const Parts> stages, const OpAmp &opamp, const SweepRange &range);

}  // namespace zentavo::circuit
