// Internal to the cascade code: stage |H|^2 in reference units, a log grid,
// and the search for the peak, the outer edge crossings and the deepest dip.
#pragma once

#include "circuit/filter.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>
#include <vector>

namespace zentavo::circuit::detail {

// A stage's |H|^2 with an ideal op-amp at u = f / fm, given u^2: of
// N = n0 + n1 (j u) + n2 (j u)^2 over the same D, each given with its
// linear term squared. Scaled by fm so that every coefficient is of order
// one whatever the frequency; its kind gives it (SectionModel::power).
struct StagePower {
    double n0, n1Squared, n2, d0, d1Squared, d2;

    // A band-pass, b2 u^2 / ((1 - c u^2)^2 + d2 u^2).
    static StagePower bandPass(double b2, double c, double d2) { return {0, b2, 0, 1, d2, c}; }

    double operator()(double u2) const
    {
        const double a = n0 - n2 * u2, e = d0 - d2 * u2;
        return (a * a + n1Squared * u2) / (e * e + d1Squared * u2);
    }
};

// Points in x = ln(f / fm), ascending, with u^2 = exp(2 x) alongside.
struct Grid {
    std::vector<double> x, u2;
};

// A stage's resonance in x and its half-power half-width asinh(1 / (2 Q)).
struct Resonance {
    double x, halfWidth;
};

// A built cascade's reference frequency (the geometric middle of its stages'
// f0) and its stages' resonances, from each stage's f0 and Q.
struct Layout {
    double fm;
    std::vector<Resonance> resonances;
};

Layout layoutOf(std::span<const Figures> stages);

// The product of the stages' |H|^2 at x.
inline double idealPower(std::span<const StagePower> stages, double x)
{
    const double u2 = std::exp(2 * x);
    double product = 1;
    for (const StagePower &s : stages)
        product *= s(u2);
    return product;
}

// Each point's step is 1/16 of its distance to the nearest resonance, but no
// less than 1/16 of that resonance's half-width: fine where the response
// turns, coarse far out. Spans three half-widths beyond the outer resonances.
Grid makeGrid(std::span<const Resonance> resonances);

// Stays where exp(2 x) is finite and its square overflows only to infinity,
// which makes |H|^2 zero rather than NaN.
constexpr double kLargestX = 300;

struct Shape {
    double peak;         // the largest |H|^2
    double low, high;    // the outermost x where |H|^2 = level * peak
    double least;        // least |H|^2 between the outermost maxima; peak with one maximum
    double low3, high3;  // the same at half the peak: the -3 dB edges
};

inline const double kHalfPowerRatio = std::sqrt(0.5);  // -3 dB as a ratio of |H|

namespace analysis {

constexpr double kInvPhi = 0.6180339887498949;
constexpr int kMaxSteps = 200;
constexpr double kCrossingTolerance = 1e-13;  // in x, far below 1e-9 relative in f
constexpr double kExtremumShrink = 1e-5;      // of the bracket: the value is then within ~1e-10

// Golden section for the largest `sign * f` on [a, b]; returns {x, f(x)}.
template <class F>
std::pair<double, double> golden(const F &f, double a, double b, double sign)
{
    const double tolerance = (b - a) * kExtremumShrink;
    double x1 = b - kInvPhi * (b - a), x2 = a + kInvPhi * (b - a);
    double f1 = sign * f(x1), f2 = sign * f(x2);
    for (int i = 0; i < kMaxSteps && b - a > tolerance; ++i) {
        if (f1 < f2) {
            a = x1, x1 = x2, f1 = f2;
            x2 = a + kInvPhi * (b - a), f2 = sign * f(x2);
        } else {
            b = x2, x2 = x1, f2 = f1;
            x1 = b - kInvPhi * (b - a), f1 = sign * f(x1);
        }
    }
    return f1 < f2 ? std::pair{x2, sign * f2} : std::pair{x1, sign * f1};
}

// From an end point of the grid that is a maximum there, walks outward
// (direction -1 or +1) in doubling steps while |H| still rises, and returns
// the bracket of the maximum beyond the grid.
template <class F>
std::pair<double, double> bracketBeyond(const F &f, double x, double step, double direction)
{
    double before = x, at = x, value = f(x);
    for (int i = 0; i < kMaxSteps && std::abs(at) < kLargestX; ++i, step *= 2) {
        const double next = std::clamp(at + direction * step, -kLargestX, kLargestX);
        const double nextValue = f(next);
        if (!(nextValue > value))
            return {std::min(before, next), std::max(before, next)};
        before = at, at = next, value = nextValue;
    }
    return {std::min(before, at), std::max(before, at)};
}

// From `inside` (at or above level) walks outward until |H|^2 is below level.
template <class F>
double outsideBeyond(const F &f, double inside, double step, double direction, double level)
{
    double outside = inside;
    for (int i = 0; i < kMaxSteps; ++i, step *= 2) {
        outside = std::clamp(inside + direction * step, -kLargestX, kLargestX);
        if (f(outside) < level)
            break;
    }
    return outside;
}

template <class F>
double crossing(const F &f, double inside, double outside, double level)
{
    for (int i = 0; i < kMaxSteps && std::abs(outside - inside) > kCrossingTolerance; ++i) {
        const double middle = (inside + outside) / 2;
        (f(middle) >= level ? inside : outside) = middle;
    }
    return (inside + outside) / 2;
}

struct Maximum {
    double x, value;
    std::size_t index;  // the grid point it was found at
};

}  // namespace analysis

// `power` gives |H|^2 at x; `values` are its values on the grid. `edgeRatio`
// is the edge level over the peak, as a ratio of |H|. The least value between
// the maxima is searched only when `withLeast`.
template <class Power>
Shape analyse(const Power &power, const Grid &grid, std::span<const double> values, double edgeRatio, bool withLeast)
{
    using namespace analysis;
    const std::vector<double> &x = grid.x;
    const std::size_t n = x.size();
    const double firstStep = x[1] - x[0], lastStep = x[n - 1] - x[n - 2];

    std::vector<Maximum> maxima;
    if (values[0] > values[1]) {
        const auto [a, b] = bracketBeyond(power, x[0], firstStep, -1);
        const auto [at, value] = golden(power, a, b, 1);
        maxima.push_back({at, value, 0});
    }
    for (std::size_t i = 1; i + 1 < n; ++i)
        if (values[i] > values[i - 1] && values[i] >= values[i + 1]) {
            const auto [at, value] = golden(power, x[i - 1], x[i + 1], 1);
            maxima.push_back({at, value, i});
        }
    if (values[n - 1] > values[n - 2]) {
        const auto [a, b] = bracketBeyond(power, x[n - 1], lastStep, +1);
        const auto [at, value] = golden(power, a, b, 1);
        maxima.push_back({at, value, n - 1});
    }
    Shape shape{0, 0, 0, 0, 0, 0};
    for (const Maximum &m : maxima)
        shape.peak = std::max(shape.peak, m.value);
    for (std::size_t i = 0; i < n; ++i)
        shape.peak = std::max(shape.peak, values[i]);

    // The outermost points known to be at or above level; every grid point
    // beyond them is below it, so one crossing lies between.
    auto edges = [&](double level) -> std::pair<double, double> {
        double lowest = INFINITY, highest = -INFINITY;
        for (std::size_t i = 0; i < n; ++i)
            if (values[i] >= level) {
                lowest = std::min(lowest, x[i]);
                highest = std::max(highest, x[i]);
            }
        for (const Maximum &m : maxima)
            if (m.value >= level) {
                lowest = std::min(lowest, m.x);
                highest = std::max(highest, m.x);
            }
        if (!std::isfinite(lowest))
            return {NAN, NAN};
        const auto below = std::ranges::lower_bound(x, lowest);
        const double lowOutside =
            below == x.begin() ? outsideBeyond(power, lowest, firstStep, -1, level) : *(below - 1);
        const auto above = std::ranges::upper_bound(x, highest);
        const double highOutside = above == x.end() ? outsideBeyond(power, highest, lastStep, +1, level) : *above;
        return {crossing(power, lowest, lowOutside, level), crossing(power, highest, highOutside, level)};
    };
    std::tie(shape.low, shape.high) = edges(shape.peak * edgeRatio * edgeRatio);
    if (!std::isfinite(shape.low))
        return {shape.peak, NAN, NAN, NAN, NAN, NAN};
    if (edgeRatio == kHalfPowerRatio)
        shape.low3 = shape.low, shape.high3 = shape.high;
    else
        std::tie(shape.low3, shape.high3) = edges(shape.peak / 2);

    shape.least = shape.peak;
    if (withLeast && maxima.size() >= 2) {
        const std::size_t first = maxima.front().index, last = maxima.back().index;
        for (std::size_t i = first + 1; i < last; ++i) {
            shape.least = std::min(shape.least, values[i]);
            if (values[i] < values[i - 1] && values[i] <= values[i + 1])
                shape.least = std::min(shape.least, golden(power, x[i - 1], x[i + 1], -1).second);
        }
    }
    return shape;
}

}  // namespace zentavo::circuit::detail
