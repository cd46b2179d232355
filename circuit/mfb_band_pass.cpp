// The inverting MFB band-pass with equal capacitors: its parts, its place in
// the general MFB, and every closed form the engine evaluates it by.
#include "circuit/section_kind.h"

#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

using Wide = long double;
using WideComplex = std::complex<Wide>;

constexpr Wide kTwoPi = 2 * std::numbers::pi_v<Wide>;

enum Part : std::size_t { kR1, kR2, kR3, kC1, kC2 };

constexpr auto kParts = namedParts<3, 2>();

// In MfbPosition's order: R1 in-X, R2 X-ground, C1 X-out, C2 X-inverting,
// R3 inverting-out.
constexpr MfbTopology kTopology{kR1, kR2, kC1, kC2, kR3};
constexpr std::array<Element, kMfbPositions> kElements = mfbElements(kTopology);

// Below this the op-amp's own pole is so much faster than the stage that it
// is taken as settled at once: the error is of this order, and the stiffness
// it avoids would cost the steps their precision.
constexpr Wide kQuasiStatic = 1e-10L;

// The parts in extended precision: a product of five doubles always lies
// within its range, so no figure over- or underflows on the way, only when
// stored.
struct WideParts {
    Wide r1, r2, r3, c1, c2;

    explicit WideParts(const Section &s)
        : r1(s.values[kR1])
        , r2(s.values[kR2])
        , r3(s.values[kR3])
        , c1(s.values[kC1])
        , c2(s.values[kC2])
    {}
};

// One stage's figures as its state-space block needs them, time in the
// system's unit: H = -(G/Q) p / (D + D' (1/a0 + eps p)), p = s / r,
// D = p^2 + p/Q + 1, D' = D + tau p.
struct StageModel {
    Wide r, invQ, k, tau, eps, invA0;
};

class MfbBandPass final : public SectionModel {
public:
    MfbBandPass()
        : SectionModel(SectionKind::MfbBandPass, "mfb-band-pass", 2, Response::BandPass, kParts, kElements, kTopology,
                       true)
    {}

    Figures idealFigures(const Section &s) const override
    {
        const WideParts p(s);
        const Wide f0 = std::sqrt((p.r1 + p.r2) / (p.r1 * p.r2 * p.r3 * p.c1 * p.c2)) / kTwoPi;
        const Wide b = (p.c1 + p.c2) / (kTwoPi * p.r3 * p.c1 * p.c2);
        const Wide g = p.r3 * p.c2 / (p.r1 * (p.c1 + p.c2));
        return {static_cast<double>(f0), static_cast<double>(b), static_cast<double>(g), static_cast<double>(f0 / b)};
    }

    Figures poles(const Section &s) const override { return idealFigures(s); }

    // R3 = Q / (pi f0 C), R1 = R3 / (2 A), R2 = A R1 / (2 Q^2 - A).
    Section design(double f0, double q, double gain, double c) const override
    {
        const double r3 = q / (std::numbers::pi * f0 * c);
        const double r1 = r3 / (2 * gain);
        const double r2 = gain * r1 / (2 * q * q - gain);
        return equalCapacitors(r1, r2, r3, c);
    }

    double gainLimit(double q) const override { return 2 * q * q; }

    // The figures' changes depend only on each part's factor and on how the
    // parts share the two sums R1 + R2 and C1 + C2, never on their size: so
    // they are found from those shares, which stay finite for any parts.
    FigureRatios ratios(const Section &s, const PartFactors &k) const override
    {
        const double r1 = s.values[kR1], r2 = s.values[kR2], c1 = s.values[kC1], c2 = s.values[kC2];
        const double r1Share = r1 / (static_cast<long double>(r1) + r2),
                     r2Share = r2 / (static_cast<long double>(r1) + r2);
        const double c1Share = c1 / (static_cast<long double>(c1) + c2),
                     c2Share = c2 / (static_cast<long double>(c1) + c2);
        const double rSum = r1Share * k[kR1] + r2Share * k[kR2], cSum = c1Share * k[kC1] + c2Share * k[kC2];
        const double f0 = std::sqrt(rSum / (k[kR1] * k[kR2] * k[kR3] * k[kC1] * k[kC2]));
        const double b = cSum / (k[kR3] * k[kC1] * k[kC2]);
        const double g = k[kR3] * k[kC2] / (k[kR1] * cSum);
        return {f0, f0 / b, g};
    }

    // f0^2 = (R1 + R2) / (R1 R2 R3 C1 C2), B = (C1 + C2) / (R3 C1 C2) / 2 pi,
    // Q = f0 / B, G = R3 C2 / (R1 (C1 + C2)): each the log-derivative of its
    // factors, which depends only on how R1, R2 and C1, C2 share their sums.
    PartSensitivities sensitivities(const Section &s) const override
    {
        const double r1 = s.values[kR1], r2 = s.values[kR2], c1 = s.values[kC1], c2 = s.values[kC2];
        const double r1Share = r1 / (r1 + r2), r2Share = 1 - r1Share;
        const double c1Share = c1 / (c1 + c2), c2Share = 1 - c1Share;
        return {{
            {-r2Share / 2, -r2Share / 2, -1},
            {-r1Share / 2, -r1Share / 2, 0},
            {-0.5, 0.5, 1},
            {-0.5, c2Share - 0.5, -c1Share},
            {-0.5, c1Share - 0.5, c1Share},
        }};
    }

    // From the nodal equations at X and at the inverting input with
    // Vout = -A V-: H = -(G/Q) p / (D + D' / A), D = p^2 + p/Q + 1,
    // D' = p^2 + (1/Q + tau) p + 1, tau = w0 R3 C2.
    detail::SecondOrder secondOrder(const Section &s) const override
    {
        const WideParts p(s);
        const Wide w0 = std::sqrt((p.r1 + p.r2) / (p.r1 * p.r2 * p.r3 * p.c1 * p.c2));
        const Wide gOverQ = p.c2 * p.r2 * p.r3 * w0 / (p.r1 + p.r2);
        const Wide invQ = (p.c1 + p.c2) / (p.r3 * p.c1 * p.c2 * w0);
        const Wide tau = w0 * p.r3 * p.c2;
        return {w0 / kTwoPi, {0, gOverQ, 0}, {1, invQ, 1}, {1, invQ + tau, 1}};
    }

    // With unlimited GBW, A = a0 leaves f0 where it is and divides G by
    // 1 + (1 + tau Q) / a0, Q by slightly less: within 1 % from 99 (1 + tau Q).
    double a0Needed(const Section &s) const override
    {
        const WideParts p(s);
        const Wide w0 = std::sqrt((p.r1 + p.r2) / (p.r1 * p.r2 * p.r3 * p.c1 * p.c2));
        const Wide invQ = (p.c1 + p.c2) / (p.r3 * p.c1 * p.c2 * w0);
        const Wide tau = w0 * p.r3 * p.c2;
        return static_cast<double>(99 * (1 + tau * (1 / invQ)));
    }

    // With H = -(G/Q) p / Den(p) and p = j f / f0 it is Re(Den'/Den) / w0,
    // Den as in the state-space block.
    long double groupDelay(const Section &s, const std::optional<OpAmp> &opamp, double frequency) const override
    {
        const Figures f = idealFigures(s);
        const Wide w0 = 2 * std::numbers::pi_v<Wide> * f.f0;
        const Wide invQ = 1 / static_cast<Wide>(f.q), tau = w0 * s.values[kR3] * s.values[kC2];
        const WideComplex p(0, frequency / static_cast<Wide>(f.f0));
        const WideComplex d = p * p + invQ * p + Wide(1), dTau = d + tau * p;
        const Wide eps = opamp ? f.f0 / static_cast<Wide>(opamp->gbw) : 0;
        const WideComplex alpha = opamp ? 1 / static_cast<Wide>(opamp->a0) + eps * p : WideComplex(0);
        const WideComplex den = d + dTau * alpha;
        const WideComplex slope = Wide(2) * p + invQ + (Wide(2) * p + invQ + tau) * alpha + dTau * eps;
        return (slope / den).real() / w0;
    }

    // From H(s) = -n1 s / (s2 s^2 + s1 s + s0) with s = j 2 pi fm u, divided
    // through by s0.
    detail::StagePower power(const Section &s, double fm) const override
    {
        // Each C wm pairs with a resistance before any product: the raw
        // coefficients leave the double range long before the figures do.
        const double r1 = s.values[kR1], r2 = s.values[kR2], r3 = s.values[kR3], c1 = s.values[kC1], c2 = s.values[kC2];
        const double wm = 2 * std::numbers::pi * fm;
        const double share = r2 / (r1 + r2), rp = r1 * share;  // R2 / (R1 + R2), R1 || R2
        const double b = c2 * wm * r3 * share, d = (c1 + c2) * wm * rp;
        return detail::StagePower::bandPass(b * b, (c1 * wm * r3) * (c2 * wm * rp), d * d);
    }

    // With Y = G1 + G2 + s (C1 + C2), the output is
    //   Vo = [Np V+ - s C2 G1 Vin - s C2 Ix - Y In] / M,
    //   M = G3 Y + s^2 C1 C2 + Np / A,  Np = (s C2 + G3) Y - s^2 C2^2,
    // for a current Ix into node X and In into the inverting input. R2's
    // noise is such an Ix, R3's and the op-amp's current noise such an In.
    detail::StageNoise noise(const Section &s, const std::optional<OpAmp> &opamp, const detail::NoiseConstants &k,
                             double frequency) const override
    {
        // In real and imaginary parts: every path shares M, so only |.|^2 of
        // each numerator over |M|^2 is needed, and no complex division.
        const double r1 = s.values[kR1], r2 = s.values[kR2], r3 = s.values[kR3], c1 = s.values[kC1], c2 = s.values[kC2];
        const Wide w = 2 * std::numbers::pi_v<Wide> * frequency;
        const Wide g1 = 1 / static_cast<Wide>(r1), g2 = 1 / static_cast<Wide>(r2), g3 = 1 / static_cast<Wide>(r3);
        const Wide wc1 = w * c1, wc2 = w * c2;
        const Wide yRe = g1 + g2, yIm = wc1 + wc2;
        const Wide npRe = g3 * yRe - wc2 * yIm + wc2 * wc2, npIm = g3 * yIm + wc2 * yRe;
        // In double: x87 takes microcode assists on an infinite op-amp figure.
        const Wide invARe = opamp ? 1 / opamp->a0 : 0, invAIm = opamp ? frequency / opamp->gbw : 0;
        const Wide mRe = g3 * yRe - wc1 * wc2 + npRe * invARe - npIm * invAIm;
        const Wide mIm = g3 * yIm + npRe * invAIm + npIm * invARe;
        const Wide m2 = mRe * mRe + mIm * mIm;
        const Wide fromX2 = wc2 * wc2 / m2, fromN2 = (yRe * yRe + yIm * yIm) / m2;
        const Wide signal2 = fromX2 * g1 * g1;
        detail::StageNoise noise;
        noise.gain2 = signal2;
        noise.power = {k.fourKT * r1 * signal2, k.fourKT * g2 * fromX2, k.fourKT * g3 * fromN2,
                       k.en2 * (npRe * npRe + npIm * npIm) / m2, k.in2 * fromN2};
        return noise;
    }

    std::size_t stateCount(const Section &s, const std::optional<OpAmp> &opamp, double reference) const override
    {
        return quasiStatic(stageModel(s, opamp, reference)) ? 2 : 3;
    }

    // With w the op-amp's output, e = -k u - tau alpha w drives the ideal
    // band-pass p / D whose output v sets (1 + alpha) w = v. States x1 (the
    // band-pass output), x2, and w unless the op-amp settles at once.
    detail::Tap addStates(detail::StateMatrix &a, std::size_t base, const Section &s, const std::optional<OpAmp> &opamp,
                          double reference, detail::Tap input) const override
    {
        const StageModel m = stageModel(s, opamp, reference);
        const Wide r = m.r;
        const auto at = [](std::size_t i) { return static_cast<Eigen::Index>(i); };
        const Eigen::Index x1 = at(base), x2 = at(base + 1), w = at(base + 2);
        for (const detail::Tap::Term &term : input.terms)
            a(x1, at(term.state)) += -r * m.k * term.weight;
        a(x1, x2) = -r;
        a(x2, x1) = r;
        if (quasiStatic(m)) {
            const Wide beta = 1 / (1 + m.invA0);
            a(x1, x1) = -r * (m.invQ + m.tau * (1 - beta));
            return {{{base, beta}}};
        }
        a(x1, x1) = -r * (m.invQ + m.tau);
        a(x1, w) = r * m.tau;
        a(w, x1) = r / m.eps;
        a(w, w) = -r * (1 + m.invA0) / m.eps;
        return {{{base + 2, 1}}};
    }

private:
    StageModel stageModel(const Section &s, const std::optional<OpAmp> &opamp, double reference) const
    {
        const Figures f = idealFigures(s);
        StageModel m{f.f0 / reference, 1 / static_cast<Wide>(f.q), static_cast<Wide>(f.g) / f.q, 0, 0, 0};
        m.tau = 2 * std::numbers::pi_v<Wide> * f.f0 * s.values[kR3] * s.values[kC2];
        if (opamp) {
            m.eps = f.f0 / static_cast<Wide>(opamp->gbw);
            m.invA0 = 1 / static_cast<Wide>(opamp->a0);
        }
        return m;
    }

    static bool quasiStatic(const StageModel &m) { return m.eps * (1 + m.tau) * (1 + 1 / m.invQ) < kQuasiStatic; }
};

}  // namespace

const SectionModel &mfbBandPassModel()
{
    static const MfbBandPass model;
    return model;
}

Section mfbBandPass(double r1, double r2, double r3, double c1, double c2)
{
    return {{r1, r2, r3, c1, c2}, SectionKind::MfbBandPass};
}

Section equalCapacitors(double r1, double r2, double r3, double c)
{
    return mfbBandPass(r1, r2, r3, c, c);
}

// The Components page's own test, 2 Q Q - |G| > 0 rounded in extended
// precision step by step, so that a design exists here exactly when the page
// shows one. Q enters only as Q Q, so its sign does not matter.
std::optional<Section> idealDesign(double fl, double fh, double gain, double c, double q)
{
    const Wide b = std::abs(static_cast<Wide>(fh) - fl);
    const Wide g = std::abs(static_cast<Wide>(gain));
    Wide twoQSquared = 2 * static_cast<Wide>(q);
    twoQSquared *= q;
    const Wide margin = twoQSquared - g;
    if (!(b > 0) || !(g > 0) || !(c > 0) || !(margin > 0))
        return std::nullopt;
    const Wide r3 = 1 / (std::numbers::pi_v<Wide> * b * c);
    const Wide r1 = r3 / (2 * g);
    const Wide r2 = g * r1 / margin;
    return equalCapacitors(static_cast<double>(r1), static_cast<double>(r2), static_cast<double>(r3), c);
}

}  // namespace zentavo::circuit
