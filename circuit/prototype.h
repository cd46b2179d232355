// Normalised low-pass prototypes (Butterworth, Bessel, Chebyshev type I) of
// order 1 to 5: their poles and the levels that define their band edge.
#pragma once

#include <complex>
#include <vector>

namespace zentavo::circuit {

enum class Family { Butterworth, Bessel, Chebyshev };

struct Prototype {
    Family family = Family::Butterworth;
    int order = 2;
    double rippleDb = 1;  // pass-band ripple, Chebyshev only
};

inline constexpr int kMinOrder = 1, kMaxOrder = 5;
inline constexpr double kMinRippleDb = 0.01, kMaxRippleDb = 3;

// Order within 1..5 and, for Chebyshev, ripple within 0.01..3 dB.
bool isValid(const Prototype &prototype);

// The n poles at unit band edge: -3 dB there for Butterworth and Bessel, the
// end of the ripple band for Chebyshev. Each conjugate pair comes upper pole
// first, pairs by descending imaginary part, a real pole last. Empty when the
// prototype is not valid.
std::vector<std::complex<double>> prototypePoles(const Prototype &prototype);

// |H| at the band edge over the peak of |H|: 1/sqrt(2), or 10^(-R/20).
double edgeLevel(const Prototype &prototype);

// |H(0)| over the peak of |H|: 10^(-R/20) for an even-order Chebyshev, else 1.
double centreLevel(const Prototype &prototype);

}  // namespace zentavo::circuit
