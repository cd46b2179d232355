// Internal to the time response: a cascade as one linear system in state
// space, built stage by stage, and its exact steps in time.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"

#include <Eigen/Core>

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

    // Inline: a figure takes thousands of steps of a few states each.
    void advance()
    {
        for (std::size_t i = 0; i < m_n; ++i)
            m_next[i] = dot(&m_phi[i * m_n], m_rowEnd[i]);
        m_x.swap(m_next);
    }
    double output() const { return dot(m_c.data(), m_n); }
    double slope() const { return dot(m_slope.data(), m_n); }

private:
    double dot(const double *row, std::size_t end) const
    {
        double sum = 0;
        for (std::size_t i = 0; i < end; ++i)
            sum += row[i] * m_x[i];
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
