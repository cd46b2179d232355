// Newton's method on the logarithms of the three resistors against the
// logarithms of the three figures the op-amp model realises, from the
// closed-form estimate of what the op-amp does to f0 and Q.
#include "circuit/compensation.h"

#include "circuit/section_kind.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zentavo::circuit {
namespace {

using Vector = std::array<double, 3>;

constexpr int kMaxIterations = 60;
constexpr int kMaxHalvings = 20;
constexpr double kTolerance = 1e-10;  // on each log figure
constexpr double kStep = 1e-6;        // of log R, for the derivatives
constexpr double kMaxWander = 40;     // log R from the start: e^40 means no such part

// The kind's resistors are e^y in their order, its capacitors those of
// its design from c.
Section partsOf(const Vector &y, const Section &design)
{
    const SectionModel &kind = modelOf(design);
    Section section = design;
    std::size_t next = 0;
    for (std::size_t i = 0; i < kind.parts.size(); ++i)
        if (kind.parts[i].type == PartType::Resistor)
            section.values[i] = std::exp(y[next++]);
    return section;
}

// Log errors of f0, Q and g; NaN where the op-amp model has no figures.
Vector residual(const Vector &y, const Section &design, const Figures &target, const OpAmp &opamp)
{
    const Figures f = realisedFigures(partsOf(y, design), opamp);
    return {std::log(f.f0 / target.f0), std::log(f.q / target.q), std::log(f.g / target.g)};
}

double largest(const Vector &v)
{
    double worst = 0;
    for (double e : v)
        worst = std::isfinite(e) ? std::max(worst, std::abs(e)) : INFINITY;
    return worst;
}

// Solves J d = -r by Cramer's rule; NaN when J is singular.
Vector newtonStep(const std::array<Vector, 3> &columns, const Vector &r)
{
    auto det = [](const Vector &a, const Vector &b, const Vector &c) {
        return a[0] * (b[1] * c[2] - b[2] * c[1]) - b[0] * (a[1] * c[2] - a[2] * c[1])
               + c[0] * (a[1] * b[2] - a[2] * b[1]);
    };
    const Vector minus{-r[0], -r[1], -r[2]};
    const double d = det(columns[0], columns[1], columns[2]);
    return {det(minus, columns[1], columns[2]) / d, det(columns[0], minus, columns[2]) / d,
            det(columns[0], columns[1], minus) / d};
}

// The ideal design for figures the op-amp will move onto the target: it
// lowers f0 and raises Q by about sqrt(1 + 2 Q f0 / GBW). Where that asks
// too much gain of the ideal design, the target itself.
Section start(const SectionModel &kind, const Figures &target, double c, const OpAmp &opamp)
{
    const double k = std::sqrt(1 + 2 * target.q * target.f0 / opamp.gbw);
    Stage stage{target.f0 * k, target.q / k, target.g};
    if (!(kind.gainLimit(stage.q) > stage.gain))
        stage = {target.f0, target.q, target.g};
    return kind.design(stage.f0, stage.q, stage.gain, c);
}

Vector logResistors(const Section &s)
{
    const SectionModel &kind = modelOf(s);
    Vector y{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < kind.parts.size(); ++i)
        if (kind.parts[i].type == PartType::Resistor)
            y[next++] = std::log(s.values[i]);
    return y;
}

bool threeResistors(const SectionModel &kind)
{
    return std::ranges::count(kind.parts, PartType::Resistor, &PartInfo::type) == 3;
}

}  // namespace

std::optional<Section> compensateStage(const Figures &target, double c, const OpAmp &opamp, SectionKind kind)
{
    if (!threeResistors(modelOf(kind)))
        return std::nullopt;
    const Section design = start(modelOf(kind), target, c, opamp);
    Vector y = logResistors(design);
    const Vector origin = y;
    Vector r = residual(y, design, target, opamp);
    for (int iteration = 0; iteration < kMaxIterations && std::isfinite(largest(r)); ++iteration) {
        if (largest(r) <= kTolerance)
            return partsOf(y, design);
        std::array<Vector, 3> columns;
        for (std::size_t j = 0; j < 3; ++j) {
            Vector moved = y;
            moved[j] += kStep;
            const Vector rj = residual(moved, design, target, opamp);
            for (std::size_t i = 0; i < 3; ++i)
                columns[j][i] = (rj[i] - r[i]) / kStep;
        }
        const Vector d = newtonStep(columns, r);
        // Halve the step until it helps; none that helps means no solution near.
        double scale = 1;
        bool improved = false;
        for (int h = 0; h < kMaxHalvings && !improved; ++h, scale /= 2) {
            const Vector next{y[0] + scale * d[0], y[1] + scale * d[1], y[2] + scale * d[2]};
            const Vector rNext = residual(next, design, target, opamp);
            if (largest(rNext) < largest(r)) {
                y = next, r = rNext, improved = true;
            }
        }
        if (!improved)
            return std::nullopt;
        for (std::size_t i = 0; i < 3; ++i)
            if (!(std::abs(y[i] - origin[i]) < kMaxWander))
                return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> compensationGbwNeeded(const Figures &target, double c, double a0, SectionKind kind)
{
    constexpr double kAllowed = 0.01, kGrowth = 4;
    constexpr int kMaxSteps = 60;
    auto works = [&](double gbw) { return compensateStage(target, c, {gbw, a0}, kind).has_value(); };
    if (!works(INFINITY))
        return std::nullopt;
    double enough = 2 * target.q * target.f0;
    int steps = 0;
    while (!works(enough) && ++steps < kMaxSteps)
        enough *= kGrowth;
    if (steps == kMaxSteps)
        return std::nullopt;
    double tooSlow = enough;
    while (works(tooSlow) && tooSlow > target.f0 * 1e-6)
        tooSlow /= kGrowth;
    if (works(tooSlow))
        return tooSlow;
    for (int i = 0; i < kMaxSteps && enough > tooSlow * (1 + kAllowed); ++i) {
        const double middle = std::sqrt(enough * tooSlow);
        (works(middle) ? enough : tooSlow) = middle;
    }
    return enough;
}

CascadeCompensation compensateCascade(const CascadeDesign &design, const OpAmp &opamp)
{
    CascadeCompensation result{design, -1, std::nullopt, std::nullopt};
    if (design.request.topology == Topology::HighPassLowPass) {
        result.failingStage = 0;
        result.notOffered = kHpLpNotCompensated;
        return result;
    }
    const double c = design.request.c;
    for (std::size_t i = 0; i < design.parts.size(); ++i) {
        const Stage &s = design.stages[i];
        const Figures target{s.f0, s.f0 / s.q, s.gain, s.q};
        const std::optional<Section> parts = compensateStage(target, c, opamp, design.parts[i].kind);
        if (parts) {
            result.design.parts[i] = *parts;
            continue;
        }
        if (result.failingStage < 0)
            result.failingStage = static_cast<int>(i);
    }
    if (result.exists()) {
        result.design.opamp = opamp;
        return result;
    }
    // Every stage must have parts: the largest of the stages' needs.
    for (const Stage &s : design.stages) {
        const std::optional<double> gbw =
            compensationGbwNeeded({s.f0, s.f0 / s.q, s.gain, s.q}, c, opamp.a0, kStaggeredKind);
        if (!gbw) {
            result.gbwNeeded.reset();
            break;
        }
        result.gbwNeeded = std::max(result.gbwNeeded.value_or(0), *gbw);
    }
    result.design.parts = design.parts;
    return result;
}

}  // namespace zentavo::circuit
