// zentavo-calc noise: what the built filter or cascade adds to the signal, by
// source, as text, JSON or CSV; and the noise inputs other commands share.
#pragma once

#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/report_format.h"

#include "circuit/netlist.h"
#include "circuit/noise.h"

#include <array>
#include <string>

namespace zentavo::cli {

inline constexpr std::array<Option, 12> kNoiseOptions{Option::OpAmpName, Option::VoltageNoise, Option::CurrentNoise,
                                                      Option::Gbw,       Option::OpenLoopGain, Option::Temperature,
                                                      Option::From,      Option::To,           Option::FullScale,
                                                      Option::Json,      Option::Csv,          Option::Points};

// --en NV and --in PA (zero allowed) in SI units.
circuit::OpAmp readOpAmpNoise(const Arguments &args, circuit::OpAmp opamp);

// The keys of `noise --json`, in SI units.
Json noiseJson(const circuit::NoiseFigures &figures, const circuit::NoiseInputs &inputs, const circuit::OpAmp &opamp);

// The figures as caption lines in the user's language.
std::string noiseText(const circuit::NoiseFigures &figures, const circuit::NoiseInputs &inputs,
                      const circuit::OpAmp &opamp);

// R1 R2 R3 C [R1 R2 R3 C ...]: the noise summary, JSON or CSV.
CommandText runNoise(const Arguments &args);

}  // namespace zentavo::cli
