// The inverting MFB low-pass: its parts, its place in the general MFB, its
// normalised transfer and its design.
#include "circuit/pass_section.h"

#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

using Wide = long double;

enum Part : std::size_t { kR1, kR2, kR3, kC1, kC2 };

constexpr auto kParts = namedParts<3, 2>();

// R1 in-X, C2 X-ground, R2 X-out, R3 X-inverting, C1 inverting-out.
constexpr MfbTopology kTopology{kR1, kC2, kR2, kR3, kC1};
constexpr std::array<Element, kMfbPositions> kElements = mfbElements(kTopology);

class MfbLowPass final : public detail::PassSectionModel {
public:
    MfbLowPass()
        : PassSectionModel(SectionKind::MfbLowPass, "mfb-low-pass", Response::LowPass, kParts, kElements, kTopology)
    {}

    // C1 = c and C2 the least the gain allows.
    Section design(double f0, double q, double gain, double c) const override
    {
        const Factor f{1 / q, 1};
        const double wc = 2 * std::numbers::pi * f0 / lowPassCornerRatio(q);
        return mfbLowPass(f, wc, gain, c, mfbLowPassMinC2(f, gain, c));
    }

    // H = -k / (1 + s C1 (R2 + R3 + R2 R3 / R1) + s^2 C1 C2 R2 R3), k = R2 / R1;
    // the op-amp's error adds D' = D + k + s C2 R2.
    detail::SecondOrder secondOrder(const Section &s) const override
    {
        const Wide r1 = s.values[kR1], r2 = s.values[kR2], r3 = s.values[kR3], c1 = s.values[kC1], c2 = s.values[kC2];
        const Wide w0 = 1 / std::sqrt(c1 * c2 * r2 * r3);
        const Wide k = r2 / r1, d1 = w0 * c1 * (r2 + r3 + r2 * r3 / r1);
        return {w0 / (2 * std::numbers::pi_v<Wide>), {k, 0, 0}, {1, d1, 1}, {1 + k, d1 + w0 * c2 * r2, 1}};
    }
};

}  // namespace

const SectionModel &mfbLowPassModel()
{
    static const MfbLowPass model;
    return model;
}

}  // namespace zentavo::circuit
