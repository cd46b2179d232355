// The steps the tests' own swept references share: the outermost samples of
// a band, and a crossing of a level bisected on the function itself.
// Header only, no Qt, so that the engine's tests need no more than this.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>

namespace zentavo::test {

// The first and last samples at or above `level`: a band's edges lie each
// between one of them and its outer neighbour.
struct Outermost {
    std::size_t first, last;
};

inline Outermost outermostAtOrAbove(std::span<const double> samples, double level)
{
    std::size_t first = 0, last = samples.size() - 1;
    while (samples[first] < level)
        ++first;
    while (samples[last] < level)
        --last;
    return {first, last};
}

// Where `magnitude` falls to `target` between a frequency above it and one
// below, bisected at the geometric mean.
template <typename Magnitude>
double crossing(const Magnitude &magnitude, double above, double below, double target)
{
    for (int i = 0; i < 200; ++i) {
        const double middle = std::sqrt(above * below);
        (magnitude(middle) >= target ? above : below) = middle;
    }
    return std::sqrt(above * below);
}

// The same in ln f: `magnitude` takes ln f, and the crossing is returned as f.
template <typename Magnitude>
double lnCrossing(const Magnitude &magnitude, double below, double above, double target)
{
    for (int step = 0; step < 100; ++step) {
        const double middle = (below + above) / 2;
        (magnitude(middle) >= target ? above : below) = middle;
    }
    return std::exp((below + above) / 2);
}

}  // namespace zentavo::test
