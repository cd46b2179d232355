// Sensitivities against differences of figures found another way (a dense
// scan of |H|), and against the Monte Carlo spread they are meant to explain.
#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/sensitivity.h"
#include "circuit/time_response.h"
#include "circuit/tolerance.h"
#include "tests/circuit/case_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace sensitivity_test {

using namespace zentavo::circuit;

// A 99 % range of the sum of uniform parts, from its standard deviation as
// if it were normal: each part within +-t has variance t^2 / 3.
constexpr double kNormal995 = 2.5758;

// The band's edges and peak from |H| on a dense grid in ln f: the peak by a
// parabola through the highest sample, each edge between the samples around it.
struct Scanned {
    double fl, fh, g;
};

Scanned scan(std::span<const Section> stages, double from, double to, double edgeRatio)
{
    constexpr int kPoints = 40000;
    std::vector<double> x(kPoints), db(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        x[i] = std::log(from) + std::log(to / from) * i / (kPoints - 1);
        db[i] = 20 * std::log10(std::abs(cascadeTransfer(stages, std::nullopt, std::exp(x[i]))));
    }
    const auto top = static_cast<std::size_t>(std::ranges::max_element(db) - db.begin());
    const double y0 = db[top - 1], y1 = db[top], y2 = db[top + 1];
    const double peakDb = y1 - (y0 - y2) * (y0 - y2) / (8 * (y0 - 2 * y1 + y2));
    const double level = peakDb + 20 * std::log10(edgeRatio);
    const auto at = [&](std::size_t i) { return x[i] + (level - db[i]) * (x[i + 1] - x[i]) / (db[i + 1] - db[i]); };
    std::size_t low = 0, high = kPoints - 1;
    while (db[low + 1] < level)
        ++low;
    while (db[high - 1] < level)
        --high;
    return {std::exp(at(low)), std::exp(at(high - 1)), std::pow(10, peakDb / 20)};
}

// ---- one stage ----------------------------------------------------------------

const Section kStages[] = {
    equalCapacitors(7957.747, 80.381, 31830.989, 100e-9),  // Q 10
    {8.2e3, 82, 33e3, 220e-9, 47e-9},                      // unequal C
    {10e3, 10e3, 10e3, 10e-9, 22e-9},                      // low Q
    equalCapacitors(159.155e3, 79.617, 3.183e6, 1e-6),     // Q 100
};

class StageSensitivityTest : public testing::TestWithParam<Section> {};

// f0, Q and G from the response's -3 dB points and peak, each part moved by
// +-0.1 %.
TEST_P(StageSensitivityTest, ClosedFormsAreTheSlopesOfTheRealisedFigures)
{
    const Section parts = GetParam();
    const auto sensitivities = stageSensitivities(parts);
    constexpr double kStep = 1e-3;
    for (std::size_t i = 0; i < kPartCount; ++i) {
        std::array<Figures, 2> moved;
        for (int side = 0; side < 2; ++side) {
            Section p = parts;
            p.values[i] *= std::exp(side == 0 ? kStep : -kStep);
            const CascadeFigures f = realisedCascade(std::span(&p, 1), Prototype{Family::Butterworth});
            moved[side] = {f.fm, f.b, f.g, f.fm / f.b};
        }
        const auto slope = [&](double Figures::*figure) {
            return std::log(moved[0].*figure / moved[1].*figure) / (2 * kStep);
        };
        const std::string_view name = modelOf(parts).parts[i].name;
        EXPECT_NEAR(sensitivities[i].f0, slope(&Figures::f0), 1e-5) << name;
        EXPECT_NEAR(sensitivities[i].q, slope(&Figures::q), 1e-5) << name;
        EXPECT_NEAR(sensitivities[i].g, slope(&Figures::g), 1e-5) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSensitivityTest, testing::ValuesIn(kStages));

TEST(StageSensitivityTest, EqualCapacitorsGiveTheTextbookHalves)
{
    const auto s = stageSensitivities(equalCapacitors(1e3, 3e3, 100e3, 10e-9));
    EXPECT_DOUBLE_EQ(s[0].f0, -0.5 * 0.75);
    EXPECT_DOUBLE_EQ(s[1].f0, -0.5 * 0.25);
    EXPECT_DOUBLE_EQ(s[2].q, 0.5);
    EXPECT_DOUBLE_EQ(s[3].q, 0);
    EXPECT_DOUBLE_EQ(s[4].q, 0);
    EXPECT_DOUBLE_EQ(s[3].g, -0.5);  // C1, the feedback capacitor
    EXPECT_DOUBLE_EQ(s[4].g, 0.5);   // C2, on the input side
}

// The library's Monte Carlo against the sum of squares of S times each
// part's spread, with resistors alone, capacitors alone and both.
TEST(StageSensitivityTest, SumOfSquaresPredictsTheMonteCarloSpread)
{
    const Section parts = kStages[0];
    const auto s = stageSensitivities(parts);
    for (const Tolerance tolerance : {Tolerance{1, 0}, Tolerance{0, 5}, Tolerance{1, 5}}) {
        const Deviations spreadPercent = spread(parts, tolerance);
        const std::array<double, kPartCount> t{tolerance.resistorPercent, tolerance.resistorPercent,
                                               tolerance.resistorPercent, tolerance.capacitorPercent,
                                               tolerance.capacitorPercent};
        const auto predicted = [&](double StageSensitivity::*figure) {
            double sum = 0;
            for (std::size_t i = 0; i < kPartCount; ++i)
                sum += std::pow(s[i].*figure * t[i], 2) / 3;
            return kNormal995 * std::sqrt(sum);
        };
        const auto halfRange = [](const Range &r) { return (r.high - r.low) / 2; };
        EXPECT_NEAR(halfRange(spreadPercent.f0), predicted(&StageSensitivity::f0), 0.25 * halfRange(spreadPercent.f0));
        EXPECT_NEAR(halfRange(spreadPercent.g), predicted(&StageSensitivity::g), 0.25 * halfRange(spreadPercent.g));
    }
}

// ---- a cascade ----------------------------------------------------------------

struct CascadeCase {
    const char *name;
    Prototype prototype;
    double fl, fh, gain;
};

// Smooth figures: one maximum, or maxima that do not share the peak.
const CascadeCase kSmooth[] = {
    {"butterworth_2", {Family::Butterworth, 2, 1}, 900, 1100, 1},
    {"bessel_3_wide", {Family::Bessel, 3, 1}, 700, 1400, 0.1},
};

// An equal-ripple Chebyshev: its ripple maxima share the peak, so the peak
// gain has a kink there, and S (the mean of its two sides) says little of
// the spread; the tolerances move the maxima past each other.
const CascadeCase kRippled[] = {
    {"chebyshev_3", {Family::Chebyshev, 3, 0.5}, 9000, 11000, 1},
};

class CascadeSensitivityTest : public testing::TestWithParam<CascadeCase> {
protected:
    void SetUp() override
    {
        const CascadeCase &c = GetParam();
        m_stages = designCascade({c.prototype, c.fl, c.fh, c.gain, 10e-9}).parts;
        ASSERT_FALSE(m_stages.empty());
        m_sensitivities = cascadeSensitivities(m_stages, c.prototype);
        ASSERT_EQ(m_sensitivities.size(), m_stages.size());
    }

    std::vector<Section> m_stages;
    std::vector<std::array<BandSensitivity, kPartCount>> m_sensitivities;
};

// The same step as the library's: where equal ripple maxima share the peak,
// the peak gain has a kink, and its central difference depends on the step.
using CascadeSlopeTest = CascadeSensitivityTest;

TEST_P(CascadeSlopeTest, MatchDifferencesOfTheScannedFigures)
{
    const CascadeCase &c = GetParam();
    constexpr double kStep = 1e-4;
    const double edge = edgeLevel(c.prototype);
    for (std::size_t s = 0; s < m_stages.size(); ++s)
        for (std::size_t i = 0; i < kPartCount; ++i) {
            std::array<Scanned, 2> moved;
            for (int side = 0; side < 2; ++side) {
                std::vector<Section> stages = m_stages;
                stages[s].values[i] *= std::exp(side == 0 ? kStep : -kStep);
                moved[side] = scan(stages, c.fl / 1.5, c.fh * 1.5, edge);
            }
            const auto slope = [&](double Scanned::*figure) {
                return std::log(moved[0].*figure / moved[1].*figure) / (2 * kStep);
            };
            const BandSensitivity &b = m_sensitivities[s][i];
            const std::string where =
                "stage " + std::to_string(s + 1) + " " + std::string(modelOf(m_stages[s]).parts[i].name);
            EXPECT_NEAR(b.fl, slope(&Scanned::fl), 1e-3 + 1e-3 * std::abs(b.fl)) << where;
            EXPECT_NEAR(b.fh, slope(&Scanned::fh), 1e-3 + 1e-3 * std::abs(b.fh)) << where;
            EXPECT_NEAR(b.g, slope(&Scanned::g), 1e-3 + 1e-3 * std::abs(b.g)) << where;
        }
}

// Each part alone within +-1 % (the same draws for every part): the part
// that spreads a figure most is the one with the largest |S|.
TEST_P(CascadeSensitivityTest, LargestPointsToThePartThatSpreadsMost)
{
    const CascadeCase &c = GetParam();
    std::mt19937_64 generator(24);
    std::vector<double> draws(200);
    for (double &d : draws)
        d = 0.01 * (2 * std::generate_canonical<double, 53>(generator) - 1);
    using Figure = double CascadeFigures::*;
    using Slope = double BandSensitivity::*;
    const std::array<std::pair<Figure, Slope>, 3> figures{{{&CascadeFigures::fl, &BandSensitivity::fl},
                                                           {&CascadeFigures::fh, &BandSensitivity::fh},
                                                           {&CascadeFigures::g, &BandSensitivity::g}}};
    for (const auto &[figure, slope] : figures) {
        std::vector<double> spreads, magnitudes;
        for (std::size_t s = 0; s < m_stages.size(); ++s)
            for (std::size_t i = 0; i < kPartCount; ++i) {
                double low = INFINITY, high = -INFINITY;
                for (double d : draws) {
                    std::vector<Section> stages = m_stages;
                    stages[s].values[i] *= 1 + d;
                    const double value = realisedCascade(stages, c.prototype).*figure;
                    low = std::min(low, value), high = std::max(high, value);
                }
                spreads.push_back(std::log(high / low));
                magnitudes.push_back(std::abs(m_sensitivities[s][i].*slope));
            }
        const auto mostSpread = std::ranges::max_element(spreads) - spreads.begin();
        const auto mostSensitive = std::ranges::max_element(magnitudes) - magnitudes.begin();
        EXPECT_GE(magnitudes[mostSpread], 0.97 * magnitudes[mostSensitive]);
        EXPECT_GE(spreads[mostSensitive], 0.97 * spreads[mostSpread]);
    }
}

// cascadeSpread (every part of every stage, resistors 1 %, capacitors 5 %)
// against the sum of squares.
TEST_P(CascadeSensitivityTest, SumOfSquaresPredictsTheMonteCarloSpread)
{
    const CascadeCase &c = GetParam();
    const Tolerance tolerance{1, 5};
    const std::optional<CascadeDeviations> spreadPercent = cascadeSpread(m_stages, c.prototype, tolerance);
    ASSERT_TRUE(spreadPercent);
    const std::array<double, kPartCount> t{1, 1, 1, 5, 5};
    const auto predicted = [&](double BandSensitivity::*figure) {
        double sum = 0;
        for (const auto &stage : m_sensitivities)
            for (std::size_t i = 0; i < kPartCount; ++i)
                sum += std::pow(stage[i].*figure * t[i], 2) / 3;
        return kNormal995 * std::sqrt(sum);
    };
    const auto halfRange = [](const Range &r) { return (r.high - r.low) / 2; };
    EXPECT_NEAR(halfRange(spreadPercent->fl), predicted(&BandSensitivity::fl), 0.25 * halfRange(spreadPercent->fl));
    EXPECT_NEAR(halfRange(spreadPercent->fh), predicted(&BandSensitivity::fh), 0.25 * halfRange(spreadPercent->fh));
    EXPECT_NEAR(halfRange(spreadPercent->g), predicted(&BandSensitivity::g), 0.25 * halfRange(spreadPercent->g));
}

// The part to tighten first, as the cells show it with three decimals.
struct LargestCase {
    const char *name;
    std::vector<double> column;
    std::vector<bool> marked;
};

const LargestCase kLargest[] = {
    {"OneLargest", {-0.25, 0.5, 0.125}, {false, true, false}},
    {"SignDoesNotMatter", {-0.5, 0.25}, {true, false}},
    {"ReadingAlikeTies", {0.5001, 0.5004, -0.4996}, {true, true, true}},
    {"ApartInTheThirdDecimal", {0.5004, 0.5006}, {false, true}},
    {"AllReadingZeroMarksNone", {0.0, -0.0001, 0.0004}, {false, false, false}},
};

class LargestShownTest : public testing::TestWithParam<LargestCase> {};

TEST_P(LargestShownTest, MarksTheLargestAsShown)
{
    EXPECT_EQ(largestShown(GetParam().column, 3), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(Cases, LargestShownTest, testing::ValuesIn(kLargest), zentavo::test::caseName);
INSTANTIATE_TEST_SUITE_P(Smooth, CascadeSlopeTest, testing::ValuesIn(kSmooth), zentavo::test::caseName);
INSTANTIATE_TEST_SUITE_P(Rippled, CascadeSlopeTest, testing::ValuesIn(kRippled), zentavo::test::caseName);
INSTANTIATE_TEST_SUITE_P(Smooth, CascadeSensitivityTest, testing::ValuesIn(kSmooth), zentavo::test::caseName);

}  // namespace sensitivity_test
