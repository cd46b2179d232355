// The cascade in state space, stage by stage: each stage is its own small
// block fed by the one before, so no high-Q pole is lost in the coefficients
// of one long polynomial.
#include "circuit/state_space.h"

#include "circuit/section_kind.h"

#include <algorithm>
#include <cmath>

namespace zentavo::circuit::detail {
namespace {

using Wide = long double;

constexpr int kTaylorTerms = 16;
constexpr Wide kScaledNorm = 0.125L;  // the Taylor terms beyond kTaylorTerms are then below 1e-30

// Past the last non-zero of each row.
std::vector<std::size_t> rowEnds(const StateMatrix &m)
{
    std::vector<std::size_t> ends(static_cast<std::size_t>(m.rows()), 0);
    for (Eigen::Index i = 0; i < m.rows(); ++i)
        for (Eigen::Index j = 0; j < m.cols(); ++j)
            if (m(i, j) != 0)
                ends[static_cast<std::size_t>(i)] = static_cast<std::size_t>(j) + 1;
    return ends;
}

}  // namespace

// Scaling and squaring a Taylor series, each product summed term by term in
// order (lazyProduct): a Pade approximant, as Eigen's MatrixFunctions has it,
// moves the steps' last bits, and with them the figures read from the steps.
StateMatrix exponential(const StateMatrix &m)
{
    const Wide norm = m.cwiseAbs().colwise().sum().maxCoeff();
    const int squarings = norm > kScaledNorm ? static_cast<int>(std::ceil(std::log2(norm / kScaledNorm))) : 0;
    const StateMatrix scaled = m.unaryExpr([squarings](Wide value) { return std::ldexp(value, -squarings); });
    // Horner: I + A (I + A/2 (I + A/3 (...))).
    StateMatrix result = StateMatrix::Zero(m.rows(), m.cols());
    for (int term = kTaylorTerms; term >= 1; --term) {
        StateMatrix next = scaled.lazyProduct(result);
        next /= static_cast<Wide>(term);
        next.diagonal().array() += 1;
        result = std::move(next);
    }
    for (int i = 0; i < squarings; ++i) {
        StateMatrix squared = result.lazyProduct(result);
        result = std::move(squared);
    }
    return result;
}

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
    const StateMatrix phi = exponential(system.a * static_cast<Wide>(step));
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

PoleSpan poleSpan(std::span<const Section> stages, double reference)
{
    PoleSpan span{0, INFINITY};
    for (const Section &s : stages) {
        const Figures f = modelOf(s).poles(s);
        const double r = f.f0 / reference, half = 1 / (2 * f.q);
        // Real poles below Q = 1/2: the product of the two is r^2.
        const double fastest = half > 1 ? r * (half + std::sqrt(half * half - 1)) : r;
        const double slowest = half > 1 ? r * r / fastest : r * half;
        span.fastest = std::max(span.fastest, fastest);
        span.slowestDecay = std::min(span.slowestDecay, slowest);
    }
    return span;
}

}  // namespace zentavo::circuit::detail
