// The filter's transfer function, ideal and with a single-pole op-amp, and
// what that op-amp does to the figures.
#pragma once

#include "circuit/defaults.h"
#include "circuit/filter.h"

#include <complex>
#include <optional>

namespace zentavo::circuit {

// A(s) = a0 / (1 + s a0 / (2 pi gbw)); the defaults are a TL071's.
struct OpAmp {
    double gbw = kDefaultGbw;
    double a0 = kDefaultOpenLoopGain;
};

std::complex<double> transfer(const Parts &parts, double frequency);
std::complex<double> transfer(const Parts &parts, const OpAmp &opamp, double frequency);
// The same in extended precision, with the op-amp when one is given: finite
// and non-zero for any positive parts and frequency, however small |H| is.
std::complex<long double> wideTransfer(const Parts &parts, const OpAmp *opamp, double frequency);

// f0 at the peak of |H|, G the peak, B between the two -3 dB points, Q = f0/B;
// 1e-6 relative.
Figures realisedFigures(const Parts &parts, const OpAmp &opamp);

// The smallest GBW (within 1 %) keeping f0, Q and G within 1 % of the ideal
// op-amp's; nullopt when no GBW is enough with this a0. Infinite when it
// lies beyond the double range.
std::optional<double> gbwNeeded(const Parts &parts, double a0);

// The smallest open-loop gain keeping f0, Q and G within 1 % of the ideal
// op-amp's when the GBW is unlimited: where the gain, not the speed, is short.
double a0Needed(const Parts &parts);

}  // namespace zentavo::circuit
