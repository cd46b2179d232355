// The low- and high-pass kinds: their designs from a prototype's factor,
// and what they share, every form derived from the kind's normalised
// transfer and its circuit.
#pragma once

#include "circuit/section_kind.h"

namespace zentavo::circuit {

// A factor 1 + a1 s + b1 s^2 of a low-pass prototype at unit edge; b1 = 0
// for a real pole.
struct Factor {
    double a1, b1;
    friend bool operator==(const Factor &, const Factor &) = default;
};

// Ideal designs: H = -k / factor(s / wc) for a low-pass, -k / factor(wc / s)
// for a high-pass, wc in rad/s. A first-order kind takes a1 only.
//   MFB low-pass:  R1 in-X, R2 X-out, R3 X-inverting input, C1 inverting input-out, C2 X-ground.
//   MFB high-pass: C1 in-X, R1 X-ground, C2 X-out, C3 X-inverting input, R2 inverting input-out.
//   First-order low-pass:  R1 in-inverting input, R2 parallel C1 from there to out.
//   First-order high-pass: C1 and R1 in series from in to the inverting input, R2 to out.

// The least C2 an MFB low-pass of gain k with this C1 can have.
double mfbLowPassMinC2(Factor factor, double k, double c1);
// NaN parts when c2 is below mfbLowPassMinC2.
Section mfbLowPass(Factor factor, double wc, double k, double c1, double c2);
// C1 = C3 = c; the gain is c / c2.
Section mfbHighPass(Factor factor, double wc, double c, double c2);
Section firstOrderLowPass(Factor factor, double wc, double k, double c1);
Section firstOrderHighPass(Factor factor, double wc, double k, double c1);

// The corner (|H| at 1/sqrt 2 of the pass band) over the natural frequency
// of a second-order low-pass of this Q; a high-pass's is its inverse.
double lowPassCornerRatio(double q);

namespace detail {

// Figures (section_kind.h) of a low- or high-pass: f0 its corner, g its
// pass-band gain, q its poles' (1/2 for one real pole), b = f0 / q.
class PassSectionModel : public SectionModel {
public:
    Figures idealFigures(const Section &section) const override;
    Figures poles(const Section &section) const override;
    double gainLimit(double) const override { return INFINITY; }
    FigureRatios ratios(const Section &section, const PartFactors &factors) const override;
    PartSensitivities sensitivities(const Section &section) const override;
    double a0Needed(const Section &section) const override;
    long double groupDelay(const Section &section, const std::optional<OpAmp> &opamp, double frequency) const override;
    StagePower power(const Section &section, double fm) const override;
    StageNoise noise(const Section &section, const std::optional<OpAmp> &opamp, const NoiseConstants &constants,
                     double frequency) const override;
    std::size_t stateCount(const Section &section, const std::optional<OpAmp> &opamp, double reference) const override;
    Tap addStates(StateMatrix &a, std::size_t base, const Section &section, const std::optional<OpAmp> &opamp,
                  double reference, Tap input) const override;

protected:
    using SectionModel::SectionModel;
    // A five-element MFB of second order, each capacitor its own part.
    PassSectionModel(SectionKind kind, std::string_view key, Response response, std::span<const PartInfo> parts,
                     std::span<const Element> elements, const MfbTopology &topology)
        : SectionModel(kind, key, 2, response, parts, elements, topology, false)
    {}

private:
    // The closed loop's numerator and denominator in p, lowest power first.
    struct Loop;
    Loop loopOf(const Section &section, const std::optional<OpAmp> &opamp) const;
};

}  // namespace detail
}  // namespace zentavo::circuit
