// A section's transfer with the op-amp, and the searches for its realised
// figures and for the op-amp it needs, all on the normalised form.
#include "circuit/opamp.h"

#include "circuit/pass_section.h"
#include "circuit/section_kind.h"

#include <algorithm>
#include <cmath>

namespace zentavo::circuit {
namespace {

using Wide = long double;
using WideComplex = std::complex<Wide>;

// A quadratic at p = j u, given u^2.
WideComplex valueAt(const detail::Quadratic &q, Wide u, Wide u2)
{
    return {q.c0 - q.c2 * u2, q.c1 * u};
}

// The section's normalised transfer with the op-amp's 1/A = 1/a0 + p f0/gbw
// (detail::SecondOrder). Extended precision holds the op-amp's figures
// relative to the section's (f0/gbw may lie anywhere in 10^+-632) and |H|^2
// of any of them.
struct Normalised {
    detail::SecondOrder model;
    Wide invA0 = 0, invGbw = 0;  // zero for an ideal op-amp

    Normalised(const Section &section, const std::optional<OpAmp> &opamp)
        : model(modelOf(section).secondOrder(section))
    {
        // An unlimited figure leaves its zero: x87 divides by infinity in
        // microcode, ten times a whole call's time.
        if (opamp && std::isfinite(opamp->a0))
            invA0 = 1 / static_cast<Wide>(opamp->a0);
        if (opamp && std::isfinite(opamp->gbw))
            invGbw = model.f0 / opamp->gbw;
    }

    Wide f0() const { return model.f0; }
    Wide q() const { return 1 / model.d.c1; }
    Wide g() const { return model.n.c1 / model.d.c1; }

    WideComplex at(Wide u) const
    {
        const Wide u2 = u * u;
        const WideComplex invA(invA0, u * invGbw);
        return -valueAt(model.n, u, u2) / (valueAt(model.d, u, u2) + valueAt(model.dPrime, u, u2) * invA);
    }
};

// Searches run in x = ln u and stay where u^3 times any op-amp ratio is
// still an extended number; every peak and edge of a filter in the double
// range lies far inside.
constexpr Wide kLargestX = 2000;
constexpr Wide kInvPhi = 0.6180339887498948482L;  // 1 / golden ratio
constexpr Wide kPeakTolerance = 1e-10;            // in ln f
constexpr Wide kEdgeTolerance = 1e-13;            // in ln f
constexpr int kMaxSteps = 200;

// |H|^2 as a function of x.
class PowerGain {
public:
    explicit PowerGain(const Normalised &filter)
        : m_filter(filter)
    {}
    Wide operator()(Wide x) const { return std::norm(m_filter.at(std::exp(std::clamp(x, -kLargestX, kLargestX)))); }

private:
    const Normalised &m_filter;
};

struct Interval {
    Wide low, high;
};

Wide clampX(Wide x)
{
    return std::clamp(x, -kLargestX, kLargestX);
}

// Walks uphill from `start` in steps that double until |H| falls again; the
// peak then lies between the last two points before the fall.
Interval bracketPeak(const PowerGain &power, Wide start, Wide step)
{
    Wide middle = start;
    Wide value = power(middle);
    if (power(middle - step) > value)
        step = -step;
    else if (power(middle + step) <= value)
        return {middle - step, middle + step};
    Wide previous = middle - step;
    for (int i = 0; i < kMaxSteps; ++i, step *= 2) {
        const Wide next = clampX(middle + step);
        const Wide nextValue = power(next);
        if (nextValue <= value || next == middle)
            return {std::min(previous, next), std::max(previous, next)};
        previous = middle;
        middle = next;
        value = nextValue;
    }
    return {middle, middle};
}

Wide goldenSectionMaximum(const PowerGain &power, Interval span)
{
    Wide a = span.low, b = span.high;
    Wide x1 = b - kInvPhi * (b - a), x2 = a + kInvPhi * (b - a);
    Wide f1 = power(x1), f2 = power(x2);
    for (int i = 0; i < 4 * kMaxSteps && b - a > kPeakTolerance; ++i) {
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
Wide halfPowerPoint(const PowerGain &power, Wide peak, Wide level, Wide step, Wide direction)
{
    Wide inside = peak, outside = clampX(peak + direction * step);
    for (int i = 0; i < kMaxSteps && power(outside) > level && outside != inside; ++i) {
        inside = outside;
        step *= 2;
        outside = clampX(peak + direction * step);
    }
    for (int i = 0; i < kMaxSteps && std::abs(outside - inside) > kEdgeTolerance; ++i) {
        const Wide middle = (inside + outside) / 2;
        (power(middle) > level ? inside : outside) = middle;
    }
    return (inside + outside) / 2;
}

// The realised response relative to the ideal f0: the peak's u and |H|, and
// the bandwidth in units of f0.
struct Shape {
    Wide u, g, b;
};

Shape shapeOf(const Normalised &filter)
{
    const PowerGain power(filter);
    // A step well inside the ideal peak's half-power width.
    const Wide step = 0.1L / std::max<Wide>(1, filter.q());
    const Wide peak = goldenSectionMaximum(power, bracketPeak(power, 0, step));
    const Wide peakPower = power(peak);
    const Wide low = halfPowerPoint(power, peak, peakPower / 2, step, -1);
    const Wide high = halfPowerPoint(power, peak, peakPower / 2, step, +1);
    return {std::exp(peak), std::sqrt(peakPower), std::exp(high) - std::exp(low)};
}

// A low- or high-pass's figures in units of its natural f0: the corner where
// |H| is 1/sqrt 2 of the pass band (GBW aside, a0 kept), and Q as |H| over
// the pass band where H is in quadrature with it. There Re(Den(j u)) = 0,
// whatever the op-amp: Den's odd powers are imaginary on the axis, so
// u^2 = den0 / den2; a first-order kind's Q is 1/2.
struct PassShape {
    Wide corner, g, q;
};

PassShape passShapeOf(const Normalised &filter, const SectionModel &model)
{
    const detail::SecondOrder &m = filter.model;
    const bool low = model.response == Response::LowPass;
    const auto inBand = [&](const detail::Quadratic &q) { return low ? q.c0 : model.order == 1 ? q.c1 : q.c2; };
    const Wide g = std::abs(inBand(m.n) / (inBand(m.d) + inBand(m.dPrime) * filter.invA0));
    const Wide level = g * g / 2;
    const PowerGain power(filter);
    // From the ideal corner, outward until below the level, inward until at it.
    const Wide ratio = model.order == 1 ? 1 : static_cast<Wide>(lowPassCornerRatio(1 / m.d.c1));
    const Wide outward = low ? 1 : -1;
    Wide inside = std::log(low ? ratio : 1 / ratio), outside = inside;
    Wide step = 0.1L;
    if (power(inside) >= level) {
        for (int i = 0; i < kMaxSteps && power(outside) >= level; ++i, step *= 2)
            outside = clampX(inside + outward * step);
    } else {
        for (int i = 0; i < kMaxSteps && power(inside) < level; ++i, step *= 2)
            inside = clampX(outside - outward * step);
        if (power(inside) < level)
            return {NAN, g, NAN};
    }
    for (int i = 0; i < kMaxSteps && std::abs(outside - inside) > kEdgeTolerance; ++i) {
        const Wide middle = (inside + outside) / 2;
        (power(middle) >= level ? inside : outside) = middle;
    }
    const Wide corner = std::exp((inside + outside) / 2);
    if (model.order == 1)
        return {corner, g, 0.5L};
    const Wide den0 = m.d.c0 + m.dPrime.c0 * filter.invA0;
    const Wide den2 = m.d.c2 + m.dPrime.c2 * filter.invA0 + m.dPrime.c1 * filter.invGbw;
    return {corner, g, std::abs(filter.at(std::sqrt(den0 / den2))) / g};
}

bool withinOnePercent(const PassShape &real, const PassShape &ideal)
{
    constexpr Wide kAllowed = 0.01;
    return std::abs(real.corner / ideal.corner - 1) <= kAllowed && std::abs(real.q / ideal.q - 1) <= kAllowed
           && std::abs(real.g / ideal.g - 1) <= kAllowed;
}

bool withinOnePercent(const Shape &real, const Normalised &ideal)
{
    constexpr Wide kAllowed = 0.01;
    const Wide q = real.u / real.b;
    return std::abs(real.u - 1) <= kAllowed && std::abs(q / ideal.q() - 1) <= kAllowed
           && std::abs(real.g / ideal.g() - 1) <= kAllowed;
}

}  // namespace

std::complex<double> transfer(const Section &section, const std::optional<OpAmp> &opamp, double frequency)
{
    return std::complex<double>(wideTransfer(section, opamp, frequency));
}

std::complex<long double> wideTransfer(const Section &section, const std::optional<OpAmp> &opamp, double frequency)
{
    const Normalised filter(section, opamp);
    return filter.at(frequency / filter.f0());
}

Figures realisedFigures(const Section &section, const OpAmp &opamp)
{
    const Normalised filter(section, opamp);
    if (const SectionModel &model = modelOf(section); model.response != Response::BandPass) {
        const PassShape pass = passShapeOf(filter, model);
        const Wide f0 = filter.f0() * pass.corner;
        return {static_cast<double>(f0), static_cast<double>(f0 / pass.q), static_cast<double>(pass.g),
                static_cast<double>(pass.q)};
    }
    const Shape shape = shapeOf(filter);
    return {static_cast<double>(filter.f0() * shape.u), static_cast<double>(filter.f0() * shape.b),
            static_cast<double>(shape.g), static_cast<double>(shape.u / shape.b)};
}

std::optional<double> gbwNeeded(const Section &section, double a0)
{
    constexpr Wide kAllowed = 0.01;
    constexpr Wide kStep = 4;
    const Normalised ideal(section, std::nullopt);
    const SectionModel &model = modelOf(section);
    const bool bandPass = model.response == Response::BandPass;
    const PassShape idealPass = bandPass ? PassShape{} : passShapeOf(ideal, model);
    // GBW in units of f0; infinite for an unlimited one.
    auto closeEnough = [&](Wide gbw) {
        Normalised real = ideal;
        real.invA0 = 1 / static_cast<Wide>(a0);
        real.invGbw = 1 / gbw;
        return bandPass ? withinOnePercent(shapeOf(real), ideal)
                        : withinOnePercent(passShapeOf(real, model), idealPass);
    };
    if (!closeEnough(INFINITY))
        return std::nullopt;

    // Bracket the threshold between a GBW that is too slow and one that is
    // enough, starting near where an MFB stage usually needs it, then halve
    // the bracket on a log scale until it is within 1 %. Unlimited GBW is
    // enough, so a finite one is too long before the steps run out.
    const Wide q = ideal.q();
    Wide enough = 100 * std::max<Wide>(1, 2 * q * q);
    Wide tooSlow = enough;
    if (closeEnough(enough)) {
        for (int i = 0; i < 2 * kMaxSteps && closeEnough(tooSlow) && tooSlow > 1e-6L; ++i)
            tooSlow /= kStep;
        enough = tooSlow * kStep;
    } else {
        for (int i = 0; i < 2 * kMaxSteps && !closeEnough(enough); ++i)
            enough *= kStep;
        if (!closeEnough(enough))
            return std::nullopt;
        tooSlow = enough / kStep;
    }
    for (int i = 0; i < kMaxSteps && enough > tooSlow * (1 + kAllowed); ++i) {
        const Wide middle = std::sqrt(enough * tooSlow);
        (closeEnough(middle) ? enough : tooSlow) = middle;
    }
    return static_cast<double>(enough * ideal.f0());
}

double a0Needed(const Section &section)
{
    return modelOf(section).a0Needed(section);
}

}  // namespace zentavo::circuit
