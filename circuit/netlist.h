// An ngspice netlist of the built filter, or of a cascade of them, that
// `ngspice -b` runs as it stands.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/response.h"
#include "circuit/supply.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zentavo::circuit {

// The most points a netlist's sweep may make ngspice compute.
inline constexpr double kMaxNetlistPoints = 1e6;

// How ".ac dec" covers a range with at least range.points points: points
// per decade (whole) and the points ngspice then computes.
struct DecadeSweep {
    double perDecade, points;
};

DecadeSweep decadeSweep(const SweepRange &range);

// Why ngspice cannot run this range as written (too many points, too narrow
// for its points per decade, an end it cannot step past); nullopt when it can.
std::optional<std::string> netlistSweepProblem(const SweepRange &range);

// The netlist's sweep: from fc / 100 to 100 fc (as defaultSweep) unless an
// end is given, with at least 401 points and at least 24 points per -3 dB
// band of the narrowest stage with the op-amp; a default range narrows
// around fc to stay within kMaxNetlistPoints.
SweepRange netlistSweep(std::span<const Section> stages, const OpAmp &opamp, std::optional<double> from = {},
                        std::optional<double> to = {});

// A 1 V AC source at the input, the op-amp as a subcircuit of the single-pole
// model, and an .ac dec sweep over the range; several stages in signal order,
// each with its own op-amp.
//
// With a supply, the non-inverting inputs, the ground-side parts and the
// input source return to node ref: a source of Vref on a single supply,
// ground on a dual one. The op-amp's output is limited to where the part's
// swing lets it reach on that supply (the rails for a swing not known).
std::string netlist(const Section &section, const OpAmp &opamp, const SweepRange &range);
std::string netlist(std::span<const Section> stages, const OpAmp &opamp, const SweepRange &range,
                    const std::optional<Supply> &supply = {});

// The node sources and ground-side parts return to: "0", or "ref" on a
// single supply.
std::string_view returnNode(const std::optional<Supply> &supply);

// The title, the op-amp's subcircuit, the input source line `source` (from
// node in to returnNode) and the stages to node out, without an analysis.
std::string netlistCircuit(std::span<const Section> stages, const OpAmp &opamp, std::string_view source,
                           const std::optional<Supply> &supply = {});

// The resistors whose thermal noise at ngspice's 27 C is the op-amp's en
// (en^2 / 4kT) and in (4kT / in^2), in ohm; a density of zero has none.
struct NoiseResistors {
    std::optional<double> en, in;
};
NoiseResistors noiseResistors(const OpAmp &opamp);

// The same circuit for `.noise v(out) vin dec N from to`: ideal sources are
// noiseless, so each op-amp's en and in come from a resistor whose thermal
// noise is that density, driving an E (en) or F (in) source. ngspice prints
// the spectra and their totals over the sweep.
std::string noiseNetlist(std::span<const Section> stages, const OpAmp &opamp, const SweepRange &range,
                         const std::optional<Supply> &supply = {});

}  // namespace zentavo::circuit
