// The inverting first-order low- and high-pass: R1 into the inverting input
// with R2 parallel C1 back from the output, or C1 and R1 in series in and
// R2 back; their circuits, normalised transfers and designs.
#include "circuit/pass_section.h"

#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

using Wide = long double;

enum Part : std::size_t { kR1, kR2, kC1 };

constexpr std::array<PartInfo, 3> kParts{{
    {"R1", "r1", PartType::Resistor},
    {"R2", "r2", PartType::Resistor},
    {"C1", "c1", PartType::Capacitor},
}};

constexpr std::array<Element, 3> kLowPassElements{{
    {kR1, Node::Input, Node::Inverting},
    {kR2, Node::Inverting, Node::Output},
    {kC1, Node::Inverting, Node::Output},
}};

constexpr std::array<Element, 3> kHighPassElements{{
    {kC1, Node::Input, Node::Middle},
    {kR1, Node::Middle, Node::Inverting},
    {kR2, Node::Inverting, Node::Output},
}};

constexpr Wide kTwoPi = 2 * std::numbers::pi_v<Wide>;

class FirstOrderLowPass final : public detail::PassSectionModel {
public:
    FirstOrderLowPass()
        : PassSectionModel(SectionKind::FirstOrderLowPass, "first-order-low-pass", 1, Response::LowPass, kParts,
                           kLowPassElements, std::nullopt, false)
    {}

    Section design(double f0, double, double gain, double c) const override
    {
        return firstOrderLowPass({1, 0}, 2 * std::numbers::pi * f0, gain, c);
    }

    // H = -k / (1 + s R2 C1), k = R2 / R1; the op-amp's error adds D' = D + k.
    detail::SecondOrder secondOrder(const Section &s) const override
    {
        const Wide k = static_cast<Wide>(s.values[kR2]) / s.values[kR1];
        const Wide tau = static_cast<Wide>(s.values[kR2]) * s.values[kC1];
        return {1 / (kTwoPi * tau), {k, 0, 0}, {1, 1, 0}, {1 + k, 1, 0}};
    }
};

class FirstOrderHighPass final : public detail::PassSectionModel {
public:
    FirstOrderHighPass()
        : PassSectionModel(SectionKind::FirstOrderHighPass, "first-order-high-pass", 1, Response::HighPass, kParts,
                           kHighPassElements, std::nullopt, false)
    {}

    Section design(double f0, double, double gain, double c) const override
    {
        return firstOrderHighPass({1, 0}, 2 * std::numbers::pi * f0, gain, c);
    }

    // H = -k s R1 C1 / (1 + s R1 C1), k = R2 / R1; the op-amp's error adds
    // D' = D + k s R1 C1.
    detail::SecondOrder secondOrder(const Section &s) const override
    {
        const Wide k = static_cast<Wide>(s.values[kR2]) / s.values[kR1];
        const Wide tau = static_cast<Wide>(s.values[kR1]) * s.values[kC1];
        return {1 / (kTwoPi * tau), {0, k, 0}, {1, 1, 0}, {1, 1 + k, 0}};
    }
};

}  // namespace

const SectionModel &firstOrderLowPassModel()
{
    static const FirstOrderLowPass model;
    return model;
}

const SectionModel &firstOrderHighPassModel()
{
    static const FirstOrderHighPass model;
    return model;
}

}  // namespace zentavo::circuit
