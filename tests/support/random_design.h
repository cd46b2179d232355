// What the tests' random cascades share: a band placed by its centre and
// width, its gain a random share of what the design allows.
#pragma once

#include "circuit/cascade.h"

#include <algorithm>
#include <cmath>

namespace zentavo::test {

// A random design and the series its parts are chosen from.
struct SeriesDesign {
    circuit::CascadeDesign design;
    circuit::Series series;
};

inline constexpr circuit::Family kFamilies[] = {circuit::Family::Butterworth, circuit::Family::Bessel,
                                                circuit::Family::Chebyshev};

// `unit` draws from [0, 1); the gain is at most `gainCap`. The design need
// not exist: a caller draws again.
template <typename Unit>
circuit::CascadeDesign randomGainDesign(const circuit::Prototype &prototype, double fm, double b, double c,
                                        double gainCap, Unit &&unit)
{
    const double fl = std::sqrt(b * b / 4 + fm * fm) - b / 2;
    const circuit::CascadeDesign probe = circuit::designCascade({prototype, fl, fl + b, 1, c});
    const double gain = std::min(probe.maxGain, gainCap) * (0.05 + 0.9 * unit());
    return circuit::designCascade({prototype, fl, fl + b, gain, c});
}

}  // namespace zentavo::test
