// The cascade engine: prototype poles against published tables, the design,
// built figures, joint part choice, GBW needed and Monte Carlo spread.
#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/prototype.h"
#include "tests/support/random_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace cascade_test {

using namespace zentavo::circuit;
using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// |H(j w)| of the all-pole prototype with unit gain at DC.
double lowPassLevel(const std::vector<Complex> &poles, double w)
{
    Complex h = 1;
    for (Complex p : poles)
        h *= -p / (Complex(0, w) - p);
    return std::abs(h);
}

// The pole of `poles` nearest to `z`, and how far it is.
double distanceToNearest(const std::vector<Complex> &poles, Complex z)
{
    double nearest = INFINITY;
    for (Complex p : poles)
        nearest = std::min(nearest, std::abs(p - z));
    return nearest;
}

double relative(double value, double wanted)
{
    return std::abs(value / wanted - 1);
}

// ---------------------------------------------------------------- prototypes

TEST(PrototypeTest, ButterworthPolesAreEvenlySpacedOnTheUnitCircle)
{
    for (int n = kMinOrder; n <= kMaxOrder; ++n) {
        const std::vector<Complex> poles = prototypePoles({Family::Butterworth, n});
        ASSERT_EQ(poles.size(), static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            const Complex expected = std::polar(1.0, kPi * (2 * k + n + 1) / (2 * n));
            EXPECT_LT(distanceToNearest(poles, expected), 1e-14) << "n " << n << " k " << k;
        }
        EXPECT_NEAR(lowPassLevel(poles, 1), std::sqrt(0.5), 1e-14) << n;
    }
}

struct TablePoles {
    Prototype prototype;
    std::vector<Complex> upperAndReal;  // four decimals, as published
};

// Bessel normalised to -3 dB at 1 rad/s; Chebyshev normalised to the end of
// the ripple band.
const TablePoles kPublished[] = {
    {{Family::Bessel, 1}, {{-1.0, 0}}},
    {{Family::Bessel, 2}, {{-1.1016, 0.6360}}},
    {{Family::Bessel, 3}, {{-1.0474, 0.9992}, {-1.3226, 0}}},
    {{Family::Bessel, 4}, {{-0.9952, 1.2571}, {-1.3700, 0.4102}}},
    {{Family::Bessel, 5}, {{-0.9576, 1.4711}, {-1.3808, 0.7179}, {-1.5023, 0}}},
    {{Family::Chebyshev, 2, 0.5}, {{-0.7128, 1.0040}}},
    {{Family::Chebyshev, 3, 0.5}, {{-0.3132, 1.0219}, {-0.6265, 0}}},
    {{Family::Chebyshev, 4, 0.5}, {{-0.1754, 1.0163}, {-0.4233, 0.4209}}},
    {{Family::Chebyshev, 5, 0.5}, {{-0.1120, 1.0116}, {-0.2931, 0.6252}, {-0.3623, 0}}},
    {{Family::Chebyshev, 2, 1}, {{-0.5489, 0.8951}}},
    {{Family::Chebyshev, 3, 1}, {{-0.2471, 0.9660}, {-0.4942, 0}}},
    {{Family::Chebyshev, 4, 1}, {{-0.1395, 0.9834}, {-0.3369, 0.4073}}},
    {{Family::Chebyshev, 5, 1}, {{-0.0895, 0.9901}, {-0.2342, 0.6119}, {-0.2895, 0}}},
    {{Family::Chebyshev, 2, 3}, {{-0.3224, 0.7772}}},
    {{Family::Chebyshev, 3, 3}, {{-0.1493, 0.9038}, {-0.2986, 0}}},
    {{Family::Chebyshev, 4, 3}, {{-0.0852, 0.9465}, {-0.2056, 0.3920}}},
    {{Family::Chebyshev, 5, 3}, {{-0.0549, 0.9659}, {-0.1436, 0.5970}, {-0.1775, 0}}},
};

TEST(PrototypeTest, BesselAndChebyshevPolesMatchPublishedTables)
{
    for (const TablePoles &row : kPublished) {
        const Prototype &p = row.prototype;
        const std::vector<Complex> poles = prototypePoles(p);
        ASSERT_EQ(poles.size(), static_cast<std::size_t>(p.order));
        for (Complex expected : row.upperAndReal) {
            EXPECT_LT(distanceToNearest(poles, expected), 1e-4)
                << static_cast<int>(p.family) << " order " << p.order << " ripple " << p.rippleDb << ": " << expected;
            EXPECT_LT(distanceToNearest(poles, std::conj(expected)), 1e-4) << "conjugate of " << expected;
        }
    }
}

// The defining levels at the band edge, exactly rather than to four decimals.
TEST(PrototypeTest, BandEdgeSitsWhereEachFamilyDefinesIt)
{
    for (int n = kMinOrder; n <= kMaxOrder; ++n) {
        const Prototype bessel{Family::Bessel, n};
        EXPECT_NEAR(lowPassLevel(prototypePoles(bessel), 1), std::sqrt(0.5), 1e-12) << n;
        EXPECT_DOUBLE_EQ(edgeLevel(bessel), std::sqrt(0.5));
        for (double ripple : {kMinRippleDb, 0.5, 1.0, kMaxRippleDb}) {
            const Prototype chebyshev{Family::Chebyshev, n, ripple};
            const std::vector<Complex> poles = prototypePoles(chebyshev);
            // Unit gain at DC is the peak for odd n and the ripple floor for even n.
            const double edgeOverDc = lowPassLevel(poles, 1);
            EXPECT_NEAR(edgeOverDc * centreLevel(chebyshev), edgeLevel(chebyshev), 1e-12) << n << " " << ripple;
            EXPECT_NEAR(20 * std::log10(edgeLevel(chebyshev)), -ripple, 1e-12);
            EXPECT_NEAR(centreLevel(chebyshev), n % 2 ? 1 : edgeLevel(chebyshev), 1e-15);
            if (n == 1) {
                const double epsilon = std::sqrt(std::pow(10, ripple / 10) - 1);
                EXPECT_NEAR(poles[0].real(), -1 / epsilon, 1e-12);
            }
        }
    }
}

TEST(PrototypeTest, OutOfRangePrototypesHaveNoPoles)
{
    struct Case {
        Prototype prototype;
        bool valid;
    };
    const Case cases[] = {
        {{Family::Butterworth, 0}, false},
        {{Family::Butterworth, 6}, false},
        {{Family::Bessel, -1}, false},
        {{Family::Chebyshev, 3, 0.009}, false},
        {{Family::Chebyshev, 3, 3.01}, false},
        {{Family::Chebyshev, 3, NAN}, false},
        {{Family::Chebyshev, 1, kMinRippleDb}, true},
        {{Family::Chebyshev, 5, kMaxRippleDb}, true},
        {{Family::Butterworth, 5, 99}, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isValid(c.prototype), c.valid) << c.prototype.order << " " << c.prototype.rippleDb;
        EXPECT_EQ(prototypePoles(c.prototype).size(), c.valid ? static_cast<std::size_t>(c.prototype.order) : 0u);
    }
}

// -------------------------------------------------------------------- design

struct DesignCase {
    const char *name;
    Prototype prototype;
    double fl, fh, gain, c;
};

const DesignCase kDesigns[] = {
    {"Butterworth1", {Family::Butterworth, 1}, 900, 1100, 1, 100e-9},
    {"Butterworth2", {Family::Butterworth, 2}, 9512.49, 10512.49, -1, 10e-9},
    {"Butterworth3Octave", {Family::Butterworth, 3}, 1000, 2000, 2, 10e-9},
    {"Butterworth5Narrow", {Family::Butterworth, 5}, 49.5, 50.5, 10, 1e-6},
    {"Bessel2Wide", {Family::Bessel, 2}, 300, 3400, 0.05, 47e-9},
    {"Bessel4", {Family::Bessel, 4}, 18e3, 22e3, -3, 1e-9},
    {"Bessel5", {Family::Bessel, 5}, 450, 550, 1, 22e-9},
    {"Chebyshev2Ripple0.5", {Family::Chebyshev, 2, 0.5}, 950, 1050, 1, 100e-9},
    {"Chebyshev3Ripple1", {Family::Chebyshev, 3, 1}, 2e3, 2.5e3, 4, 4.7e-9},
    {"Chebyshev4Ripple3", {Family::Chebyshev, 4, 3}, 100e3, 110e3, 1, 100e-12},
    {"Chebyshev5Ripple0.01", {Family::Chebyshev, 5, 0.01}, 5e3, 6e3, 2, 10e-9},
    {"Chebyshev5Ripple3", {Family::Chebyshev, 5, 3}, 990, 1010, -1, 100e-9},
    // So wide that the real prototype pole gives two real band-pass poles.
    {"Butterworth3Decades", {Family::Butterworth, 3}, 10, 10e3, 5e-9, 100e-9},
    {"Chebyshev1WideRipple1", {Family::Chebyshev, 1, 1}, 100, 1e4, 0.004, 100e-9},
};

CascadeRequest requestOf(const DesignCase &d)
{
    return {d.prototype, d.fl, d.fh, d.gain, d.c};
}

TEST(CascadeDesignTest, TextbookFourthOrderButterworth)
{
    // fm 10 kHz, B 1 kHz: FL FH = fm^2, FH - FL = B.
    const double fl = std::sqrt(250e3 + 1e8) - 500, fh = fl + 1000;
    const CascadeDesign design = designCascade({{Family::Butterworth, 2}, fl, fh, 1, 10e-9});
    ASSERT_TRUE(design.exists());
    ASSERT_EQ(design.parts.size(), 2u);
    EXPECT_EQ(design.sign, 1);
    struct Book {
        double f0, q, gain, r1, r2, r3;
    };
    const Book book[] = {{9.653e3, 14.15, 1.415, 16.5e3, 58.1, 46.7e3}, {10.36e3, 14.15, 1.415, 15.4e3, 54.2, 43.5e3}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_LT(relative(design.stages[i].f0, book[i].f0), 1e-3) << i;
        EXPECT_LT(relative(design.stages[i].q, book[i].q), 1e-3) << i;
        EXPECT_LT(relative(design.stages[i].gain, book[i].gain), 1e-3) << i;
        EXPECT_LT(relative(design.parts[i]["R1"], book[i].r1), 0.01) << i;
        EXPECT_LT(relative(design.parts[i]["R2"], book[i].r2), 0.01) << i;
        EXPECT_LT(relative(design.parts[i]["R3"], book[i].r3), 0.01) << i;
        EXPECT_EQ(design.parts[i]["C1"], 10e-9);
        EXPECT_EQ(design.parts[i]["C2"], 10e-9);
    }
}

// Each stage's poles, mapped back through the band-pass transform, must be
// poles of the prototype.
TEST(CascadeDesignTest, StagePolesMapBackToThePrototypePoles)
{
    for (const DesignCase &d : kDesigns) {
        const std::vector<Stage> stages = bandPassStages(d.prototype, d.fl, d.fh, d.gain);
        ASSERT_EQ(stages.size(), static_cast<std::size_t>(d.prototype.order)) << d.name;
        const std::vector<Complex> poles = prototypePoles(d.prototype);
        const double wm = 2 * kPi * std::sqrt(d.fl * d.fh), bw = 2 * kPi * (d.fh - d.fl);
        for (std::size_t i = 0; i < stages.size(); ++i) {
            if (i > 0) {
                EXPECT_LE(stages[i - 1].f0, stages[i].f0) << d.name << ": ascending f0";
            }
            const double w0 = 2 * kPi * stages[i].f0, q = stages[i].q;
            // Roots of s^2 + (w0/Q) s + w0^2.
            const Complex root = std::sqrt(Complex(w0 * w0 / (4 * q * q) - w0 * w0, 0));
            for (Complex s : {-w0 / (2 * q) + root, -w0 / (2 * q) - root}) {
                const Complex p = (s * s + wm * wm) / (s * bw);
                EXPECT_LT(distanceToNearest(poles, p), 1e-9 * std::abs(p)) << d.name << " stage " << i;
            }
        }
    }
}

// The ideal design's parts, analysed as any built cascade: edges at FL and
// FH, peak |GAIN|, the family's ripple, the same |gain| per stage at fm.
TEST(CascadeDesignTest, IdealCascadeMeetsWhatWasAsked)
{
    for (const DesignCase &d : kDesigns) {
        const CascadeDesign design = designCascade(requestOf(d));
        ASSERT_TRUE(design.exists()) << d.name;
        const CascadeFigures f = realisedCascade(design.parts, d.prototype);
        EXPECT_LT(relative(f.fl, d.fl), 1e-9) << d.name;
        EXPECT_LT(relative(f.fh, d.fh), 1e-9) << d.name;
        EXPECT_LT(relative(f.g, std::abs(d.gain)), 1e-9) << d.name;
        EXPECT_LT(relative(f.fm, std::sqrt(d.fl * d.fh)), 1e-9) << d.name;
        EXPECT_LT(relative(f.b, d.fh - d.fl), 1e-8) << d.name;
        const bool ripples = d.prototype.family == Family::Chebyshev && d.prototype.order > 1;
        EXPECT_NEAR(f.rippleDb, ripples ? d.prototype.rippleDb : 0, 1e-8) << d.name;

        const double fm = std::sqrt(d.fl * d.fh);
        const double each = std::abs(transfer(design.parts[0], std::nullopt, fm));
        for (const Section &p : design.parts)
            EXPECT_LT(relative(std::abs(transfer(p, std::nullopt, fm)), each), 1e-12) << d.name;
        for (std::size_t i = 0; i < design.parts.size(); ++i) {
            const Figures stage = idealFigures(design.parts[i]);
            EXPECT_LT(relative(stage.f0, design.stages[i].f0), 1e-12) << d.name << " stage " << i;
            EXPECT_LT(relative(stage.q, design.stages[i].q), 1e-12) << d.name << " stage " << i;
            EXPECT_LT(relative(stage.g, design.stages[i].gain), 1e-12) << d.name << " stage " << i;
        }
        // At fm the whole is real: |H| centreLevel with the sign (-1)^n.
        const Complex centre = cascadeTransfer(design.parts, std::nullopt, fm);
        EXPECT_EQ(design.sign, d.prototype.order % 2 ? -1 : 1) << d.name;
        EXPECT_LT(relative(centre.real() * design.sign, std::abs(d.gain) * centreLevel(d.prototype)), 1e-12) << d.name;
        EXPECT_LT(std::abs(centre.imag()), 1e-9 * std::abs(centre)) << d.name;
    }
}

TEST(CascadeDesignTest, TooMuchGainNamesTheStageAndTheLargestGain)
{
    for (const DesignCase &d : kDesigns) {
        const CascadeDesign feasible = designCascade(requestOf(d));
        ASSERT_TRUE(feasible.exists()) << d.name;
        // The stage closest to its limit 2 Q^2 fails first.
        int expectedStage = 0;
        double worstUse = 0;
        for (std::size_t i = 0; i < feasible.stages.size(); ++i) {
            const Stage &s = feasible.stages[i];
            if (s.gain / (2 * s.q * s.q) > worstUse)
                worstUse = s.gain / (2 * s.q * s.q), expectedStage = static_cast<int>(i);
        }
        ASSERT_GT(feasible.maxGain, std::abs(d.gain)) << d.name;

        CascadeRequest above = requestOf(d);
        above.gain = feasible.maxGain * (1 + 1e-9);
        const CascadeDesign failing = designCascade(above);
        EXPECT_FALSE(failing.exists()) << d.name;
        EXPECT_EQ(failing.error, DesignError::GainTooHigh) << d.name;
        EXPECT_EQ(failing.failingStage, expectedStage) << d.name;
        EXPECT_LT(relative(failing.maxGain, feasible.maxGain), 1e-12) << d.name;
        EXPECT_TRUE(failing.parts.empty()) << d.name;
        const Stage &limit = failing.stages[static_cast<std::size_t>(expectedStage)];
        EXPECT_GE(limit.gain, 2 * limit.q * limit.q) << d.name;

        CascadeRequest below = requestOf(d);
        below.gain = -feasible.maxGain * (1 - 1e-9);
        const CascadeDesign justBuilt = designCascade(below);
        ASSERT_TRUE(justBuilt.exists()) << d.name;
        EXPECT_LT(relative(realisedCascade(justBuilt.parts, d.prototype).g, feasible.maxGain), 1e-8) << d.name;
    }
}

TEST(CascadeDesignTest, InputsOutOfRangeAreRejected)
{
    const Prototype ok{Family::Butterworth, 2};
    const CascadeRequest cases[] = {
        {ok, 0, 100, 1, 1e-9},
        {ok, -10, 100, 1, 1e-9},
        {ok, 100, 100, 1, 1e-9},
        {ok, 200, 100, 1, 1e-9},
        {ok, 100, 200, 0, 1e-9},
        {ok, 100, 200, 1, 0},
        {ok, 100, 200, 1, -1e-9},
        {ok, NAN, 200, 1, 1e-9},
        {ok, 100, INFINITY, 1, 1e-9},
        {ok, 100, 200, NAN, 1e-9},
        {{Family::Bessel, 6}, 100, 200, 1, 1e-9},
        {{Family::Chebyshev, 2, 5}, 100, 200, 1, 1e-9},
    };
    for (const CascadeRequest &request : cases) {
        const CascadeDesign design = designCascade(request);
        EXPECT_EQ(design.error, DesignError::InvalidInput) << request.fl << " " << request.fh << " " << request.gain;
        EXPECT_TRUE(design.parts.empty());
        EXPECT_FALSE(chooseCascadeParts(Series::E24, design).has_value());
    }
}

// ---------------------------------------------------------- realised figures

const Section kSingleStages[] = {
    equalCapacitors(7957.747, 80.381, 31830.989, 100e-9),
    {8.2e3, 82, 33e3, 220e-9, 47e-9},
    {10e3, 10e3, 10e3, 10e-9, 22e-9},
    {1e6, 1e3, 100, 1e-12, 1e-6},
};

// f0 near either end of the double range, where fl fh and the products of
// the parts leave it.
const Section kFarStages[] = {
    equalCapacitors(1e3, 1e3, 1e3, 1e291),
    equalCapacitors(1e3, 1e3, 1e3, 1e-209),
    {1e-3, 1e-5, 1e-1, 1e-160, 1e-150},
};

// One MFB stage is geometrically symmetric: its edges' geometric mean is f0,
// and its closed-form B and G are exact.
TEST(RealisedCascadeTest, OneStageMatchesTheClosedForms)
{
    std::vector<Section> stages(std::begin(kSingleStages), std::end(kSingleStages));
    stages.insert(stages.end(), std::begin(kFarStages), std::end(kFarStages));
    for (const Section &p : stages) {
        const Figures closed = idealFigures(p);
        for (const Prototype &prototype : {Prototype{Family::Butterworth, 1}, Prototype{Family::Bessel, 3}}) {
            const CascadeFigures f = realisedCascade(std::span(&p, 1), prototype);
            EXPECT_LT(relative(f.fm, closed.f0), 1e-10);
            EXPECT_LT(relative(f.b, closed.b), 1e-9);
            EXPECT_LT(relative(f.g, closed.g), 1e-12);
            EXPECT_EQ(f.rippleDb, 0);
        }
    }
}

// Two stages tuned apart: two maxima and a dip between, checked against a
// dense sweep of the transfer function.
TEST(RealisedCascadeTest, RippleIsTheDipBetweenTheOuterMaxima)
{
    const Prototype prototype{Family::Chebyshev, 2, 1};
    struct Case {
        double f1, f2, q;
    };
    for (const Case &c : {Case{1000, 1100, 20}, Case{1000, 1500, 5}, Case{1000, 1040, 50}}) {
        const std::vector<Section> parts = {
            *idealDesign(c.f1 * (1 - 1 / (2 * c.q)), c.f1 * (1 + 1 / (2 * c.q)), 1, 10e-9, c.q),
            *idealDesign(c.f2 * (1 - 1 / (2 * c.q)), c.f2 * (1 + 1 / (2 * c.q)), 1, 10e-9, c.q)};
        const CascadeFigures f = realisedCascade(parts, prototype);
        double peak = 0, dip = INFINITY;
        const double f1 = idealFigures(parts[0]).f0, f2 = idealFigures(parts[1]).f0;
        double outside = 0;  // the most |H| beyond the -3 dB edges
        for (int i = 0; i <= 200000; ++i) {
            const double at = 0.5 * f1 * std::pow(4 * f2 / f1, i / 200000.0);
            const double level = std::abs(cascadeTransfer(parts, std::nullopt, at));
            peak = std::max(peak, level);
            if (at < f.fl3db || at > f.fh3db)
                outside = std::max(outside, level);
        }
        for (int i = 0; i <= 200000; ++i)
            dip = std::min(dip, std::abs(cascadeTransfer(parts, std::nullopt, f1 + (f2 - f1) * i / 200000.0)));
        EXPECT_GE(f.g, peak * (1 - 1e-14)) << c.f2;
        EXPECT_LT(relative(f.g, peak), 1e-6) << c.f2;
        EXPECT_NEAR(f.rippleDb, 20 * std::log10(peak / dip), 1e-6) << c.f2;
        EXPECT_GT(f.rippleDb, 0.01) << c.f2;
        // Both edges at the ripple level below the peak.
        EXPECT_LT(relative(std::abs(cascadeTransfer(parts, std::nullopt, f.fl)), f.g * edgeLevel(prototype)), 1e-9);
        EXPECT_LT(relative(std::abs(cascadeTransfer(parts, std::nullopt, f.fh)), f.g * edgeLevel(prototype)), 1e-9);
        // The -3 dB edges at half the peak's power, outside the ripple band.
        EXPECT_LT(relative(std::abs(cascadeTransfer(parts, std::nullopt, f.fl3db)), f.g * std::sqrt(0.5)), 1e-9);
        EXPECT_LT(relative(std::abs(cascadeTransfer(parts, std::nullopt, f.fh3db)), f.g * std::sqrt(0.5)), 1e-9);
        EXPECT_LE(outside, f.g * std::sqrt(0.5) * (1 + 1e-9));
        EXPECT_LT(f.fl3db, f.fl);
        EXPECT_GT(f.fh3db, f.fh);
        EXPECT_LT(relative(f.fm, std::sqrt(f.fl * f.fh)), 1e-15);
        EXPECT_LT(relative(f.b, f.fh - f.fl), 1e-15);
    }
}

// An op-amp far beyond need changes nothing; a real one narrows and detunes.
TEST(RealisedCascadeTest, OpAmpModelAgreesWithTheStageModel)
{
    for (const DesignCase &d : kDesigns) {
        const CascadeDesign design = designCascade(requestOf(d));
        const CascadeFigures exact = realisedCascade(design.parts, d.prototype);
        const CascadeFigures nearly = realisedCascade(design.parts, OpAmp{1e18, 1e15}, d.prototype);
        EXPECT_LT(relative(nearly.fl, exact.fl), 1e-9) << d.name;
        EXPECT_LT(relative(nearly.fh, exact.fh), 1e-9) << d.name;
        EXPECT_LT(relative(nearly.g, exact.g), 1e-9) << d.name;
    }
    for (const Section &p : kSingleStages) {
        const OpAmp opamp{1e6, 1e5};
        const Figures stage = realisedFigures(p, opamp);
        const CascadeFigures f = realisedCascade(std::span(&p, 1), opamp, {Family::Butterworth, 1});
        EXPECT_LT(relative(f.b, stage.b), 1e-6);
        EXPECT_LT(relative(f.g, stage.g), 1e-6);
    }
}

TEST(RealisedCascadeTest, GbwNeededIsTheThresholdWithinOnePercent)
{
    auto within = [](const CascadeFigures &real, const CascadeFigures &ideal) {
        return relative(real.fm, ideal.fm) <= 0.01 && relative(real.b, ideal.b) <= 0.01
               && relative(real.g, ideal.g) <= 0.01;
    };
    for (const DesignCase &d : kDesigns) {
        const CascadeDesign design = designCascade(requestOf(d));
        // Stages of Q near 1000 need an open-loop gain far above 2 Q^2.
        const double a0 = 5e9;
        const std::optional<double> gbw = cascadeGbwNeeded(design.parts, a0, d.prototype);
        ASSERT_TRUE(gbw.has_value()) << d.name;
        const CascadeFigures ideal = realisedCascade(design.parts, d.prototype);
        auto with = [&](double g) { return realisedCascade(design.parts, OpAmp{g, a0}, d.prototype); };
        EXPECT_TRUE(within(with(*gbw), ideal)) << d.name;
        EXPECT_TRUE(within(with(*gbw * 4), ideal)) << d.name;
        EXPECT_FALSE(within(with(*gbw / 1.02), ideal)) << d.name;
    }
    // An open-loop gain below what the stages need: no GBW is enough.
    const CascadeDesign narrow = designCascade(requestOf(kDesigns[3]));
    EXPECT_FALSE(cascadeGbwNeeded(narrow.parts, 50, kDesigns[3].prototype).has_value());
}

// -------------------------------------------------------- standard parts

using zentavo::test::kFamilies;
using zentavo::test::SeriesDesign;

// Random designs over every family, order, series, band and gain.
std::vector<SeriesDesign> randomDesigns(int count)
{
    std::mt19937_64 generator(20240611);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<SeriesDesign> designs;
    while (static_cast<int>(designs.size()) < count) {
        Prototype prototype{kFamilies[generator() % 3], static_cast<int>(generator() % 5) + 1,
                            0.01 * std::pow(300.0, unit(generator))};
        const double fm = 10 * std::pow(1e4, unit(generator));
        const double relativeWidth = 0.02 * std::pow(50.0, unit(generator));
        const double b = fm * relativeWidth;
        const double c = 1e-9 * std::pow(1e3, unit(generator));
        CascadeDesign design =
            zentavo::test::randomGainDesign(prototype, fm, b, c, 20.0, [&] { return unit(generator); });
        if (design.exists())
            designs.push_back({design, kAllSeries[generator() % kAllSeries.size()]});
    }
    return designs;
}

void expectCandidatesOnly(const SeriesDesign &r, const CascadeChoice &choice)
{
    for (std::size_t i = 0; i < choice.stages.size(); ++i) {
        const Section &ideal = r.design.parts[i], &chosen = choice.stages[i].chosen;
        for (auto [value, wanted] :
             {std::pair{chosen["R1"], ideal["R1"]}, {chosen["R2"], ideal["R2"]}, {chosen["R3"], ideal["R3"]}}) {
            const std::vector<double> offered = candidates(r.series, wanted);
            EXPECT_NE(std::ranges::find(offered, value), offered.end()) << value;
        }
        EXPECT_EQ(chosen["C1"], ideal["C1"]);
        EXPECT_EQ(chosen["C2"], ideal["C2"]);
    }
}

TEST(CascadePartsTest, JointChoiceIsNeverWorseThanStageByStage)
{
    int better = 0;
    for (const SeriesDesign &r : randomDesigns(40)) {
        const std::optional<CascadeChoice> choice = chooseCascadeParts(r.series, r.design);
        ASSERT_TRUE(choice.has_value());
        EXPECT_LE(choice->score, choice->stageByStageScore);
        better += choice->score < choice->stageByStageScore;
        // Both keys are what scoring those parts on their own gives.
        const CascadeScore joint = scoreOf(cascadeErrors(r.design, choice->parts()));
        EXPECT_NEAR(joint.worst, choice->score.worst, 1e-12);
        std::vector<Section> own;
        for (const StandardChoice &s : choice->stageByStage) {
            own.push_back(s.chosen);
            const StandardChoice alone = chooseStandardParts(r.series, s.ideal, s.target);
            EXPECT_EQ(alone.chosen["R1"], s.chosen["R1"]);
            EXPECT_EQ(alone.chosen["R2"], s.chosen["R2"]);
            EXPECT_EQ(alone.chosen["R3"], s.chosen["R3"]);
        }
        EXPECT_EQ(scoreOf(cascadeErrors(r.design, own)), choice->stageByStageScore);
        expectCandidatesOnly(r, *choice);
    }
    EXPECT_GT(better, 10) << "choosing together should usually help";
}

// With few enough combinations every one is tried: none scores better.
TEST(CascadePartsTest, ExhaustiveSearchFindsTheBestOfAll)
{
    const CascadeDesign design = designCascade({{Family::Chebyshev, 2, 1}, 950, 1050, 2, 10e-9});
    const std::optional<CascadeChoice> choice = chooseCascadeParts(Series::E12, design);
    ASSERT_TRUE(choice.has_value());
    EXPECT_TRUE(choice->exhaustive);
    std::vector<std::vector<Section>> options(2);
    for (std::size_t i = 0; i < 2; ++i)
        for (double r1 : candidates(Series::E12, design.parts[i]["R1"]))
            for (double r2 : candidates(Series::E12, design.parts[i]["R2"]))
                for (double r3 : candidates(Series::E12, design.parts[i]["R3"]))
                    options[i].push_back(equalCapacitors(r1, r2, r3, 10e-9));
    EXPECT_EQ(choice->evaluated, static_cast<long long>(options[0].size() * options[1].size()));
    CascadeScore best{INFINITY, INFINITY};
    for (const Section &a : options[0])
        for (const Section &b : options[1])
            best = std::min(best, scoreOf(cascadeErrors(design, std::vector{a, b})));
    EXPECT_NEAR(choice->score.worst, best.worst, 1e-12);
    EXPECT_NEAR(choice->score.sumSquares, best.sumSquares, 1e-12);
}

// With too many combinations the passes stop where no single stage's change helps.
TEST(CascadePartsTest, PassesEndWhereNoSingleStageChangeHelps)
{
    const CascadeRequest requests[] = {
        {{Family::Butterworth, 3}, 900, 1100, 1, 10e-9},
        {{Family::Chebyshev, 5, 0.5}, 9e3, 11e3, 2, 1e-9},
        {{Family::Bessel, 4}, 200, 2000, 0.002, 100e-9},
    };
    for (const CascadeRequest &request : requests) {
        const CascadeDesign design = designCascade(request);
        ASSERT_TRUE(design.exists()) << request.fl;
        const std::optional<CascadeChoice> choice = chooseCascadeParts(Series::E24, design);
        ASSERT_TRUE(choice.has_value());
        EXPECT_FALSE(choice->exhaustive);
        const std::vector<Section> chosen = choice->parts();
        for (std::size_t i = 0; i < chosen.size(); ++i)
            for (double r1 : candidates(Series::E24, design.parts[i]["R1"]))
                for (double r2 : candidates(Series::E24, design.parts[i]["R2"]))
                    for (double r3 : candidates(Series::E24, design.parts[i]["R3"])) {
                        std::vector<Section> changed = chosen;
                        changed[i] = equalCapacitors(r1, r2, r3, request.c);
                        const CascadeScore score = scoreOf(cascadeErrors(design, changed));
                        EXPECT_GE(score.worst, choice->score.worst - 1e-12)
                            << "stage " << i << ": " << r1 << ", " << r2 << ", " << r3;
                    }
    }
}

TEST(CascadePartsTest, ReportsEachStageAndTheWhole)
{
    const CascadeDesign design = designCascade({{Family::Chebyshev, 3, 0.5}, 1900, 2100, -2, 10e-9});
    const std::optional<CascadeChoice> choice = chooseCascadeParts(Series::E96, design);
    ASSERT_TRUE(choice.has_value());
    ASSERT_EQ(choice->stages.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const StandardChoice &s = choice->stages[i];
        const Stage &target = design.stages[i];
        EXPECT_EQ(s.target.f0, target.f0);
        EXPECT_EQ(s.target.q, target.q);
        EXPECT_EQ(s.target.g, target.gain);
        const Figures realised = idealFigures(s.chosen);
        EXPECT_DOUBLE_EQ(s.realised.f0, realised.f0);
        EXPECT_NEAR(s.errorPercent.f0, 100 * (realised.f0 / target.f0 - 1), 1e-9);
        EXPECT_NEAR(s.errorPercent.q, 100 * (realised.q / target.q - 1), 1e-9);
        EXPECT_NEAR(s.errorPercent.g, 100 * (realised.g / target.gain - 1), 1e-9);
        // E96 within 1 %: each stage lands close to its own target.
        EXPECT_LT(std::abs(s.errorPercent.f0), 2);
    }
    const CascadeFigures whole = realisedCascade(choice->parts(), design.request.prototype);
    const CascadeFigures ideal = realisedCascade(design.parts, design.request.prototype);
    EXPECT_EQ(choice->realised.fl, whole.fl);
    EXPECT_EQ(choice->realised.g, whole.g);
    // Against the ideal cascade's own -3 dB edges, wider than its ripple band.
    EXPECT_LT(ideal.fl3db, 1900 - 10);
    EXPECT_NEAR(choice->errors.fl3, (whole.fl3db - ideal.fl3db) / 200, 1e-9);
    EXPECT_NEAR(choice->errors.fh3, (whole.fh3db - ideal.fh3db) / 200, 1e-9);
    EXPECT_NEAR(choice->errors.g, whole.g / 2 - 1, 1e-9);
    const auto against = [&](double f) {
        return std::abs(cascadeTransfer(choice->parts(), std::nullopt, f))
                   / std::abs(cascadeTransfer(design.parts, std::nullopt, f))
               - 1;
    };
    EXPECT_NEAR(choice->errors.centre, against(std::sqrt(1900.0 * 2100)), 1e-12);
    EXPECT_NEAR(choice->errors.atFl, against(1900), 1e-12);
    EXPECT_NEAR(choice->errors.atFh, against(2100), 1e-12);
    EXPECT_EQ(choice->score, scoreOf(choice->errors));
}

TEST(CascadePartsTest, CancellationAbandonsTheWork)
{
    const CascadeDesign design = designCascade({{Family::Butterworth, 5}, 900, 1100, 1, 10e-9});
    std::atomic<bool> cancel = true;
    EXPECT_FALSE(chooseCascadeParts(Series::E24, design, &cancel).has_value());
    EXPECT_FALSE(cascadeSpread(design.parts, design.request.prototype, {1, 5}, &cancel).has_value());

    // A flag that stays false changes nothing.
    cancel = false;
    const std::optional<CascadeChoice> withFlag = chooseCascadeParts(Series::E24, design, &cancel);
    const std::optional<CascadeChoice> without = chooseCascadeParts(Series::E24, design);
    ASSERT_TRUE(withFlag && without);
    EXPECT_EQ(withFlag->score, without->score);
}

// ------------------------------------------------------------------ spread

TEST(CascadeSpreadTest, NoToleranceMeansNoDeviation)
{
    for (const DesignCase &d : kDesigns) {
        const CascadeDesign design = designCascade(requestOf(d));
        const std::optional<CascadeDeviations> spread = cascadeSpread(design.parts, d.prototype, {0, 0});
        ASSERT_TRUE(spread.has_value());
        for (const Range &r : {spread->fl, spread->fh, spread->g}) {
            EXPECT_NEAR(r.low, 0, 1e-7) << d.name;
            EXPECT_NEAR(r.high, 0, 1e-7) << d.name;
        }
    }
}

// One stage draws its five parts as the single-stage spread does, and its
// peak gain is that spread's G.
TEST(CascadeSpreadTest, OneStageGainMatchesTheSingleStageSpread)
{
    for (const Section &p : kSingleStages)
        for (const Tolerance &t : {Tolerance{1, 1}, Tolerance{5, 10}, Tolerance{20, 0}}) {
            const std::optional<CascadeDeviations> cascade = cascadeSpread(std::span(&p, 1), {Family::Bessel, 1}, t);
            ASSERT_TRUE(cascade.has_value());
            const Deviations single = spread(p, t);
            EXPECT_NEAR(cascade->g.low, single.g.low, 1e-8);
            EXPECT_NEAR(cascade->g.high, single.g.high, 1e-8);
            // Both edges move with f0, which moves about as much.
            EXPECT_LT(cascade->fl.low, 0);
            EXPECT_GT(cascade->fh.high, 0);
        }
}

TEST(CascadeSpreadTest, WiderToleranceWidensTheSpreadAndRepeatsExactly)
{
    for (const DesignCase &d : kDesigns) {
        const CascadeDesign design = designCascade(requestOf(d));
        const CascadeDeviations narrow = *cascadeSpread(design.parts, d.prototype, {0.5, 0.5});
        const CascadeDeviations wide = *cascadeSpread(design.parts, d.prototype, {2, 2});
        const CascadeDeviations again = *cascadeSpread(design.parts, d.prototype, {2, 2});
        for (auto [n, w, a] :
             {std::tuple{narrow.fl, wide.fl, again.fl}, {narrow.fh, wide.fh, again.fh}, {narrow.g, wide.g, again.g}}) {
            EXPECT_LT(n.low, 0) << d.name;
            EXPECT_GT(n.high, 0) << d.name;
            EXPECT_LT(w.low, n.low) << d.name;
            EXPECT_GT(w.high, n.high) << d.name;
            EXPECT_EQ(a.low, w.low) << d.name;
            EXPECT_EQ(a.high, w.high) << d.name;
        }
    }
}

}  // namespace cascade_test
