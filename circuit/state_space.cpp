// The cascade in state space, stage by stage: each stage is its own small
// block fed by the one before, so no high-Q pole is lost in the coefficients
// of one long polynomial.
#include "circuit/state_space.h"

#include "circuit/cascade.h"
#include "circuit/section_kind.h"

#include <unsupported/Eigen/MatrixFunctions>

#include <algorithm>
#include <cmath>

namespace zentavo::circuit::detail {
namespace {

using Wide = long double;

// Past each row's last non-zero.
std::vector<std::size_t> rowEnds(const StateMatrix &m)
{
    std::vector<std::size_t> ends(static_cast<std::size_t>(m.rows()), 0);
    for (Eigen::Index i = 0; i < m.rows(); ++i)
        for (Eigen::Index j = 0; j < m.cols(); ++j)
            if (m(i, j) != 0)
                ends[static_cast<std::size_t>(i)] = static_cast<std::size_t>(j + 1);
    return ends;
}

}  // namespace

double referenceFrequency(std::span<const Section> stages)
{
    double lnSum = 0;
    for (const Section &s : stages)
        lnSum += std::log(idealFigures(s).f0);
    return std::exp(lnSum / static_cast<double>(std::max<std::size_t>(stages.size(), 1)));
}

LinearSystem cascadeSystem(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double reference,
                           Source source, double frequency)
{
    const std::size_t sourceStates = source == Source::Step ? 1 : 2;
    std::size_t n = sourceStates;
    for (const Section &s : stages)
        n += modelOf(s).stateCount(s, opamp, reference);
    const auto size = static_cast<Eigen::Index>(n);
    LinearSystem system{StateMatrix::Zero(size, size), std::vector<double>(n), std::vector<double>(n)};
    // The sine's generator: c' = -w s, s' = w c, the input is c; from (1, 0)
    // it is the cosine, from (0, -1) the sine.
    if (source == Source::Step) {
        system.initial[0] = 1;
    } else {
        const Wide w = frequency / static_cast<Wide>(reference);
        system.a(0, 1) = -w;
        system.a(1, 0) = w;
        system.initial[source == Source::Cosine ? 0 : 1] = source == Source::Cosine ? 1 : -1;
    }
    Tap tap{{{0, 1}}};
    std::size_t base = sourceStates;
    for (const Section &s : stages) {
        const SectionModel &model = modelOf(s);
        tap = model.addStates(system.a, base, s, opamp, reference, tap);
        base += model.stateCount(s, opamp, reference);
    }
    for (const Tap::Term &term : tap.terms)
        system.c[term.state] += static_cast<double>(term.weight);
    return system;
}

Stepper::Stepper(const LinearSystem &system, double step)
    : m_n(static_cast<std::size_t>(system.a.rows()))
    , m_phi(m_n * m_n)
    , m_c(system.c)
    , m_slope(m_n)
    , m_x(system.initial)
    , m_next(m_n)
{
    // Eigen's Pade approximant squares fewer times than a Taylor series would,
    // which keeps the step of a stiff block (an op-amp's pole) nearer exact.
    const StateMatrix phi = (system.a * static_cast<Wide>(step)).exp();
    for (std::size_t i = 0; i < m_n; ++i)
        for (std::size_t j = 0; j < m_n; ++j)
            m_phi[i * m_n + j] = static_cast<double>(phi(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)));
    m_rowEnd = rowEnds(phi);
    for (std::size_t j = 0; j < m_n; ++j) {
        Wide sum = 0;
        for (std::size_t i = 0; i < m_n; ++i)
            sum += m_c[i] * system.a(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j));
        m_slope[j] = static_cast<double>(sum);
    }
}

void Stepper::read(double &y, double &slope) const
{
    const double *c = m_c.data(), *slopes = m_slope.data(), *x = m_x.data();
    double a = 0, b = 0;
    for (std::size_t i = 0; i < m_n; ++i) {
        a += c[i] * x[i];
        b += slopes[i] * x[i];
    }
    y = a;
    slope = b;
}

namespace {

// The two roots of a p^2 + b p + c with a, b, c > 0 (a stage's pair, in
// units of its ideal f0), as {largest magnitude, slowest decay}.
PoleSpan pairSpan(Wide a, Wide b, Wide c)
{
    const Wide half = b / (2 * a), discriminant = half * half - c / a;
    if (discriminant < 0)
        return {static_cast<double>(std::sqrt(c / a)), static_cast<double>(half)};
    const Wide fastest = half + std::sqrt(discriminant);  // real poles: their product is c / a
    return {static_cast<double>(fastest), static_cast<double>(c / a / fastest)};
}

// With an op-amp a section's denominator is D + D' (1/a0 + eps p), a cubic
// c3 p^3 + c2 p^2 + c1 p + c0 (see opamp.h). Its root of largest magnitude
// is the op-amp's own, real and far faster than the pair: it decays within
// the first steps, so the span is the pair's, the cubic divided by it. At
// the output of high-passes alone it carries the step's edge, and is kept
// with `edgeAtOutput`.
PoleSpan sectionSpan(const Section &section, const OpAmp &opamp, bool edgeAtOutput)
{
    const SectionModel &model = modelOf(section);
    const SecondOrder s = model.secondOrder(section);
    const Wide eps = s.f0 / static_cast<Wide>(opamp.gbw), invA0 = 1 / static_cast<Wide>(opamp.a0);
    const Quadratic &d = s.d, &e = s.dPrime;
    const Wide c0 = d.c0 + invA0 * e.c0, c1 = d.c1 + invA0 * e.c1 + eps * e.c0;
    const Wide c2 = d.c2 + invA0 * e.c2 + eps * e.c1, c3 = eps * e.c2;
    // An op-amp that settles at once leaves the pair alone.
    if (model.stateCount(section, opamp, static_cast<double>(s.f0)) == 2 || !(c3 > 0))
        return pairSpan(c2, c1, c0);
    const auto cubic = [&](Wide p) { return ((c3 * p + c2) * p + c1) * p + c0; };
    // Newton from beyond every root (the Cauchy bound) walks down to the
    // leftmost real root, which every coefficient being positive makes negative.
    Wide p = -(1 + std::max({c2, c1, c0}) / c3);
    for (int i = 0; i < 200; ++i) {
        const Wide slope = (3 * c3 * p + 2 * c2) * p + c1;
        const Wide next = p - cubic(p) / slope;
        if (!(slope > 0) || !std::isfinite(next) || next == p)
            break;
        p = next;
    }
    // Divided out from the constant's end, which keeps the pair's small
    // coefficients free of cancellation: c3 p^2 + b p + c. A slow op-amp's
    // root may decay slowest.
    const Wide c = -c0 / p, b = -(c0 / p + c1) / p;
    const PoleSpan pair = pairSpan(c3, b, c);
    const double root = static_cast<double>(-p);
    return {edgeAtOutput ? std::max(pair.fastest, root) : pair.fastest, std::min(pair.slowestDecay, root)};
}

}  // namespace

PoleSpan poleSpan(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double reference)
{
    PoleSpan span{0, INFINITY};
    const bool edgeAtOutput = wholeResponse(stages) == Response::HighPass;
    for (const Section &s : stages) {
        // The poles' own natural frequency and Q: a low- or high-pass's
        // figures are its corner's.
        const Figures f = modelOf(s).poles(s);
        const double r = f.f0 / reference;
        if (opamp) {
            const PoleSpan stage = sectionSpan(s, *opamp, edgeAtOutput);
            span.fastest = std::max(span.fastest, r * stage.fastest);
            span.slowestDecay = std::min(span.slowestDecay, r * stage.slowestDecay);
            continue;
        }
        const double half = 1 / (2 * f.q);
        // Real poles below Q = 1/2: the product of the two is r^2.
        const double fastest = half > 1 ? r * (half + std::sqrt(half * half - 1)) : r;
        const double slowest = half > 1 ? r * r / fastest : r * half;
        span.fastest = std::max(span.fastest, fastest);
        span.slowestDecay = std::min(span.slowestDecay, slowest);
    }
    return span;
}

}  // namespace zentavo::circuit::detail
