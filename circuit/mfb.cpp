// Nodal analysis of the five-element MFB: the equations at X and at the
// inverting input, and the op-amp's Vout = -A V-, as one complex system.
#include "circuit/mfb.h"

#include "circuit/section_kind.h"

#include <Eigen/LU>

#include <numbers>
#include <stdexcept>
#include <string>

namespace zentavo::circuit {
namespace {

using Wide = long double;
using WideComplex = std::complex<Wide>;

WideComplex admittance(const PartInfo &part, double value, Wide omega)
{
    return part.type == PartType::Resistor ? WideComplex(1 / static_cast<Wide>(value), 0)
                                           : WideComplex(0, omega * value);
}

}  // namespace

std::complex<long double> mfbTransfer(const Section &section, const std::optional<OpAmp> &opamp, double frequency)
{
    const SectionModel &model = modelOf(section);
    if (!model.topology)
        throw std::invalid_argument("a " + std::string(model.key) + " is not a five-element MFB");
    const Wide omega = 2 * std::numbers::pi_v<Wide> * frequency;
    std::array<WideComplex, kMfbPositions> y;
    for (std::size_t i = 0; i < kMfbPositions; ++i) {
        const std::size_t part = (*model.topology)[i];
        y[i] = admittance(model.parts[part], section.values[part], omega);
    }
    const auto &[y1, y2, y3, y4, y5] = y;
    // 1/A = 1/a0 + j f / gbw; zero for the ideal op-amp, which holds V- at ground.
    const WideComplex invA =
        opamp ? WideComplex(1 / static_cast<Wide>(opamp->a0), frequency / static_cast<Wide>(opamp->gbw))
              : WideComplex(0);
    // Unknowns Vx, V-, Vout for Vin = 1.
    Eigen::Matrix<WideComplex, 3, 3> m;
    m << y1 + y2 + y3 + y4, -y4, -y3,  //
        -y4, y4 + y5, -y5,             //
        WideComplex(0), WideComplex(1), invA;
    const Eigen::Matrix<WideComplex, 3, 1> rhs(y1, WideComplex(0), WideComplex(0));
    return m.partialPivLu().solve(rhs)(2);
}

}  // namespace zentavo::circuit
