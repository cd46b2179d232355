// The inverting MFB high-pass: its parts, its place in the general MFB, its
// normalised transfer and its design.
#include "circuit/pass_section.h"

#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

using Wide = long double;

enum Part : std::size_t { kR1, kR2, kC1, kC2, kC3 };

constexpr auto kParts = namedParts<2, 3>();

// C1 in-X, R1 X-ground, C2 X-out, C3 X-inverting, R2 inverting-out.
constexpr MfbTopology kTopology{kC1, kR1, kC2, kC3, kR2};
constexpr std::array<Element, kMfbPositions> kElements = mfbElements(kTopology);

class MfbHighPass final : public detail::PassSectionModel {
public:
    MfbHighPass()
        : PassSectionModel(SectionKind::MfbHighPass, "mfb-high-pass", Response::HighPass, kParts, kElements, kTopology)
    {}

    // C1 = C3 = c, C2 = c / gain.
    Section design(double f0, double q, double gain, double c) const override
    {
        const double wc = 2 * std::numbers::pi * f0 * lowPassCornerRatio(q);
        return mfbHighPass({1 / q, 1}, wc, c, c / gain);
    }

    // H = -s^2 C1 C3 R1 R2 / (1 + s R1 (C1 + C2 + C3) + s^2 C2 C3 R1 R2);
    // the op-amp's error adds D' = D + s C3 R2 + s^2 C1 C3 R1 R2.
    detail::SecondOrder secondOrder(const Section &s) const override
    {
        const Wide r1 = s.values[kR1], r2 = s.values[kR2], c1 = s.values[kC1], c2 = s.values[kC2], c3 = s.values[kC3];
        const Wide w0 = 1 / std::sqrt(c2 * c3 * r1 * r2);
        const Wide k = c1 / c2, d1 = w0 * r1 * (c1 + c2 + c3);
        return {w0 / (2 * std::numbers::pi_v<Wide>), {0, 0, k}, {1, d1, 1}, {1, d1 + w0 * c3 * r2, 1 + k}};
    }
};

}  // namespace

const SectionModel &mfbHighPassModel()
{
    static const MfbHighPass model;
    return model;
}

}  // namespace zentavo::circuit
