// Any kind's circuit solved from its nodal equations with the single-pole
// op-amp: the transfer of the kinds that are no five-element MFB, and every
// noise source's path to the output.
#pragma once

#include "circuit/opamp.h"
#include "circuit/section.h"

#include <Eigen/LU>

#include <complex>
#include <optional>

namespace zentavo::circuit {

struct Element;

// Vout / Vin at `frequency` Hz of the kind's elements, with the op-amp when
// one is given.
std::complex<long double> nodalTransfer(const Section &section, const std::optional<OpAmp> &opamp, double frequency);

namespace detail {

// One section's equations at one frequency, factorised once: X, the middle
// node and the inverting input by Kirchhoff's current law, then the op-amp's
// V- + Vout / A = V+; unknowns those three nodes and the output.
class NodalSolve {
public:
    using WideComplex = std::complex<long double>;

    NodalSolve(const Section &section, const std::optional<OpAmp> &opamp, double frequency);

    // Vout for Vin = 1, the noise sources shorted.
    WideComplex input() const;
    // Vout for 1 A through a source across the element, Vin = 0.
    WideComplex current(const Element &element) const;
    // Vout for 1 V in series with the non-inverting input.
    WideComplex voltageNoise() const;
    // Vout for 1 A into the inverting input.
    WideComplex currentNoise() const;

private:
    using Vector = Eigen::Matrix<WideComplex, 4, 1>;
    WideComplex solve(const Vector &rhs) const;

    Eigen::PartialPivLU<Eigen::Matrix<WideComplex, 4, 4>> m_lu;
    Vector m_input;
};

}  // namespace detail
}  // namespace zentavo::circuit
