// The time response against references of its own: the closed forms of one
// stage, the sum of the cascade's modes built from each stage's poles, and
// the circuit's nodal equations stepped finely or solved by their modes
// (with the op-amp's pole).
#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/time_response.h"
#include "tests/circuit/case_table.h"

#include <Eigen/Eigenvalues>
#include <Eigen/LU>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <vector>

namespace time_response_test {

using namespace zentavo::circuit;
using Complex = std::complex<double>;

constexpr double kTwoPi = 2 * std::numbers::pi;

// An equal-C stage at f0 = 1 kHz with this Q and peak gain.
Section stageOf(double q, double gain)
{
    const double f0 = 1000, c = 10e-9;
    const double r3 = q / (std::numbers::pi * f0 * c), r1 = r3 / (2 * gain), r2 = gain * r1 / (2 * q * q - gain);
    return equalCapacitors(r1, r2, r3, c);
}

// One ideal stage: H = K s / ((s - p1)(s - p2)), K = -G w0 / Q.
struct Biquad {
    double w0, q, k;
    Complex p1, p2;

    explicit Biquad(const Section &parts)
    {
        const Figures f = idealFigures(parts);
        w0 = kTwoPi * f.f0, q = f.q, k = -f.g * w0 / f.q;
        const Complex root = std::sqrt(Complex(1 / (4 * q * q) - 1));
        p1 = w0 * (-1 / (2 * q) + root), p2 = w0 * (-1 / (2 * q) - root);
    }
    Complex at(Complex s) const { return k * s / ((s - p1) * (s - p2)); }

    // (K / wd) e^(-at) sin(wd t) above Q = 1/2; below, its sinh form
    // written as two real exponentials, so that neither overflows.
    double step(double t) const
    {
        const double a = w0 / (2 * q), wd2 = w0 * w0 - a * a;
        if (wd2 > 0)
            return k / std::sqrt(wd2) * std::exp(-a * t) * std::sin(std::sqrt(wd2) * t);
        return k * (std::exp(p1.real() * t) - std::exp(p2.real() * t)) / (p1.real() - p2.real());
    }

    // The response to e^(j w t): H(jw) e^(jwt) plus the residues at the
    // poles. Its imaginary part is the burst, its magnitude the envelope.
    Complex burst(double w, double t) const
    {
        const Complex jw(0, w);
        return at(jw) * std::exp(jw * t) + k * p1 / ((p1 - p2) * (p1 - jw)) * std::exp(p1 * t)
               + k * p2 / ((p2 - p1) * (p2 - jw)) * std::exp(p2 * t);
    }
};

// The cascade's step as the sum of its modes: every stage's poles, each
// with the residue of prod H_i(s) / s, the other stages evaluated there.
double modalStep(const std::vector<Biquad> &stages, double t)
{
    Complex sum = 0;
    for (std::size_t i = 0; i < stages.size(); ++i)
        for (const auto &[p, other] : {std::pair{stages[i].p1, stages[i].p2}, std::pair{stages[i].p2, stages[i].p1}}) {
            Complex residue = stages[i].k / (p - other);
            for (std::size_t j = 0; j < stages.size(); ++j)
                if (j != i)
                    residue *= stages[j].at(p);
            sum += residue * std::exp(p * t);
        }
    return sum.real();
}

using State = std::vector<double>;

// The chained circuits' nodal equations: per stage the voltages across C1 and
// C2 and the op-amp's output, its pole node, driven by `in`.
State nodalRate(std::span<const Section> stages, const OpAmp &opamp, const State &x, double in)
{
    const double gbwRate = kTwoPi * opamp.gbw;
    State dx(x.size());
    for (std::size_t s = 0; s < stages.size(); ++s) {
        const Section &p = stages[s];
        const double vc1 = x[3 * s], vc2 = x[3 * s + 1], vo = x[3 * s + 2];
        const double vx = vc1 + vo, vn = vx - vc2;
        const double i2 = (vn - vo) / p["R3"], i1 = (in - vx) / p["R1"] - vx / p["R2"] - i2;
        dx[3 * s] = i1 / p["C1"];
        dx[3 * s + 1] = i2 / p["C2"];
        dx[3 * s + 2] = -gbwRate * (vn + vo / opamp.a0);
        in = vo;
    }
    return dx;
}

// The nodal equations by classical Runge-Kutta; the input is 1 (a step) or
// sin(2 pi burst t).
std::vector<double> nodalResponse(std::span<const Section> stages, const OpAmp &opamp, const std::vector<double> &times,
                                  std::optional<double> burst = std::nullopt, double phase = 0)
{
    double fastest = 0;
    for (const Section &p : stages)
        fastest = std::max(fastest, idealFigures(p).f0);
    const double h = std::min(1 / (400 * fastest), 0.1 / (kTwoPi * opamp.gbw));
    const auto rate = [&](const State &x, double t) {
        return nodalRate(stages, opamp, x, burst ? std::sin(kTwoPi * *burst * t + phase) : 1);
    };
    const auto plus = [](const State &x, const State &dx, double scale) {
        State y = x;
        for (std::size_t i = 0; i < y.size(); ++i)
            y[i] += scale * dx[i];
        return y;
    };
    State x(3 * stages.size());
    std::vector<double> out{0};
    for (std::size_t k = 1; k < times.size(); ++k) {
        const double span = times[k] - times[k - 1];
        const int substeps = static_cast<int>(std::ceil(span / h));
        const double dt = span / substeps;
        for (int i = 0; i < substeps; ++i) {
            const double t = times[k - 1] + i * dt;
            const State k1 = rate(x, t), k2 = rate(plus(x, k1, dt / 2), t + dt / 2),
                        k3 = rate(plus(x, k2, dt / 2), t + dt / 2), k4 = rate(plus(x, k3, dt), t + dt);
            for (std::size_t j = 0; j < x.size(); ++j)
                x[j] += dt / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
        }
        out.push_back(x.back());
    }
    return out;
}

// The same equations' step response in closed form, x' = M x + b from rest:
// x(t) = sum over M's modes of v c (e^(lambda t) - 1) / lambda, with V c = b.
// No stepping, so no error grows with the time.
std::vector<double> modalNodalStep(std::span<const Section> stages, const OpAmp &opamp,
                                   const std::vector<double> &times)
{
    using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
    using WideComplex = std::complex<long double>;
    const std::size_t n = 3 * stages.size();
    const auto size = static_cast<Eigen::Index>(n);
    Matrix m(size, size);
    Eigen::Matrix<long double, Eigen::Dynamic, 1> b(size);
    const State rest(n);
    const State drive = nodalRate(stages, opamp, rest, 1);
    for (std::size_t j = 0; j < n; ++j) {
        State unit(n);
        unit[j] = 1;
        const State column = nodalRate(stages, opamp, unit, 0);
        for (std::size_t i = 0; i < n; ++i)
            m(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) = column[i];
        b(static_cast<Eigen::Index>(j)) = drive[j];
    }
    const Eigen::EigenSolver<Matrix> modes(m);
    const auto &v = modes.eigenvectors();
    const Eigen::Matrix<WideComplex, Eigen::Dynamic, 1> c = v.partialPivLu().solve(b.cast<WideComplex>());
    std::vector<double> out;
    for (double t : times) {
        WideComplex sum = 0;
        for (Eigen::Index k = 0; k < size; ++k) {
            const WideComplex lambda = modes.eigenvalues()(k);
            sum += v(size - 1, k) * c(k) * (std::exp(lambda * static_cast<long double>(t)) - 1.0L) / lambda;
        }
        out.push_back(static_cast<double>(sum.real()));
    }
    return out;
}

double peakOf(const std::vector<double> &values)
{
    double peak = 0;
    for (double v : values)
        peak = std::max(peak, std::abs(v));
    return peak;
}

// The last time |f| is at least `level`: backwards in fine steps from
// `after`, where it is known to stay below, then bisected.
template <class F>
double lastAtLeast(const F &f, double level, double after, double fine)
{
    double t = after;
    while (t > 0 && std::abs(f(t)) < level)
        t -= fine;
    double inside = t, outside = t + fine;
    for (int i = 0; i < 80; ++i) {
        const double middle = (inside + outside) / 2;
        (std::abs(f(middle)) >= level ? inside : outside) = middle;
    }
    return inside;
}

// The first time f is at least `level`, forwards in fine steps.
template <class F>
double firstAtLeast(const F &f, double level, double fine)
{
    double t = 0;
    while (f(t) < level)
        t += fine;
    double outside = std::max(0.0, t - fine), inside = t;
    for (int i = 0; i < 80; ++i) {
        const double middle = (inside + outside) / 2;
        (f(middle) >= level ? inside : outside) = middle;
    }
    return inside;
}

struct StageCase {
    const char *name;
    double q, gain;
    std::optional<OpAmp> opamp;
};

const StageCase kIdealStages[] = {
    {"q0_001_overdamped", 0.001, 1e-6, std::nullopt},
    {"q0_3_overdamped", 0.3, 0.1, std::nullopt},
    {"q0_6", 0.6, 0.5, std::nullopt},
    {"q0_707", 0.707, 0.5, std::nullopt},
    {"q5", 5, 2, std::nullopt},
    {"q50", 50, 10, std::nullopt},
};

const StageCase kOpAmpStages[] = {
    {"q0_6_slow_opamp", 0.6, 0.5, OpAmp{20e3, 1e4}},
    {"q0_707_slow_opamp", 0.707, 0.5, OpAmp{20e3, 1e4}},
    {"q5_opamp", 5, 2, OpAmp{200e3, 1e5}},
    {"q50_opamp", 50, 10, OpAmp{1e6, 2e5}},
};

class StageStepTest : public testing::TestWithParam<StageCase> {};

TEST_P(StageStepTest, StepAndBurstCurvesMatchTheReference)
{
    const StageCase &c = GetParam();
    const Section parts = stageOf(c.q, c.gain);
    const std::span<const Section> one(&parts, 1);
    const TimeFigures figures = timeFigures(one);
    // The nodal reference steps at the op-amp's pace: 30 periods are enough.
    const double span = c.opamp ? std::min(defaultTimeSpan(figures), 30 / figures.fm) : defaultTimeSpan(figures);
    const TimeCurves curves = timeCurves(one, c.opamp, figures.fm, span, 2001);
    ASSERT_EQ(curves.time.size(), 2001u);
    EXPECT_EQ(curves.time.back(), span);
    std::vector<double> step, burst;
    if (c.opamp) {
        step = nodalResponse(one, *c.opamp, curves.time);
        burst = nodalResponse(one, *c.opamp, curves.time, figures.fm);
    } else {
        const Biquad biquad(parts);
        for (double t : curves.time) {
            step.push_back(biquad.step(t));
            burst.push_back(biquad.burst(kTwoPi * figures.fm, t).imag());
        }
    }
    const double tolerance = c.opamp ? 1e-6 : 1e-9;
    for (std::size_t i = 0; i < step.size(); ++i) {
        ASSERT_NEAR(curves.step[i], step[i], tolerance * peakOf(step)) << "t = " << curves.time[i];
        ASSERT_NEAR(curves.burst[i], burst[i], tolerance * peakOf(burst)) << "t = " << curves.time[i];
    }
}

// Without an op-amp, the closed forms.
using StageFiguresTest = StageStepTest;

TEST_P(StageFiguresTest, MatchTheClosedForms)
{
    const StageCase &c = GetParam();
    const Section parts = stageOf(c.q, c.gain);
    const TimeFigures figures = timeFigures(std::span(&parts, 1));
    const Biquad b(parts);
    const double f0 = b.w0 / kTwoPi, period = 1 / f0;
    EXPECT_NEAR(figures.fm, f0, 1e-9 * f0);

    // The step's peak is where tan(wd t) = wd / a (or, overdamped, its sinh
    // counterpart); the envelope bounds the last 1 % crossing from above.
    const double a = b.w0 / (2 * b.q), wd2 = b.w0 * b.w0 - a * a, wd = std::sqrt(std::abs(wd2));
    const double top = wd2 > 0 ? std::atan2(wd, a) / wd : std::atanh(wd / a) / wd;
    const double level = 0.01 * std::abs(b.step(top));
    const double envelopeEnd = std::log(std::abs(b.k) / wd / level) / (a - (wd2 > 0 ? 0 : wd));
    const auto step = [&](double t) { return b.step(t); };
    // Within a 1e-4 of a period or 1e-5 of the figure: a slow envelope's
    // crossing moves far for a small error in its height.
    const auto allowed = [&](double figure) { return std::max(1e-4 * period, 1e-5 * figure); };
    EXPECT_NEAR(figures.settle, lastAtLeast(step, level, envelopeEnd, period / 2000), allowed(figures.settle));

    const auto envelope = [&](double t) { return std::abs(b.burst(b.w0, t)); };
    EXPECT_NEAR(figures.burstRise, firstAtLeast(envelope, 0.9 * std::abs(b.at(Complex(0, b.w0))), period / 2000),
                allowed(figures.burstRise));

    EXPECT_NEAR(figures.groupDelay, 2 * b.q / b.w0, 1e-12 * figures.groupDelay);
    // The closed-form delay Re(D'/D) across the -3 dB band, finely sampled.
    const double half = 1 / (2 * b.q), low = f0 * (std::sqrt(1 + half * half) - half), high = low + f0 / b.q;
    double largest = 0, smallest = INFINITY;
    for (int i = 0; i <= 20000; ++i) {
        const double w = kTwoPi * low * std::pow(high / low, i / 20000.0);
        const Complex s(0, w), d = s * s + s * b.w0 / b.q + b.w0 * b.w0, slope = 2.0 * s + b.w0 / b.q;
        const double delay = (slope / d).real();
        largest = std::max(largest, delay), smallest = std::min(smallest, delay);
    }
    EXPECT_NEAR(figures.groupDelayVariation, largest - smallest, 1e-6 * largest);
}

INSTANTIATE_TEST_SUITE_P(Ideal, StageStepTest, testing::ValuesIn(kIdealStages), zentavo::test::caseName);
INSTANTIATE_TEST_SUITE_P(OpAmp, StageStepTest, testing::ValuesIn(kOpAmpStages), zentavo::test::caseName);
INSTANTIATE_TEST_SUITE_P(Ideal, StageFiguresTest, testing::ValuesIn(kIdealStages), zentavo::test::caseName);

struct CascadeCase {
    const char *name;
    Prototype prototype;
    double fl, fh, gain;
    std::optional<OpAmp> opamp;
};

const CascadeCase kCascadeCases[] = {
    {"butterworth_3", {Family::Butterworth, 3, 1}, 900, 1100, 1, std::nullopt},
    {"chebyshev_5_narrow", {Family::Chebyshev, 5, 0.5}, 9800, 10200, 1, std::nullopt},
    {"bessel_4_wide", {Family::Bessel, 4, 1}, 500, 2000, 0.05, std::nullopt},
    {"chebyshev_3_slow_opamp", {Family::Chebyshev, 3, 1}, 900, 1100, 1, OpAmp{300e3, 1e5}},
};

class CascadeStepTest : public testing::TestWithParam<CascadeCase> {};

TEST_P(CascadeStepTest, StepIsTheProductOfItsStages)
{
    const CascadeCase &c = GetParam();
    const CascadeDesign design = designCascade({c.prototype, c.fl, c.fh, c.gain, 10e-9});
    ASSERT_TRUE(design.exists());
    const TimeFigures figures = timeFigures(design.parts, c.opamp);
    const TimeCurves curves = timeCurves(design.parts, c.opamp, figures.fm, defaultTimeSpan(figures), 1501);
    std::vector<double> reference;
    if (c.opamp) {
        reference = nodalResponse(design.parts, *c.opamp, curves.time);
    } else {
        std::vector<Biquad> stages;
        for (const Section &p : design.parts)
            stages.emplace_back(p);
        for (double t : curves.time)
            reference.push_back(modalStep(stages, t));
    }
    const double allowed = (c.opamp ? 1e-6 : 1e-9) * peakOf(reference);
    for (std::size_t i = 0; i < reference.size(); ++i)
        ASSERT_NEAR(curves.step[i], reference[i], allowed) << "t = " << curves.time[i];
}

TEST_P(CascadeStepTest, SettlingIsTheLastOnePercentOfTheModalSum)
{
    const CascadeCase &c = GetParam();
    const CascadeDesign design = designCascade({c.prototype, c.fl, c.fh, c.gain, 10e-9});
    std::vector<Biquad> stages;
    for (const Section &p : design.parts)
        stages.emplace_back(p);
    const TimeFigures figures = timeFigures(design.parts);
    const auto step = [&](double t) { return modalStep(stages, t); };
    const double period = 1 / figures.fm, fine = period / 400;
    double peak = 0;
    for (double t = 0; t < figures.settle; t += fine)
        peak = std::max(peak, std::abs(step(t)));
    EXPECT_NEAR(figures.settle, lastAtLeast(step, 0.01 * peak, 3 * figures.settle, fine), 1e-3 * period);
}

TEST_P(CascadeStepTest, GroupDelayIsTheSumOverStagesAndTheSlopeOfThePhase)
{
    const CascadeCase &c = GetParam();
    const CascadeDesign design = designCascade({c.prototype, c.fl, c.fh, c.gain, 10e-9});
    for (double f : {c.fl / 3, c.fl, std::sqrt(c.fl * c.fh), c.fh, 3 * c.fh}) {
        double sum = 0;
        for (const Section &p : design.parts)
            sum += groupDelay(std::span(&p, 1), c.opamp, f);
        const double delay = groupDelay(design.parts, c.opamp, f);
        EXPECT_NEAR(delay, sum, 1e-12 * std::abs(sum)) << f << " Hz";
        // -d(phase)/d(omega) from the transfer function, by central differences.
        const double df = f * 1e-6;
        const auto h = [&](double x) { return cascadeTransfer(design.parts, c.opamp, x); };
        const double slope = -std::arg(h(f + df) / h(f - df)) / (kTwoPi * 2 * df);
        EXPECT_NEAR(delay, slope, 1e-6 * std::abs(delay)) << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Cascades, CascadeStepTest, testing::ValuesIn(kCascadeCases), zentavo::test::caseName);

// Stages built with one op-amp.
struct OpAmpCase {
    const char *name;
    std::vector<Section> stages;
    OpAmp opamp;
};

// With the op-amp's fast pole among the filter's, each exact step is the
// exponential of a stiff matrix: the curves against the nodal equations'
// modes, to 1e-9 of their peak.

const OpAmpCase kModalCases[] = {
    {"stage_q50", {stageOf(50, 10)}, OpAmp{1e6, 2e5}},
    {"stage_q5_slow_opamp", {stageOf(5, 2)}, OpAmp{30e3, 1e5}},
    {"butterworth_5", designCascade({{Family::Butterworth, 5, 1}, 900, 1100, 1, 10e-9}).parts, OpAmp{3e6, 2e5}},
    {"chebyshev_5_narrow", designCascade({{Family::Chebyshev, 5, 0.5}, 9800, 10200, 1, 10e-9}).parts, OpAmp{1e7, 2e5}},
};

class ModalStepTest : public testing::TestWithParam<OpAmpCase> {};

TEST_P(ModalStepTest, StepIsTheSumOfTheNodalEquationsModes)
{
    const OpAmpCase &c = GetParam();
    ASSERT_FALSE(c.stages.empty());
    const TimeFigures figures = timeFigures(c.stages, c.opamp);
    const TimeCurves curves = timeCurves(c.stages, c.opamp, figures.fm, defaultTimeSpan(figures), 2001);
    const std::vector<double> reference = modalNodalStep(c.stages, c.opamp, curves.time);
    const double allowed = 1e-9 * peakOf(reference);
    for (std::size_t i = 0; i < reference.size(); ++i)
        ASSERT_NEAR(curves.step[i], reference[i], allowed) << "t = " << curves.time[i];
}

INSTANTIATE_TEST_SUITE_P(OpAmp, ModalStepTest, testing::ValuesIn(kModalCases), zentavo::test::caseName);

// With an op-amp every figure is the circuit's as built: fm the middle of its
// own -3 dB band (which a slow op-amp moves far), the burst there, and the
// settling against the nodal equations stepped finely.
const OpAmpCase kOpAmpFigures[] = {
    // Its ideal band is at 763 kHz; this op-amp leaves it at 219 kHz.
    {"mhz_stage_gbw_6_82_mhz", {equalCapacitors(3.34234, 0.0238045, 236.362, 88.21e-9)}, OpAmp{6.82e6, 2e5}},
    {"q5_slow_opamp", {stageOf(5, 2)}, OpAmp{30e3, 1e5}},
    {"chebyshev_3_slow_opamp", designCascade({{Family::Chebyshev, 3, 1}, 900, 1100, 1, 10e-9}).parts,
     OpAmp{100e3, 1e5}},
};

class OpAmpFiguresTest : public testing::TestWithParam<OpAmpCase> {};

TEST_P(OpAmpFiguresTest, FollowTheBandAsBuilt)
{
    const OpAmpCase &c = GetParam();
    const TimeFigures figures = timeFigures(c.stages, c.opamp);
    const TimeFigures ideal = timeFigures(c.stages);
    const CascadeFigures band = realisedCascade(c.stages, c.opamp, Prototype{Family::Butterworth});
    EXPECT_NEAR(figures.fm, std::sqrt(band.fl3db * band.fh3db), 1e-9 * figures.fm);
    EXPECT_GT(std::abs(figures.fm / ideal.fm - 1), 0.005) << "the op-amp moves the band";
    EXPECT_NEAR(figures.groupDelay, groupDelay(c.stages, c.opamp, figures.fm), 1e-12 * figures.groupDelay);
    double largest = 0, smallest = INFINITY;
    for (int i = 0; i <= 4000; ++i) {
        const double delay = groupDelay(c.stages, c.opamp, band.fl3db * std::pow(band.fh3db / band.fl3db, i / 4000.0));
        largest = std::max(largest, delay), smallest = std::min(smallest, delay);
    }
    EXPECT_NEAR(figures.groupDelayVariation, largest - smallest, 1e-4 * largest);

    // The nodal equations over 1.2 settling times, sampled 400 times a period.
    const double period = 1 / figures.fm;
    std::vector<double> times;
    for (double t = 0; t < 1.2 * figures.settle; t += period / 400)
        times.push_back(t);
    const std::vector<double> step = nodalResponse(c.stages, c.opamp, times);
    const double level = 0.01 * peakOf(step);
    std::size_t last = step.size() - 1;
    while (last > 0 && std::abs(step[last]) < level)
        --last;
    ASSERT_LT(last + 1, step.size()) << "still above 1 % at the end";
    EXPECT_NEAR(figures.settle, times[last], period / 200);
    // The burst at fm: the envelope from the sine's and the cosine's responses.
    const std::vector<double> sine = nodalResponse(c.stages, c.opamp, times, figures.fm);
    const std::vector<double> cosine = nodalResponse(c.stages, c.opamp, times, figures.fm, std::numbers::pi / 2);
    const double final = std::abs(cascadeTransfer(c.stages, c.opamp, figures.fm));
    std::size_t first = 0;
    while (first < times.size() && std::hypot(sine[first], cosine[first]) < 0.9 * final)
        ++first;
    ASSERT_LT(first, times.size());
    EXPECT_NEAR(figures.burstRise, times[first], period / 200);
    // The default span covers this op-amp's settling.
    EXPECT_GE(defaultTimeSpan(figures), 1.5 * figures.settle);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpAmpFiguresTest, testing::ValuesIn(kOpAmpFigures), zentavo::test::caseName);

// E24 parts realise 1.84 dB of ripple where 0.1 dB was asked: the edges at
// the 0.1 dB level collapse to a sliver near the top of the band, and the
// time figures are taken over the -3 dB band instead, as built.
TEST(TimeFiguresTest, ABadlyRealisedChebyshevIsTimedOverItsHalfPowerBand)
{
    const Prototype prototype{Family::Chebyshev, 4, 0.1};
    const CascadeDesign design = designCascade({prototype, 13603.3, 17106.3, 2.47, 10.5e-9});
    ASSERT_TRUE(design.exists());
    const std::vector<Section> parts = chooseCascadeParts(Series::E24, design)->parts();
    const CascadeFigures realised = realisedCascade(parts, prototype);
    ASSERT_GT(realised.rippleDb, 1.5);
    ASSERT_LT(realised.fh - realised.fl, 300) << "the ripple-level edges are a sliver";
    const TimeFigures figures = timeFigures(parts);
    EXPECT_NEAR(figures.fm, std::sqrt(realised.fl3db * realised.fh3db), 1e-9 * figures.fm);
    EXPECT_NEAR(figures.fm, 15190, 10);
    EXPECT_NEAR(figures.groupDelay, groupDelay(parts, std::nullopt, figures.fm), 1e-12 * figures.groupDelay);
    double largest = 0, smallest = INFINITY;
    for (int i = 0; i <= 4000; ++i) {
        const double f = realised.fl3db * std::pow(realised.fh3db / realised.fl3db, i / 4000.0);
        const double delay = groupDelay(parts, std::nullopt, f);
        largest = std::max(largest, delay), smallest = std::min(smallest, delay);
    }
    EXPECT_NEAR(figures.groupDelayVariation, largest - smallest, 1e-4 * largest);
}

TEST(TimeFiguresTest, BesselDelaysTheBandMoreEvenlyThanChebyshev)
{
    const Prototype bessel{Family::Bessel, 3, 1}, chebyshev{Family::Chebyshev, 3, 1};
    const TimeFigures b = timeFigures(designCascade({bessel, 900, 1100, 1, 10e-9}).parts);
    const TimeFigures c = timeFigures(designCascade({chebyshev, 900, 1100, 1, 10e-9}).parts);
    EXPECT_LT(b.groupDelayVariation / b.groupDelay, c.groupDelayVariation / c.groupDelay / 2);
    EXPECT_LT(b.settle, c.settle);
}

TEST(TimeResponseTest, GathersFiguresCurvesAndDelaysInOneCall)
{
    const Section parts = stageOf(5, 2);
    TimeOptions options;
    options.points = 11;
    options.sweep = SweepRange{100, 10000, 5};
    const TimeResponse response = timeResponse(std::span(&parts, 1), options);
    ASSERT_EQ(response.curves.step.size(), 11u);
    EXPECT_EQ(response.curves.time.back(), defaultTimeSpan(response.figures));
    ASSERT_EQ(response.delays.size(), 5u);
    EXPECT_EQ(response.delayFrequencies[2], 1000);
    EXPECT_NEAR(response.delays[2], response.figures.groupDelay, 1e-9 * response.figures.groupDelay);
    // Ten periods of fm at least, however fast the filter settles.
    const Section wide = stageOf(0.6, 0.5);
    const TimeFigures quick = timeFigures(std::span(&wide, 1));
    EXPECT_DOUBLE_EQ(defaultTimeSpan(quick), std::max(1.5 * quick.settle, 10 / quick.fm));
}

}  // namespace time_response_test
