// The op-amp model: transfer function against the circuit's nodal equations,
// realised figures, and the GBW a filter needs.
#include "circuit/opamp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace opamp_test {

using namespace zentavo::circuit;
using Complex = std::complex<double>;

// Solves the nodal equations of the circuit directly (Gaussian elimination on
// the unknowns X, V-, Vout with Vout = -A V-), for a 1 V input.
Complex nodalTransfer(const Section &p, Complex a, double f)
{
    const Complex s(0, 2 * std::numbers::pi * f);
    const Complex g1 = 1 / p["R1"], g2 = 1 / p["R2"], g3 = 1 / p["R3"], y1 = s * p["C1"], y2 = s * p["C2"];
    // Rows: KCL at X, KCL at V-, op-amp. Columns X, V-, Vout | right side.
    std::array<std::array<Complex, 4>, 3> m{{
        {g1 + g2 + y1 + y2, -y2, -y1, g1},
        {-y2, y2 + g3, -g3, 0.0},
        {0.0, a, 1.0, 0.0},
    }};
    for (std::size_t col = 0; col < 3; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < 3; ++row)
            if (std::abs(m[row][col]) > std::abs(m[pivot][col]))
                pivot = row;
        std::swap(m[col], m[pivot]);
        for (std::size_t row = 0; row < 3; ++row) {
            if (row == col)
                continue;
            const Complex factor = m[row][col] / m[col][col];
            for (std::size_t k = col; k < 4; ++k)
                m[row][k] -= factor * m[col][k];
        }
    }
    return m[2][3] / m[2][2];
}

Complex openLoopGain(const OpAmp &opamp, double f)
{
    return opamp.a0 / (1.0 + Complex(0, f * opamp.a0 / opamp.gbw));
}

const Section kParts[] = {
    equalCapacitors(7957.747, 80.381, 31830.989, 100e-9),
    {8.2e3, 82, 33e3, 220e-9, 47e-9},
    {10e3, 10e3, 10e3, 10e-9, 22e-9},
    equalCapacitors(159.155e3, 79.617, 3.183e6, 1e-6),
};

const OpAmp kOpAmps[] = {{3e6, 2e5}, {10e3, 1e5}, {100e6, 1e6}, {1e6, 50}};

TEST(TransferTest, SolvesTheNodalEquations)
{
    for (const Section &p : kParts) {
        const double f0 = idealFigures(p).f0;
        for (double f : {f0 / 30, f0 / 1.1, f0, f0 * 1.01, f0 * 70}) {
            const Complex ideal = nodalTransfer(p, 1e30, f);
            EXPECT_LT(std::abs(transfer(p, std::nullopt, f) - ideal), 1e-9 * std::abs(ideal)) << f;
            for (const OpAmp &opamp : kOpAmps) {
                const Complex expected = nodalTransfer(p, openLoopGain(opamp, f), f);
                EXPECT_LT(std::abs(transfer(p, opamp, f) - expected), 1e-9 * std::abs(expected))
                    << "gbw " << opamp.gbw << " a0 " << opamp.a0 << " f " << f;
            }
        }
    }
}

TEST(TransferTest, TendsToTheIdealAsTheOpAmpImproves)
{
    for (const Section &p : kParts) {
        const double f0 = idealFigures(p).f0;
        for (double f : {f0 / 10, f0, f0 * 10}) {
            const Complex ideal = transfer(p, std::nullopt, f);
            double previous = INFINITY;
            for (double scale : {1.0, 1e2, 1e4, 1e6}) {
                const double gap = std::abs(transfer(p, OpAmp{3e6 * scale, 2e5 * scale}, f) - ideal) / std::abs(ideal);
                EXPECT_LT(gap, previous) << "scale " << scale;
                previous = gap;
            }
            EXPECT_LT(previous, 1e-6);
        }
    }
}

TEST(RealisedFiguresTest, NearPerfectOpAmpGivesTheClosedForms)
{
    for (const Section &p : kParts) {
        const Figures ideal = idealFigures(p);
        const Figures got = realisedFigures(p, {1e15, 1e12});
        EXPECT_NEAR(got.f0, ideal.f0, 1e-6 * ideal.f0);
        EXPECT_NEAR(got.b, ideal.b, 1e-6 * ideal.b);
        EXPECT_NEAR(got.g, ideal.g, 1e-6 * ideal.g);
        EXPECT_NEAR(got.q, ideal.q, 1e-6 * ideal.q);
    }
}

// f0 is where |H| peaks at G, and B is the distance between the two points
// where |H| = G / sqrt 2, found here by plain bisection on |H|.
TEST(RealisedFiguresTest, PeakAndHalfPowerPointsAreWhereTheNameSays)
{
    for (const Section &p : kParts)
        for (const OpAmp &opamp : kOpAmps) {
            const Figures got = realisedFigures(p, opamp);
            auto gain = [&](double f) { return std::abs(transfer(p, opamp, f)); };
            EXPECT_NEAR(gain(got.f0), got.g, 1e-12 * got.g);
            EXPECT_LE(gain(got.f0 * (1 + 1e-5)), got.g);
            EXPECT_LE(gain(got.f0 * (1 - 1e-5)), got.g);
            auto halfPower = [&](double inside, double outside) {
                for (int i = 0; i < 200; ++i) {
                    const double middle = (inside + outside) / 2;
                    (gain(middle) > got.g / std::numbers::sqrt2 ? inside : outside) = middle;
                }
                return inside;
            };
            const double b = halfPower(got.f0, got.f0 * 1e3) - halfPower(got.f0, got.f0 / 1e3);
            EXPECT_NEAR(got.b, b, 1e-6 * b) << "gbw " << opamp.gbw << " a0 " << opamp.a0;
            EXPECT_NEAR(got.q, got.f0 / got.b, 1e-12 * got.q);
        }
}

bool withinOnePercent(const Section &p, double gbw, double a0)
{
    const Figures ideal = idealFigures(p), real = realisedFigures(p, {gbw, a0});
    return std::abs(real.f0 / ideal.f0 - 1) <= 0.01 && std::abs(real.q / ideal.q - 1) <= 0.01
           && std::abs(real.g / ideal.g - 1) <= 0.01;
}

TEST(GbwNeededTest, IsTheSmallestGbwWithinOnePercent)
{
    for (const Section &p : kParts) {
        const std::optional<double> gbw = gbwNeeded(p, 2e5);
        if (!gbw) {
            EXPECT_FALSE(withinOnePercent(p, INFINITY, 2e5));
            continue;
        }
        EXPECT_TRUE(withinOnePercent(p, *gbw, 2e5));
        EXPECT_TRUE(withinOnePercent(p, *gbw * 10, 2e5));
        EXPECT_FALSE(withinOnePercent(p, *gbw / 1.0101, 2e5)) << *gbw;
        EXPECT_FALSE(withinOnePercent(p, *gbw / 10, 2e5)) << *gbw;
    }
}

// The page defaults (Q = 100) miss by more than 1 % with A0 = 200,000 however
// fast the op-amp; a far larger open-loop gain makes a GBW enough again.
TEST(GbwNeededTest, NoneIsEnoughForAHighQDesignWithTheTL071Gain)
{
    const Section pageDefaults = *idealDesign(9.95, 10.05, 10, 1e-6, 100);
    EXPECT_FALSE(gbwNeeded(pageDefaults, 2e5));
    const std::optional<double> withMoreGain = gbwNeeded(pageDefaults, 1e9);
    ASSERT_TRUE(withMoreGain);
    EXPECT_TRUE(withinOnePercent(pageDefaults, *withMoreGain, 1e9));
}

// Scaling every resistor by k and every capacitor by 1/(k m) moves f0 by m
// and leaves G and Q alone; with the GBW scaled by m too, the op-amp's
// effect is the same. Far beyond where products of parts leave the range.
TEST(RealisedFiguresTest, FollowTheFilterToAnyScale)
{
    const Section p = kParts[0];
    const OpAmp opamp{3e6, 2e5};
    const Figures base = realisedFigures(p, opamp);
    const std::pair<double, double> scales[] = {{1e150, 1e-100}, {1e-150, 1e100}, {1e100, 1e100}, {1e-100, 1e-100}};
    for (const auto &[k, m] : scales) {
        const Section scaled = mfbBandPass(p["R1"] * k, p["R2"] * k, p["R3"] * k, p["C1"] / (k * m), p["C2"] / (k * m));
        const Figures got = realisedFigures(scaled, {opamp.gbw * m, opamp.a0});
        EXPECT_NEAR(got.f0 / m, base.f0, 1e-9 * base.f0) << k << " " << m;
        EXPECT_NEAR(got.b / m, base.b, 1e-6 * base.b) << k << " " << m;
        EXPECT_NEAR(got.g, base.g, 1e-9 * base.g) << k << " " << m;
        EXPECT_NEAR(got.q, base.q, 1e-6 * base.q) << k << " " << m;
        const Figures ideal = idealFigures(scaled);
        EXPECT_NEAR(ideal.f0 / m, idealFigures(p).f0, 1e-12 * ideal.f0 / m);
    }
}

// An op-amp far too slow still gives a response: a tiny gain (about
// (G/Q) GBW/f0) over a wide band, never 0 or infinity.
TEST(RealisedFiguresTest, AnAlmostDeadOpAmpGivesTinyFiniteFigures)
{
    const Section p = kParts[0];
    const Figures ideal = idealFigures(p);
    const Figures got = realisedFigures(p, {1e-300, 2e5});
    EXPECT_NEAR(got.g, ideal.g / ideal.q * 1e-300 / ideal.f0, 0.01 * got.g);
    for (double value : {got.f0, got.b, got.q})
        EXPECT_TRUE(std::isfinite(value) && value > 0) << value;
}

// With unlimited GBW the open-loop gain alone sets the error: a0Needed is
// the edge of 1 %.
TEST(A0NeededTest, IsWhereTheFiguresReachOnePercentAtUnlimitedGbw)
{
    for (const Section &p : kParts) {
        const double a0 = a0Needed(p);
        EXPECT_TRUE(withinOnePercent(p, INFINITY, a0 * 1.001)) << a0;
        EXPECT_FALSE(withinOnePercent(p, INFINITY, a0 / 1.001)) << a0;
    }
    // Q = 100 with a TL071's gain: Q drops to 91 whatever the GBW.
    const Section pageDefaults = *idealDesign(9.95, 10.05, 10, 1e-6, 100);
    EXPECT_NEAR(realisedFigures(pageDefaults, {3e6, 2e5}).q, 91, 0.5);
    EXPECT_NEAR(realisedFigures(pageDefaults, {1e12, 2e5}).q, 91, 0.5);
    EXPECT_GT(a0Needed(pageDefaults), 2e5);
    EXPECT_TRUE(gbwNeeded(pageDefaults, a0Needed(pageDefaults) * 1.01));
}

}  // namespace opamp_test
