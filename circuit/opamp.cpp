// H(s) = -A N / (A D + D'), from the nodal equations at X and at the
// inverting input with Vout = -A Vin-; A -> infinity gives the ideal -N / D.
#include "circuit/opamp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// N = n1 s, D = d2 s^2 + d1 s + d0, D' = d2 s^2 + e1 s + d0.
struct Polynomials {
    double n1, d2, d1, e1, d0;

    explicit Polynomials(const Parts &p)
        : n1(p.c2 * p.r2 * p.r3)
        , d2(p.c1 * p.c2 * p.r1 * p.r2 * p.r3)
        , d1((p.c1 + p.c2) * p.r1 * p.r2)
        , e1(p.c1 * p.r1 * p.r2 + p.c2 * p.r1 * p.r2 + p.c2 * p.r1 * p.r3 + p.c2 * p.r2 * p.r3)
        , d0(p.r1 + p.r2)
    {}

    std::complex<double> ideal(double w) const { return -std::complex(0.0, n1 * w) / d(w); }

    std::complex<double> withOpAmp(const OpAmp &opamp, double w) const
    {
        const std::complex<double> a = opamp.a0 / std::complex(1.0, w * opamp.a0 / (kTwoPi * opamp.gbw));
        return -a * std::complex(0.0, n1 * w) / (a * d(w) + std::complex(d0 - d2 * w * w, e1 * w));
    }

    std::complex<double> d(double w) const { return {d0 - d2 * w * w, d1 * w}; }
};

// |H|^2 as a function of ln f, the variable every search below works in.
class PowerGain {
public:
    PowerGain(const Parts &parts, const OpAmp &opamp)
        : m_poly(parts)
        , m_opamp(opamp)
    {}
    double operator()(double lnF) const { return std::norm(m_poly.withOpAmp(m_opamp, kTwoPi * std::exp(lnF))); }

private:
    Polynomials m_poly;
    OpAmp m_opamp;
};

constexpr double kInvPhi = 0.6180339887498949;  // 1 / golden ratio
constexpr double kPeakTolerance = 1e-10;        // in ln f
constexpr double kEdgeTolerance = 1e-13;        // in ln f
constexpr int kMaxSteps = 200;

struct Interval {
    double low, high;
};

// Walks uphill from `start` in steps that double until |H| falls again; the
// peak then lies between the last two points before the fall.
Interval bracketPeak(const PowerGain &power, double start, double step)
{
    double middle = start;
    double value = power(middle);
    if (power(middle - step) > value)
        step = -step;
    else if (power(middle + step) <= value)
        return {middle - step, middle + step};
    double previous = middle - step;
    for (int i = 0; i < kMaxSteps; ++i, step *= 2) {
        const double next = middle + step;
        const double nextValue = power(next);
        if (nextValue <= value)
            return {std::min(previous, next), std::max(previous, next)};
        previous = middle;
        middle = next;
        value = nextValue;
    }
    return {middle, middle};
}

double goldenSectionMaximum(const PowerGain &power, Interval span)
{
    double a = span.low, b = span.high;
    double x1 = b - kInvPhi * (b - a), x2 = a + kInvPhi * (b - a);
    double f1 = power(x1), f2 = power(x2);
    while (b - a > kPeakTolerance) {
        if (f1 < f2) {
            a = x1, x1 = x2, f1 = f2;
            x2 = a + kInvPhi * (b - a), f2 = power(x2);
        } else {
            b = x2, x2 = x1, f2 = f1;
            x1 = b - kInvPhi * (b - a), f1 = power(x1);
        }
    }
    return (a + b) / 2;
}

// Where |H|^2 falls to `level` on one side of the peak (direction +1 or -1).
double halfPowerPoint(const PowerGain &power, double peak, double level, double step, double direction)
{
    double inside = peak, outside = peak + direction * step;
    for (int i = 0; i < kMaxSteps && power(outside) > level; ++i) {
        inside = outside;
        step *= 2;
        outside = peak + direction * step;
    }
    for (int i = 0; i < kMaxSteps && std::abs(outside - inside) > kEdgeTolerance; ++i) {
        const double middle = (inside + outside) / 2;
        (power(middle) > level ? inside : outside) = middle;
    }
    return (inside + outside) / 2;
}

}  // namespace

std::complex<double> transfer(const Parts &parts, double frequency)
{
    return Polynomials(parts).ideal(kTwoPi * frequency);
}

std::complex<double> transfer(const Parts &parts, const OpAmp &opamp, double frequency)
{
    return Polynomials(parts).withOpAmp(opamp, kTwoPi * frequency);
}

Figures realisedFigures(const Parts &parts, const OpAmp &opamp)
{
    const Figures ideal = idealFigures(parts);
    const PowerGain power(parts, opamp);
    // A step well inside the ideal peak's half-power width.
    const double step = 0.1 / std::max(1.0, ideal.q);
    const double peak = goldenSectionMaximum(power, bracketPeak(power, std::log(ideal.f0), step));
    const double peakPower = power(peak);
    const double low = halfPowerPoint(power, peak, peakPower / 2, step, -1);
    const double high = halfPowerPoint(power, peak, peakPower / 2, step, +1);
    const double f0 = std::exp(peak);
    const double b = std::exp(high) - std::exp(low);
    return {f0, b, std::sqrt(peakPower), f0 / b};
}

std::optional<double> gbwNeeded(const Parts &parts, double a0)
{
    constexpr double kAllowed = 0.01;
    constexpr double kStep = 4;
    const Figures ideal = idealFigures(parts);
    auto closeEnough = [&](double gbw) {
        const Figures real = realisedFigures(parts, {gbw, a0});
        return std::abs(real.f0 / ideal.f0 - 1) <= kAllowed && std::abs(real.q / ideal.q - 1) <= kAllowed
               && std::abs(real.g / ideal.g - 1) <= kAllowed;
    };
    if (!closeEnough(INFINITY))
        return std::nullopt;

    // Bracket the threshold between a GBW that is too slow and one that is
    // enough, starting near where an MFB stage usually needs it, then halve
    // the bracket on a log scale until it is within 1 %.
    double enough = 100 * ideal.f0 * std::max(1.0, 2 * ideal.q * ideal.q);
    double tooSlow = enough;
    if (closeEnough(enough)) {
        do
            tooSlow /= kStep;
        while (closeEnough(tooSlow) && tooSlow > ideal.f0 * 1e-6);
        enough = tooSlow * kStep;
    } else {
        do
            enough *= kStep;
        while (!closeEnough(enough) && std::isfinite(enough));
        if (!std::isfinite(enough))
            return std::nullopt;
        tooSlow = enough / kStep;
    }
    while (enough > tooSlow * (1 + kAllowed)) {
        const double middle = std::sqrt(enough * tooSlow);
        (closeEnough(middle) ? enough : tooSlow) = middle;
    }
    return enough;
}

}  // namespace zentavo::circuit
