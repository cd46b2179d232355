// The op-amp, a section's transfer function with an ideal or a single-pole
// op-amp, and what that op-amp does to the figures.
#pragma once

#include "circuit/defaults.h"
#include "circuit/filter.h"

#include <complex>
#include <optional>

namespace zentavo::circuit {

// A(s) = a0 / (1 + s a0 / (2 pi gbw)), with its noise; the defaults are a
// TL071's speed and a quiet general-purpose op-amp's noise. Wherever an
// op-amp may be ideal it is a std::optional<OpAmp>, nullopt for the ideal.
// The limits after the noise are a real part's, empty when not known: the
// transfer never uses them, the supply and headroom checks do.
struct OpAmp {
    double gbw = kDefaultGbw;
    double a0 = kDefaultOpenLoopGain;
    double en = kDefaultVoltageNoise;   // V/sqrt(Hz), in series with its input
    double in = kDefaultCurrentNoise;   // A/sqrt(Hz), into its inverting input
    std::optional<double> slew{};       // V/s
    std::optional<double> swingLow{};   // V the output stays from V-, at swingLoad
    std::optional<double> swingHigh{};  // V the output stays from V+, at swingLoad
    std::optional<double> swingLoad{};  // ohm
    std::optional<double> inputLow{};   // V the common-mode input range stays inside V- (negative: beyond it)
    std::optional<double> inputHigh{};  // V it stays inside V+
    std::optional<double> supplyMin{};  // V, total
    std::optional<double> supplyMax{};  // V, total
};

namespace detail {

// A quadratic in p, c0 + c1 p + c2 p^2.
struct Quadratic {
    long double c0, c1, c2;
};

// A second-order section with frequencies relative to its own ideal f0
// (p = s / w0) and every coefficient a pure number, so that its size never
// depends on how large or small the parts are:
//   H = -N / (D + D' / A),  1/A = 1/a0 + p f0/gbw,
// D the ideal denominator (c0 = c2 = 1), D' what the op-amp's error adds.
struct SecondOrder {
    long double f0;
    Quadratic n, d, dPrime;
};

}  // namespace detail

// With the op-amp when one is given, otherwise ideal.
std::complex<double> transfer(const Section &section, const std::optional<OpAmp> &opamp, double frequency);
// The same in extended precision: finite and non-zero for any positive parts
// and frequency, however small |H| is.
std::complex<long double> wideTransfer(const Section &section, const std::optional<OpAmp> &opamp, double frequency);

// f0 at the peak of |H|, G the peak, B between the two -3 dB points, Q = f0/B;
// 1e-6 relative.
Figures realisedFigures(const Section &section, const OpAmp &opamp);

// The smallest GBW (within 1 %) keeping f0, Q and G within 1 % of the ideal
// op-amp's; nullopt when no GBW is enough with this a0. Infinite when it
// lies beyond the double range.
std::optional<double> gbwNeeded(const Section &section, double a0);

// The smallest open-loop gain keeping f0, Q and G within 1 % of the ideal
// op-amp's when the GBW is unlimited: where the gain, not the speed, is short.
double a0Needed(const Section &section);

}  // namespace zentavo::circuit
