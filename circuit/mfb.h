// The general five-element multiple-feedback section, solved from its nodal
// equations with the single-pole op-amp: any kind's transfer from its
// topology alone, the reference its closed forms answer to.
#pragma once

#include "circuit/opamp.h"
#include "circuit/section.h"

#include <complex>
#include <optional>

namespace zentavo::circuit {

// Vout / Vin at `frequency` Hz, each of the kind's five places an R or a C,
// with the op-amp when one is given.
std::complex<long double> mfbTransfer(const Section &section, const std::optional<OpAmp> &opamp, double frequency);

}  // namespace zentavo::circuit
