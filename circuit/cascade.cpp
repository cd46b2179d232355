// The cascade design from the prototype's poles, and the figures of a built
// cascade found on a log grid around its stages' resonances.
#include "circuit/cascade.h"

#include "circuit/cascade_analysis.h"
#include "circuit/hp_lp.h"
#include "circuit/last_call.h"
#include "circuit/section_kind.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace zentavo::circuit {
namespace {

using Complex = std::complex<double>;
using detail::StagePower;

// Stage w0 and Q in units of wm, from the band-pass poles that one prototype
// pole p gives: the roots of s^2 - p bw s + 1.
struct UnitStage {
    double w0, q;
};

std::vector<UnitStage> unitStages(const std::vector<Complex> &poles, double bw)
{
    std::vector<UnitStage> stages;
    for (Complex p : poles) {
        if (p.imag() < 0)
            continue;  // its conjugate gives the conjugate roots
        if (p.imag() == 0) {
            // Roots with product 1 and sum p bw: conjugate, or two real ones
            // on a very wide band; either way one stage at wm.
            stages.push_back({1, 1 / (-p.real() * bw)});
            continue;
        }
        // The root of larger magnitude without cancellation, the other from
        // the product of the roots being 1.
        const Complex b = -p * bw;
        Complex root = std::sqrt(b * b - 4.0);
        if ((std::conj(b) * root).real() < 0)
            root = -root;
        const Complex s1 = -(b + root) / 2.0, s2 = 1.0 / s1;
        for (Complex s : {s1, s2})
            stages.push_back({std::abs(s), std::abs(s) / (-2 * s.real())});
    }
    std::ranges::sort(stages, {}, &UnitStage::w0);
    return stages;
}

// |H| of a unit-peak stage at wm.
double levelAtCentre(const UnitStage &s)
{
    const double damping = s.w0 / s.q;
    return damping / std::hypot(s.w0 * s.w0 - 1, damping);
}

bool validBand(double fl, double fh)
{
    return fl > 0 && fh > fl && std::isfinite(fh);
}

template <class Power>
CascadeFigures figuresOf(const Power &power, const detail::Layout &layout, const Prototype &prototype)
{
    const detail::Grid grid = detail::makeGrid(layout.resonances);
    std::vector<double> values(grid.x.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = power(grid.x[i]);
    const detail::Shape shape = detail::analyse(power, grid, values, edgeLevel(prototype), true);
    const double fl = layout.fm * std::exp(shape.low), fh = layout.fm * std::exp(shape.high);
    const double fm = std::sqrt(fl) * std::sqrt(fh);  // apart: fl fh may leave the double range
    return {fl,
            fh,
            fm,
            fh - fl,
            std::sqrt(shape.peak),
            10 * std::log10(shape.peak / shape.least),
            layout.fm * std::exp(shape.low3),
            layout.fm * std::exp(shape.high3)};
}

}  // namespace

std::vector<Stage> bandPassStages(const Prototype &prototype, double fl, double fh, double gain)
{
    if (!isValid(prototype) || !validBand(fl, fh) || !(std::abs(gain) > 0) || !std::isfinite(gain))
        return {};
    const double fm = std::sqrt(fl * fh);
    const std::vector<UnitStage> unit = unitStages(prototypePoles(prototype), (fh - fl) / fm);
    // The whole is |gain| centreLevel at fm, shared equally (geometrically).
    const double eachAtCentre =
        std::pow(std::abs(gain) * centreLevel(prototype), 1.0 / static_cast<double>(unit.size()));
    std::vector<Stage> stages;
    for (const UnitStage &s : unit)
        stages.push_back({fm * s.w0, s.q, eachAtCentre / levelAtCentre(s)});
    return stages;
}

std::string_view topologyKey(Topology topology)
{
    return topology == Topology::Staggered ? "staggered" : "hp-lp";
}

CascadeDesign designEitherForm(CascadeRequest request)
{
    const bool wide = request.fh > 2 * request.fl;
    request.topology = wide ? Topology::HighPassLowPass : Topology::Staggered;
    CascadeDesign first = designCascade(request);
    if (first.error != (wide ? DesignError::BandTooNarrow : DesignError::GainTooHigh))
        return first;
    request.topology = wide ? Topology::Staggered : Topology::HighPassLowPass;
    CascadeDesign second = designCascade(request);
    return second.exists() ? second : first;
}

CascadeDesign designCascade(const CascadeRequest &request)
{
    if (request.topology == Topology::HighPassLowPass)
        return designHighPassLowPass(request);
    CascadeDesign design;
    design.request = request;
    design.stages = bandPassStages(request.prototype, request.fl, request.fh, request.gain);
    if (design.stages.empty() || !(request.c > 0) || !std::isfinite(request.c)) {
        design.error = DesignError::InvalidInput;
        design.stages.clear();
        return design;
    }
    const int n = static_cast<int>(design.stages.size());
    design.sign = n % 2 ? -1 : 1;
    // Each stage's peak gain scales with the shared gain at fm, which is
    // |gain|^(1/n) times a constant; so does the limit 2 Q^2.
    const double eachAtCentre = std::pow(std::abs(request.gain) * centreLevel(request.prototype), 1.0 / n);
    double worstUse = 0, limitAtCentre = INFINITY;
    const SectionModel &kind = modelOf(kStaggeredKind);
    for (int i = 0; i < n; ++i) {
        const Stage &s = design.stages[static_cast<std::size_t>(i)];
        const double limit = kind.gainLimit(s.q);
        limitAtCentre = std::min(limitAtCentre, limit * eachAtCentre / s.gain);
        if (s.gain / limit > worstUse)
            worstUse = s.gain / limit, design.failingStage = i;
    }
    design.maxGain = std::pow(limitAtCentre, n) / centreLevel(request.prototype);
    if (worstUse >= 1) {
        design.error = DesignError::GainTooHigh;
        return design;
    }
    design.failingStage = -1;
    for (const Stage &s : design.stages)
        design.parts.push_back(stageParts(s, request.c));
    return design;
}

Section stageParts(const Stage &s, double c)
{
    return modelOf(kStaggeredKind).design(s.f0, s.q, s.gain, c);
}

std::vector<Section> idealParts(const CascadeDesign &design)
{
    if (!design.opamp)
        return design.parts;
    std::vector<Section> ideal;
    for (const Stage &s : design.stages)
        ideal.push_back(stageParts(s, design.request.c));
    return ideal;
}

std::complex<double> cascadeTransfer(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                                     double frequency)
{
    Complex h = 1;
    for (const Section &s : stages)
        h *= transfer(s, opamp, frequency);
    return h;
}

CascadeFigures realisedCascade(std::span<const Section> stages, const Prototype &prototype)
{
    std::vector<Figures> figures;
    for (const Section &s : stages)
        figures.push_back(idealFigures(s));
    const detail::Layout layout = detail::layoutOf(figures);
    std::vector<StagePower> powers;
    for (const Section &s : stages)
        powers.push_back(modelOf(s).power(s, layout.fm));
    auto power = [&](double x) { return detail::idealPower(powers, x); };
    return figuresOf(power, layout, prototype);
}

Response wholeResponse(std::span<const Section> stages)
{
    const auto alike = [&](Response r) {
        return std::ranges::all_of(stages, [&](const Section &s) { return modelOf(s).response == r; });
    };
    for (const Response r : {Response::LowPass, Response::HighPass})
        if (!stages.empty() && alike(r))
            return r;
    return Response::BandPass;
}

namespace {

// What the band as built depends on: the transfer reads only GBW and A0.
struct BandKey {
    std::vector<Section> stages;
    bool opamp;
    double gbw, a0;
    friend bool operator==(const BandKey &, const BandKey &) = default;
};

}  // namespace

BuiltBand builtBand(std::span<const Section> stages, const std::optional<OpAmp> &opamp)
{
    constexpr Prototype kHalfPower{Family::Butterworth};
    if (opamp || stages.size() != 1 || modelOf(stages.front()).response != Response::BandPass) {
        // The time, noise and headroom figures of one analysis each need it.
        const BandKey key{
            {stages.begin(), stages.end()}, opamp.has_value(), opamp ? opamp->gbw : 0, opamp ? opamp->a0 : 0};
        const CascadeFigures f = detail::keptFromLastCall<BandKey, CascadeFigures>(
            key, [&] { return realisedCascade(stages, opamp, kHalfPower); });
        switch (wholeResponse(stages)) {
        case Response::LowPass: return {0, f.fh, f.fh};
        case Response::HighPass: return {f.fl, f.fh, f.fl};
        case Response::BandPass: break;
        }
        return {f.fl, f.fh, f.fm};
    }
    // One ideal band-pass stage in closed form, which holds for parts of any size:
    // |H| / peak = 1 / sqrt(1 + Q^2 (u - 1/u)^2) at u = f / f0.
    const Figures f = idealFigures(stages.front());
    const double level = std::sqrt(0.5);
    const double half = std::sqrt(1 / (level * level) - 1) / (2 * f.q);
    const double high = half + std::sqrt(half * half + 1);
    return {f.f0 / high, f.f0 * high, f.f0};
}

CascadeFigures realisedCascade(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                               const Prototype &prototype)
{
    if (!opamp)
        return realisedCascade(stages, prototype);
    // The op-amp moves each stage's resonance; the grid follows it.
    std::vector<Figures> figures;
    for (const Section &s : stages) {
        const Figures real = realisedFigures(s, *opamp);
        figures.push_back(
            real.f0 > 0 && real.q > 0 && std::isfinite(real.f0) && std::isfinite(real.q) ? real : idealFigures(s));
    }
    const detail::Layout layout = detail::layoutOf(figures);
    auto power = [&](double x) { return std::norm(cascadeTransfer(stages, opamp, layout.fm * std::exp(x))); };
    return figuresOf(power, layout, prototype);
}

std::optional<double> cascadeGbwNeeded(std::span<const Section> stages, double a0, const Prototype &prototype)
{
    constexpr double kAllowed = 0.01;
    constexpr double kStep = 4;
    constexpr int kMaxSteps = 100;
    const CascadeFigures ideal = realisedCascade(stages, prototype);
    auto closeEnough = [&](double gbw) {
        const CascadeFigures real = realisedCascade(stages, OpAmp{gbw, a0}, prototype);
        return std::abs(real.fm / ideal.fm - 1) <= kAllowed && std::abs(real.b / ideal.b - 1) <= kAllowed
               && std::abs(real.g / ideal.g - 1) <= kAllowed;
    };
    if (!closeEnough(INFINITY))
        return std::nullopt;

    // Bracket the threshold between a GBW too slow and one enough, starting
    // where an MFB stage usually needs it, then halve on a log scale to 1 %.
    double start = 0;
    for (const Section &s : stages) {
        const Figures f = idealFigures(s);
        start = std::max(start, 100 * f.f0 * std::max(1.0, 2 * f.q * f.q));
    }
    double enough = start, tooSlow = start;
    int steps = 0;
    if (closeEnough(start)) {
        do
            tooSlow /= kStep;
        while (closeEnough(tooSlow) && ++steps < kMaxSteps);
        if (steps == kMaxSteps)
            return tooSlow;
        enough = tooSlow * kStep;
    } else {
        do
            enough *= kStep;
        while (!closeEnough(enough) && ++steps < kMaxSteps);
        if (steps == kMaxSteps)
            return std::nullopt;
        tooSlow = enough / kStep;
    }
    for (int i = 0; i < kMaxSteps && enough > tooSlow * (1 + kAllowed); ++i) {
        const double middle = std::sqrt(enough * tooSlow);
        (closeEnough(middle) ? enough : tooSlow) = middle;
    }
    return enough;
}

}  // namespace zentavo::circuit
