// The cascade in state space, stage by stage: each stage is its own small
// block fed by the one before, so no high-Q pole is lost in the coefficients
// of one long polynomial.
#include "circuit/state_space.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentavo::circuit::detail {
namespace {

using Wide = long double;

constexpr int kTaylorTerms = 16;
constexpr Wide kScaledNorm = 0.125L;  // the Taylor terms beyond kTaylorTerms are then below 1e-30

// Below this the op-amp's own pole is so much faster than the stage that it
// is taken as settled at once: the error is of this order, and the stiffness
// it avoids would cost the steps their precision.
constexpr Wide kQuasiStatic = 1e-10L;

// Past the last non-zero of each row.
std::vector<std::size_t> rowEnds(const Matrix &m)
{
    std::vector<std::size_t> ends(m.n, 0);
    for (std::size_t i = 0; i < m.n; ++i)
        for (std::size_t j = 0; j < m.n; ++j)
            if (m(i, j) != 0)
                ends[i] = j + 1;
    return ends;
}

// A cascade's matrices are lower triangular by blocks: their zeros skipped.
Matrix product(const Matrix &x, const Matrix &y)
{
    Matrix z(x.n);
    const std::vector<std::size_t> yEnds = rowEnds(y);
    for (std::size_t i = 0; i < x.n; ++i)
        for (std::size_t k = 0; k < x.n; ++k) {
            const Wide xik = x(i, k);
            if (xik == 0)
                continue;
            for (std::size_t j = 0; j < yEnds[k]; ++j)
                z(i, j) += xik * y(k, j);
        }
    return z;
}

Wide norm1(const Matrix &m)
{
    Wide largest = 0;
    for (std::size_t j = 0; j < m.n; ++j) {
        Wide column = 0;
        for (std::size_t i = 0; i < m.n; ++i)
            column += std::abs(m(i, j));
        largest = std::max(largest, column);
    }
    return largest;
}

// One stage's figures as its block needs them, time in the system's unit:
// H = -(G/Q) p / (D + D' (1/a0 + eps p)), p = s / r,
// D = p^2 + p/Q + 1, D' = D + tau p (see opamp.cpp).
struct StageModel {
    Wide r, invQ, k, tau, eps, invA0;
};

StageModel modelOf(const Parts &parts, const OpAmp *opamp, double reference)
{
    const Figures f = idealFigures(parts);
    StageModel m{f.f0 / reference, 1 / static_cast<Wide>(f.q), static_cast<Wide>(f.g) / f.q, 0, 0, 0};
    m.tau = 2 * std::numbers::pi_v<Wide> * f.f0 * parts.r3 * parts.c2;
    if (opamp) {
        m.eps = f.f0 / static_cast<Wide>(opamp->gbw);
        m.invA0 = 1 / static_cast<Wide>(opamp->a0);
    }
    return m;
}

// A linear combination of states: what feeds a stage, what it puts out.
struct Tap {
    std::size_t state;
    Wide weight;
};

// With w the op-amp's output, e = -k u - tau alpha w drives the ideal
// band-pass p / D whose output v sets (1 + alpha) w = v. States x1 (the
// band-pass output), x2, and w unless the op-amp settles at once.
Tap addStage(Matrix &a, std::size_t base, const StageModel &m, Tap input)
{
    const Wide r = m.r;
    const std::size_t x1 = base, x2 = base + 1, w = base + 2;
    a(x1, input.state) += -r * m.k * input.weight;
    a(x1, x2) = -r;
    a(x2, x1) = r;
    const Wide quasiStatic = m.eps * (1 + m.tau) * (1 + 1 / m.invQ);
    if (quasiStatic < kQuasiStatic) {
        const Wide beta = 1 / (1 + m.invA0);
        a(x1, x1) = -r * (m.invQ + m.tau * (1 - beta));
        return {x1, beta};
    }
    a(x1, x1) = -r * (m.invQ + m.tau);
    a(x1, w) = r * m.tau;
    a(w, x1) = r / m.eps;
    a(w, w) = -r * (1 + m.invA0) / m.eps;
    return {w, 1};
}

std::size_t stateCount(const StageModel &m)
{
    return m.eps * (1 + m.tau) * (1 + 1 / m.invQ) < kQuasiStatic ? 2 : 3;
}

}  // namespace

Matrix exponential(const Matrix &m)
{
    const Wide norm = norm1(m);
    const int squarings = norm > kScaledNorm ? static_cast<int>(std::ceil(std::log2(norm / kScaledNorm))) : 0;
    Matrix scaled = m;
    for (Wide &value : scaled.a)
        value = std::ldexp(value, -squarings);
    // Horner: I + A (I + A/2 (I + A/3 (...))).
    Matrix result(m.n);
    for (int term = kTaylorTerms; term >= 1; --term) {
        Matrix next = product(scaled, result);
        for (Wide &value : next.a)
            value /= term;
        for (std::size_t i = 0; i < m.n; ++i)
            next(i, i) += 1;
        result = std::move(next);
    }
    for (int i = 0; i < squarings; ++i)
        result = product(result, result);
    return result;
}

double referenceFrequency(std::span<const Parts> stages)
{
    double lnSum = 0;
    for (const Parts &p : stages)
        lnSum += std::log(idealFigures(p).f0);
    return std::exp(lnSum / static_cast<double>(std::max<std::size_t>(stages.size(), 1)));
}

LinearSystem cascadeSystem(std::span<const Parts> stages, const OpAmp *opamp, double reference, Source source,
                           double frequency)
{
    std::vector<StageModel> models;
    const std::size_t sourceStates = source == Source::Step ? 1 : 2;
    std::size_t n = sourceStates;
    for (const Parts &p : stages) {
        models.push_back(modelOf(p, opamp, reference));
        n += stateCount(models.back());
    }
    LinearSystem system{Matrix(n), std::vector<double>(n), std::vector<double>(n)};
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
    Tap tap{0, 1};
    std::size_t base = sourceStates;
    for (const StageModel &m : models) {
        tap = addStage(system.a, base, m, tap);
        base += stateCount(m);
    }
    system.c[tap.state] = static_cast<double>(tap.weight);
    return system;
}

Stepper::Stepper(const LinearSystem &system, double step)
    : m_n(system.a.n)
    , m_phi(m_n * m_n)
    , m_c(system.c)
    , m_slope(m_n)
    , m_x(system.initial)
    , m_next(m_n)
{
    Matrix scaled = system.a;
    for (Wide &value : scaled.a)
        value *= step;
    const Matrix phi = exponential(scaled);
    for (std::size_t i = 0; i < m_phi.size(); ++i)
        m_phi[i] = static_cast<double>(phi.a[i]);
    m_rowEnd = rowEnds(phi);
    for (std::size_t j = 0; j < m_n; ++j) {
        Wide sum = 0;
        for (std::size_t i = 0; i < m_n; ++i)
            sum += m_c[i] * system.a(i, j);
        m_slope[j] = static_cast<double>(sum);
    }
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

// With an op-amp a stage's denominator is eps p^3 + c2 p^2 + c1 p + c0
// (see opamp.cpp). Its root of largest magnitude is the op-amp's own, real
// and far faster than the pair: it decays within the first steps, so the
// span is the pair's, the cubic divided by it.
PoleSpan stageSpan(const Parts &parts, const OpAmp *opamp)
{
    const StageModel m = modelOf(parts, opamp, idealFigures(parts).f0);
    const Wide c0 = 1 + m.invA0, c1 = m.invQ * (1 + m.invA0) + m.tau * m.invA0;
    if (stateCount(m) == 2)
        return pairSpan(c0, c1 + m.eps, c0);
    const Wide c3 = m.eps, c2 = 1 + m.invA0 + m.eps * (m.invQ + m.tau), c1e = c1 + m.eps;
    const auto cubic = [&](Wide p) { return ((c3 * p + c2) * p + c1e) * p + c0; };
    // Newton from beyond every root (the Cauchy bound) walks down to the
    // leftmost real root, which every coefficient being positive makes negative.
    Wide p = -(1 + std::max({c2, c1e, c0}) / c3);
    for (int i = 0; i < 200; ++i) {
        const Wide slope = (3 * c3 * p + 2 * c2) * p + c1e;
        const Wide next = p - cubic(p) / slope;
        if (!(slope > 0) || !std::isfinite(next) || next == p)
            break;
        p = next;
    }
    // Divided out from the constant's end, which keeps the pair's small
    // coefficients free of cancellation: a p^2 + b p + c. A slow op-amp's
    // root may decay slowest.
    const Wide a = c3, c = -c0 / p, b = -(c0 / p + c1e) / p;
    const PoleSpan pair = pairSpan(a, b, c);
    return {pair.fastest, std::min(pair.slowestDecay, static_cast<double>(-p))};
}

}  // namespace

PoleSpan poleSpan(std::span<const Parts> stages, const OpAmp *opamp, double reference)
{
    PoleSpan span{0, INFINITY};
    for (const Parts &p : stages) {
        const Figures f = idealFigures(p);
        const double r = f.f0 / reference;
        if (opamp) {
            const PoleSpan stage = stageSpan(p, opamp);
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
