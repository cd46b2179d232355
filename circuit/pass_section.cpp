// The low- and high-pass kinds' shared forms: figures from the normalised
// transfer, noise from the circuit's nodal equations, the state space in
// controllable form, and the designs from a prototype's factor.
#include "circuit/pass_section.h"

#include "circuit/nodal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentavo::circuit {

double mfbLowPassMinC2(Factor f, double k, double c1)
{
    return 4 * f.b1 * (1 + k) * c1 / (f.a1 * f.a1);
}

Section mfbLowPass(Factor f, double wc, double k, double c1, double c2)
{
    // At C2 = mfbLowPassMinC2 the root is zero; rounding must not make it NaN.
    const double root = c2 >= mfbLowPassMinC2(f, k, c1)
                            ? std::sqrt(std::max(0.0, f.a1 * f.a1 * c2 * c2 - 4 * f.b1 * c1 * c2 * (1 + k)))
                            : NAN;
    const double r2 = (f.a1 * c2 - root) / (2 * wc * c1 * c2);
    return {{r2 / k, r2, f.b1 / (wc * wc * c1 * c2 * r2), c1, c2}, SectionKind::MfbLowPass};
}

Section mfbHighPass(Factor f, double wc, double c, double c2)
{
    const double r1 = (f.a1 / f.b1) / (wc * (2 * c + c2));
    const double r2 = 1 / (f.b1 * c2 * c * r1 * wc * wc);
    return {{r1, r2, c, c2, c}, SectionKind::MfbHighPass};
}

Section firstOrderLowPass(Factor f, double wc, double k, double c1)
{
    const double r2 = f.a1 / (wc * c1);
    return {{r2 / k, r2, c1}, SectionKind::FirstOrderLowPass};
}

Section firstOrderHighPass(Factor f, double wc, double k, double c1)
{
    const double r1 = 1 / (f.a1 * wc * c1);
    return {{r1, k * r1, c1}, SectionKind::FirstOrderHighPass};
}

// (1 - u^2)^2 + u^2 / Q^2 = 2 at u^2 = v, v^2 - (2 - 1/Q^2) v - 1 = 0.
double lowPassCornerRatio(double q)
{
    const double a = 2 - 1 / (q * q);
    return std::sqrt((a + std::sqrt(a * a + 4)) / 2);
}

namespace detail {
namespace {

using Wide = long double;
using WideComplex = std::complex<Wide>;

constexpr Wide kTwoPi = 2 * std::numbers::pi_v<Wide>;
// As the band-pass's: an op-amp pole this much faster than the section
// settles at once.
constexpr Wide kQuasiStatic = 1e-10L;
// A step in ln(part) whose central differences are good to ~1e-10.
constexpr double kLnStep = 1e-5;

using Polynomial = std::array<Wide, 4>;  // in p, lowest power first

WideComplex valueAt(const Quadratic &q, WideComplex p)
{
    return q.c0 + p * (q.c1 + p * q.c2);
}

WideComplex slopeAt(const Quadratic &q, WideComplex p)
{
    return q.c1 + Wide(2) * q.c2 * p;
}

// The pass band's power of p: 0 for a low-pass, the order for a high-pass.
std::size_t passPower(const SectionModel &model)
{
    return model.response == Response::LowPass ? 0 : static_cast<std::size_t>(model.order);
}

Wide coefficient(const Quadratic &q, std::size_t power)
{
    return power == 0 ? q.c0 : power == 1 ? q.c1 : q.c2;
}

}  // namespace

struct PassSectionModel::Loop {
    Polynomial num{}, den{};  // H = -num / den
    std::size_t degree = 0;   // of den
    Wide f0 = 0;              // what p is relative to, Hz
};

PassSectionModel::Loop PassSectionModel::loopOf(const Section &s, const std::optional<OpAmp> &opamp) const
{
    const SecondOrder so = secondOrder(s);
    Loop loop;
    loop.f0 = so.f0;
    const Wide invA0 = opamp && std::isfinite(opamp->a0) ? 1 / static_cast<Wide>(opamp->a0) : 0;
    Wide eps = opamp && std::isfinite(opamp->gbw) ? so.f0 / opamp->gbw : 0;
    const Quadratic &e = so.dPrime;
    if (eps * std::max({std::abs(e.c0), std::abs(e.c1), std::abs(e.c2)}) < kQuasiStatic)
        eps = 0;
    // D + D' (1/a0 + eps p).
    for (std::size_t k = 0; k < 3; ++k) {
        loop.num[k] = coefficient(so.n, k);
        loop.den[k] += coefficient(so.d, k) + coefficient(e, k) * invA0;
        loop.den[k + 1] += coefficient(e, k) * eps;
    }
    loop.degree = 3;
    while (loop.degree > 0 && loop.den[loop.degree] == 0)
        --loop.degree;
    return loop;
}

Figures PassSectionModel::poles(const Section &s) const
{
    const SecondOrder so = secondOrder(s);
    const Wide q = order == 1 ? 0.5L : 1 / so.d.c1;
    const std::size_t pass = passPower(*this);
    const Wide g = coefficient(so.n, pass) / coefficient(so.d, pass);
    return {static_cast<double>(so.f0), static_cast<double>(so.f0 / q), static_cast<double>(g), static_cast<double>(q)};
}

Figures PassSectionModel::idealFigures(const Section &s) const
{
    const Figures p = poles(s);
    const double ratio = order == 1 ? 1 : lowPassCornerRatio(p.q);
    const double corner = response == Response::LowPass ? p.f0 * ratio : p.f0 / ratio;
    return {corner, corner / p.q, p.g, p.q};
}

FigureRatios PassSectionModel::ratios(const Section &s, const PartFactors &factors) const
{
    Section moved = s;
    for (std::size_t i = 0; i < parts.size(); ++i)
        moved.values[i] *= factors[i];
    const Figures nominal = idealFigures(s), now = idealFigures(moved);
    return {now.f0 / nominal.f0, now.q / nominal.q, now.g / nominal.g};
}

PartSensitivities PassSectionModel::sensitivities(const Section &s) const
{
    PartSensitivities result{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Section up = s, down = s;
        up.values[i] *= std::exp(kLnStep);
        down.values[i] *= std::exp(-kLnStep);
        const Figures high = idealFigures(up), low = idealFigures(down);
        const auto slope = [](double a, double b) { return std::log(a / b) / (2 * kLnStep); };
        result[i] = {slope(high.f0, low.f0), slope(high.q, low.q), slope(high.g, low.g)};
    }
    return result;
}

// With unlimited GBW, A = a0 divides H by 1 + D' / (D a0): within 1 % where
// that is largest of the pass band and the natural frequency.
double PassSectionModel::a0Needed(const Section &s) const
{
    const SecondOrder so = secondOrder(s);
    const std::size_t pass = passPower(*this);
    const Wide inBand = coefficient(so.dPrime, pass) / coefficient(so.d, pass);
    const WideComplex j(0, 1);
    const Wide atNatural = std::abs(valueAt(so.dPrime, j) / valueAt(so.d, j));
    return static_cast<double>(99 * std::max(inBand, atNatural));
}

// H = -N / Den, Den = D + D' (1/a0 + eps p), p = j f / f0: the delay is
// Re(Den'/Den - N'/N) / w0.
long double PassSectionModel::groupDelay(const Section &s, const std::optional<OpAmp> &opamp, double frequency) const
{
    const SecondOrder so = secondOrder(s);
    const WideComplex p(0, frequency / so.f0);
    const Wide eps = opamp && std::isfinite(opamp->gbw) ? so.f0 / opamp->gbw : 0;
    const Wide invA0 = opamp && std::isfinite(opamp->a0) ? 1 / static_cast<Wide>(opamp->a0) : 0;
    const WideComplex alpha = invA0 + eps * p;
    const WideComplex den = valueAt(so.d, p) + valueAt(so.dPrime, p) * alpha;
    const WideComplex slope = slopeAt(so.d, p) + slopeAt(so.dPrime, p) * alpha + valueAt(so.dPrime, p) * eps;
    return ((slope / den).real() - (slopeAt(so.n, p) / valueAt(so.n, p)).real()) / (kTwoPi * so.f0);
}

// p = j u fm / f0.
StagePower PassSectionModel::power(const Section &s, double fm) const
{
    const SecondOrder so = secondOrder(s);
    const Wide rho = fm / so.f0;
    const auto d = [](Wide v) { return static_cast<double>(v); };
    return {d(so.n.c0), d(so.n.c1 * rho * so.n.c1 * rho), d(so.n.c2 * rho * rho),
            d(so.d.c0), d(so.d.c1 * rho * so.d.c1 * rho), d(so.d.c2 * rho * rho)};
}

// Each resistor's thermal noise as a current 4kT/R across it, the op-amp's
// en in series with its non-inverting input and in into its inverting one.
StageNoise PassSectionModel::noise(const Section &s, const std::optional<OpAmp> &opamp, const NoiseConstants &k,
                                   double frequency) const
{
    const NodalSolve solve(s, opamp, frequency);
    StageNoise noise{};
    noise.gain2 = std::norm(wideTransfer(s, opamp, frequency));
    std::size_t source = 0;
    for (const Element &e : elements)
        if (parts[e.part].type == PartType::Resistor) {
            // The sources follow the parts' order, not the elements'.
            std::size_t index = 0;
            for (std::size_t i = 0; i < e.part; ++i)
                index += parts[i].type == PartType::Resistor ? 1 : 0;
            noise.power[index] = k.fourKT / static_cast<Wide>(s.values[e.part]) * std::norm(solve.current(e));
            ++source;
        }
    noise.power[source] = k.en2 * std::norm(solve.voltageNoise());
    noise.power[source + 1] = k.in2 * std::norm(solve.currentNoise());
    return noise;
}

std::size_t PassSectionModel::stateCount(const Section &s, const std::optional<OpAmp> &opamp, double) const
{
    return loopOf(s, opamp).degree;
}

// Controllable form of -num / den in time units of 1 / w0, scaled to the
// system's by r = f0 / reference: z_i' = z_(i+1), z_n' = u - sum a_k z_(k+1),
// the output sum b_k z_(k+1) plus, where num is of den's degree, d u.
Tap PassSectionModel::addStates(StateMatrix &a, std::size_t base, const Section &s, const std::optional<OpAmp> &opamp,
                                double reference, Tap input) const
{
    const Loop loop = loopOf(s, opamp);
    const std::size_t n = loop.degree;
    const Wide r = loop.f0 / reference, lead = loop.den[n];
    const auto at = [](std::size_t i) { return static_cast<Eigen::Index>(i); };
    for (std::size_t i = 0; i + 1 < n; ++i)
        a(at(base + i), at(base + i + 1)) = r;
    for (std::size_t k = 0; k < n; ++k)
        a(at(base + n - 1), at(base + k)) = -r * loop.den[k] / lead;
    for (const Tap::Term &term : input.terms)
        a(at(base + n - 1), at(term.state)) += r * term.weight;
    const Wide through = -loop.num[n] / lead;
    Tap output;
    for (std::size_t k = 0; k < n; ++k)
        output.terms.push_back({base + k, -loop.num[k] / lead - through * loop.den[k] / lead});
    if (through != 0)
        for (const Tap::Term &term : input.terms)
            output.terms.push_back({term.state, through * term.weight});
    return output;
}

}  // namespace detail
}  // namespace zentavo::circuit
