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

constexpr auto kParts = namedParts<2, 1>();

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

// What sets the two kinds apart: where C1 sits, which resistor sets its time
// constant, and whether s stands over the pole or not.
struct FirstOrderForm {
    SectionKind kind;
    std::string_view key;
    Response response;
    std::span<const Element> elements;
    Section (*design)(Factor factor, double wc, double k, double c1);
    Part timedBy;
};

// Low-pass: H = -k / (1 + s R2 C1), k = R2 / R1; the op-amp's error adds
// D' = D + k.
// High-pass: H = -k s R1 C1 / (1 + s R1 C1), k = R2 / R1; the op-amp's error
// adds D' = D + k s R1 C1.
class FirstOrder final : public detail::PassSectionModel {
public:
    explicit FirstOrder(const FirstOrderForm &form)
        : PassSectionModel(form.kind, form.key, 1, form.response, kParts, form.elements, std::nullopt, false)
        , m_form(form)
    {}

    Section design(double f0, double, double gain, double c) const override
    {
        return m_form.design({1, 0}, 2 * std::numbers::pi * f0, gain, c);
    }

    detail::SecondOrder secondOrder(const Section &s) const override
    {
        const Wide k = static_cast<Wide>(s.values[kR2]) / s.values[kR1];
        const Wide tau = static_cast<Wide>(s.values[m_form.timedBy]) * s.values[kC1];
        if (m_form.response == Response::HighPass)
            return {1 / (kTwoPi * tau), {0, k, 0}, {1, 1, 0}, {1, 1 + k, 0}};
        return {1 / (kTwoPi * tau), {k, 0, 0}, {1, 1, 0}, {1 + k, 1, 0}};
    }

private:
    FirstOrderForm m_form;
};

}  // namespace

const SectionModel &firstOrderLowPassModel()
{
    static const FirstOrder model({SectionKind::FirstOrderLowPass, "first-order-low-pass", Response::LowPass,
                                   kLowPassElements, firstOrderLowPass, kR2});
    return model;
}

const SectionModel &firstOrderHighPassModel()
{
    static const FirstOrder model({SectionKind::FirstOrderHighPass, "first-order-high-pass", Response::HighPass,
                                   kHighPassElements, firstOrderHighPass, kR1});
    return model;
}

}  // namespace zentavo::circuit
