// Internal to the time response: a cascade as one linear system in state
// space, built stage by stage, and its exact steps in time.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"

#include <Eigen/Core>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace zentavo::circuit::detail {

// In extended precision: the stages' rates may lie many orders apart once
// an op-amp's pole is among them.
using StateMatrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

// A linear combination of states: what feeds a stage, what it puts out.
struct Tap {
    struct Term {
        std::size_t state;
        long double weight;
    };
    std::vector<Term> terms;
};

// What drives the cascade's input. It lives in the state, so every step of
// the state is exact whatever its length.
enum class Source { Step, Cosine, Sine };

// x' = a x, y = c x, time in units of 1 / (2 pi reference).
struct LinearSystem {
    StateMatrix a;
    std::vector<double> c, initial;
};

// The stages in signal order, each with its own op-amp of this kind when one
// is given; `frequency` is the sine's, in Hz, like `reference`.
LinearSystem cascadeSystem(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double reference,
                           Source source, double frequency = 0);

// The geometric middle of the stages' ideal f0: the time unit's frequency.
double referenceFrequency(std::span<const Section> stages);

// Walks a system in equal steps; the output and its rate of change (per
// unit of time) at the current step.
class Stepper {
public:
    Stepper(const LinearSystem &system, double step);
    // The same system and step from another state: the step is not made again.
    Stepper(const Stepper &same, const std::vector<double> &initial)
        : Stepper(same)
    {
        m_x = initial;
    }

    // Inline: a figure takes thousands of steps of a few states each. Four
    // rows at a time, each summed in its own order: the sums do not wait on
    // one another, and every one is the row's dot product to the bit.
    void advance()
    {
        std::size_t i = 0;
        for (; i + 4 <= m_n; i += 4)
            fourRows(i);
        for (; i < m_n; ++i)
            m_next[i] = dot(&m_phi[i * m_n], m_rowEnd[i]);
        m_x.swap(m_next);
    }
    double output() const { return dot(m_c.data(), m_n); }
    double slope() const { return dot(m_slope.data(), m_n); }
    // Both at once, each summed as output() and slope() sum it. Out of
    // line: inlined, the two sums were kept in memory, a step's longest wait.
    void read(double &y, double &slope) const;

private:
    double dot(const double *row, std::size_t end) const
    {
        double sum = 0;
        for (std::size_t i = 0; i < end; ++i)
            sum += row[i] * m_x[i];
        return sum;
    }

    void fourRows(std::size_t first)
    {
        const double *row = &m_phi[first * m_n], *x = m_x.data();
        const std::size_t *end = &m_rowEnd[first];
        const std::size_t common = std::min(std::min(end[0], end[1]), std::min(end[2], end[3]));
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (std::size_t j = 0; j < common; ++j) {
            s0 += row[j] * x[j];
            s1 += row[m_n + j] * x[j];
            s2 += row[2 * m_n + j] * x[j];
            s3 += row[3 * m_n + j] * x[j];
        }
        m_next[first] = rest(row, s0, common, end[0]);
        m_next[first + 1] = rest(row + m_n, s1, common, end[1]);
        m_next[first + 2] = rest(row + 2 * m_n, s2, common, end[2]);
        m_next[first + 3] = rest(row + 3 * m_n, s3, common, end[3]);
    }

    double rest(const double *row, double sum, std::size_t from, std::size_t end) const
    {
        for (std::size_t j = from; j < end; ++j)
            sum += row[j] * m_x[j];
        return sum;
    }

    std::size_t m_n;
    std::vector<double> m_phi, m_c, m_slope, m_x, m_next;
    // Past each row's last non-zero: a stage is fed only by those before
    // it, so the step of a cascade is lower triangular by blocks, its
    // upper blocks exactly zero.
    std::vector<std::size_t> m_rowEnd;
};

// The stages' poles in the same unit, each stage with the op-amp when one is
// given: the largest magnitude and the slowest decay.
struct PoleSpan {
    double fastest, slowestDecay;
};

PoleSpan poleSpan(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double reference);

}  // namespace zentavo::circuit::detail
