// The nodal equations of a kind's elements. Input and ground are fixed; the
// output's own law is the op-amp's, which supplies whatever current it needs.
#include "circuit/nodal.h"

#include "circuit/section_kind.h"

#include <numbers>

namespace zentavo::circuit {
namespace detail {
namespace {

using Wide = long double;
using WideComplex = std::complex<Wide>;

constexpr Eigen::Index kOpAmpRow = 3;

// The unknown's index of a node; -1 for the input and ground.
Eigen::Index unknown(Node node)
{
    switch (node) {
    case Node::X: return 0;
    case Node::Middle: return 1;
    case Node::Inverting: return 2;
    case Node::Output: return 3;
    case Node::Input:
    case Node::Ground: break;
    }
    return -1;
}

// Whether the node's row is its current law.
bool lawRow(Eigen::Index row)
{
    return row >= 0 && row != kOpAmpRow;
}

}  // namespace

NodalSolve::NodalSolve(const Section &section, const std::optional<OpAmp> &opamp, double frequency)
    : m_input(Vector::Zero())
{
    const SectionModel &model = modelOf(section);
    const Wide omega = 2 * std::numbers::pi_v<Wide> * frequency;
    Eigen::Matrix<WideComplex, 4, 4> m = Eigen::Matrix<WideComplex, 4, 4>::Zero();
    for (const Element &e : model.elements) {
        const Wide value = section.values[e.part];
        const WideComplex y =
            model.parts[e.part].type == PartType::Resistor ? WideComplex(1 / value, 0) : WideComplex(0, omega * value);
        const Eigen::Index a = unknown(e.from), b = unknown(e.to);
        for (const auto &[self, other, otherNode] : {std::tuple{a, b, e.to}, std::tuple{b, a, e.from}}) {
            if (!lawRow(self))
                continue;
            m(self, self) += y;
            if (other >= 0)
                m(self, other) -= y;
            else if (otherNode == Node::Input)
                m_input(self) += y;
        }
    }
    // A node the kind does not use keeps its voltage at zero.
    for (Eigen::Index row = 0; row < kOpAmpRow; ++row)
        if (m.row(row).isZero())
            m(row, row) = 1;
    m(kOpAmpRow, unknown(Node::Inverting)) = 1;
    if (opamp)
        m(kOpAmpRow, kOpAmpRow) =
            WideComplex(1 / static_cast<Wide>(opamp->a0), frequency / static_cast<Wide>(opamp->gbw));
    m_lu.compute(m);
}

NodalSolve::WideComplex NodalSolve::solve(const Vector &rhs) const
{
    return m_lu.solve(rhs)(kOpAmpRow);
}

NodalSolve::WideComplex NodalSolve::input() const
{
    return solve(m_input);
}

NodalSolve::WideComplex NodalSolve::current(const Element &e) const
{
    Vector rhs = Vector::Zero();
    if (const Eigen::Index from = unknown(e.from); lawRow(from))
        rhs(from) -= 1;
    if (const Eigen::Index to = unknown(e.to); lawRow(to))
        rhs(to) += 1;
    return solve(rhs);
}

NodalSolve::WideComplex NodalSolve::voltageNoise() const
{
    Vector rhs = Vector::Zero();
    rhs(kOpAmpRow) = 1;
    return solve(rhs);
}

NodalSolve::WideComplex NodalSolve::currentNoise() const
{
    Vector rhs = Vector::Zero();
    rhs(unknown(Node::Inverting)) = 1;
    return solve(rhs);
}

}  // namespace detail

std::complex<long double> nodalTransfer(const Section &section, const std::optional<OpAmp> &opamp, double frequency)
{
    return detail::NodalSolve(section, opamp, frequency).input();
}

}  // namespace zentavo::circuit
