// The log-spaced response and its CSV text.
#include "circuit/response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace response_test {

using namespace zentavo::circuit;

const Section kTextbook = equalCapacitors(7957.747, 80.381, 31830.989, 100e-9);

TEST(SweepTest, DefaultRunsTwoDecadesEachSideIn401Points)
{
    const SweepRange range = defaultSweep(1000);
    EXPECT_DOUBLE_EQ(range.from, 10);
    EXPECT_DOUBLE_EQ(range.to, 100000);
    EXPECT_EQ(range.points, 401);
}

struct SweepCase {
    const char *name;
    std::optional<OpAmp> opamp;
    SweepRange range;
};

const SweepCase kSweeps[] = {
    {"IdealDefault", std::nullopt, defaultSweep(1000)},
    {"OpAmpDefault", OpAmp{}, defaultSweep(1000)},
    {"SlowOpAmpNarrow", OpAmp{20e3, 1e5}, {900, 1100, 57}},
    {"TwoPoints", std::nullopt, {1, 1e6, 2}},
};

TEST(SweepTest, PointsAreLogSpacedWithGainAndPhaseOfH)
{
    for (const SweepCase &c : kSweeps) {
        const std::vector<ResponsePoint> points = sweep(kTextbook, c.opamp, c.range);
        ASSERT_EQ(points.size(), static_cast<std::size_t>(c.range.points)) << c.name;
        EXPECT_DOUBLE_EQ(points.front().frequency, c.range.from) << c.name;
        EXPECT_DOUBLE_EQ(points.back().frequency, c.range.to) << c.name;
        const double ratio = std::pow(c.range.to / c.range.from, 1.0 / (c.range.points - 1));
        for (std::size_t i = 0; i < points.size(); ++i) {
            const ResponsePoint &p = points[i];
            if (i > 0) {
                EXPECT_NEAR(p.frequency / points[i - 1].frequency, ratio, 1e-12) << c.name;
            }
            const std::complex<double> h =
                c.opamp ? transfer(kTextbook, *c.opamp, p.frequency) : transfer(kTextbook, std::nullopt, p.frequency);
            EXPECT_NEAR(p.gainDb, 20 * std::log10(std::abs(h)), 1e-9) << c.name;
            EXPECT_GT(p.phaseDeg, -180) << c.name;
            EXPECT_LE(p.phaseDeg, 180) << c.name;
            EXPECT_NEAR(std::cos(p.phaseDeg * std::numbers::pi / 180), h.real() / std::abs(h), 1e-9) << c.name;
            EXPECT_NEAR(std::sin(p.phaseDeg * std::numbers::pi / 180), h.imag() / std::abs(h), 1e-9) << c.name;
        }
    }
}

// At f0 the ideal H is -G: its gain in dB and a phase at the +-180 seam.
TEST(SweepTest, AtTheCentreTheIdealFilterInverts)
{
    const Figures ideal = idealFigures(kTextbook);
    const std::vector<ResponsePoint> points = sweep(kTextbook, std::nullopt, {ideal.f0, ideal.f0 * 2, 2});
    EXPECT_NEAR(points[0].gainDb, 20 * std::log10(ideal.g), 1e-12);
    EXPECT_NEAR(std::abs(points[0].phaseDeg), 180, 1e-9);
}

TEST(ResponseCsvTest, HeaderThenOneLineOfThreeNumbersPerPoint)
{
    const std::vector<ResponsePoint> points = sweep(kTextbook, OpAmp{}, {100, 10000, 21});
    std::istringstream csv(responseCsv(points));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "f_hz,gain_db,phase_deg");
    for (const ResponsePoint &p : points) {
        ASSERT_TRUE(std::getline(csv, line));
        double f, gain, phase;
        char tail;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf%c", &f, &gain, &phase, &tail), 3) << line;
        EXPECT_NEAR(f, p.frequency, 1e-9 * p.frequency);
        EXPECT_NEAR(gain, p.gainDb, 1e-8);
        EXPECT_NEAR(phase, p.phaseDeg, 1e-8);
    }
    EXPECT_FALSE(std::getline(csv, line));
}

// The inverting filter's phase at f0 is 180 degrees, not -180, however the
// rounding falls; frequencies print as the shortest exact text.
TEST(SweepTest, PhaseAtTheCentreIs180)
{
    for (double f0 : {1.0, 1000.0, 2250.790790392766, 1e-200, 1e200}) {
        const Section parts =
            equalCapacitors(10e3, 10e3, 10e3, 1 / (2 * std::numbers::pi * 10e3 * f0 / std::sqrt(2.0)));
        const double centre = idealFigures(parts).f0;
        for (const ResponsePoint &p : sweep(parts, std::nullopt, {centre, centre * 2, 2}))
            EXPECT_TRUE(p.phaseDeg > -180 && p.phaseDeg <= 180) << p.phaseDeg;
        EXPECT_EQ(sweep(parts, std::nullopt, {centre, centre * 2, 2})[0].phaseDeg, 180) << f0;
    }
    EXPECT_EQ(shortestDecimal(1000.000000001), "1000.000000001");
    EXPECT_EQ(responseCsv({{1e-300, -1, 2}}), "f_hz,gain_db,phase_deg\n1e-300,-1,2\n");
}

// Gains far below the double range still have their dB.
TEST(SweepTest, FiniteForAnyParts)
{
    const Section parts = equalCapacitors(1e300, 1e-100, 1e-100, 1);  // G = 5e-401
    const SweepRange range = defaultSweep(std::span(&parts, 1));
    for (const ResponsePoint &p : sweep(parts, OpAmp{1e-300, 2e5}, range)) {
        EXPECT_TRUE(std::isfinite(p.frequency) && std::isfinite(p.gainDb) && std::isfinite(p.phaseDeg));
        EXPECT_LT(p.gainDb, -1000);
    }
}

}  // namespace response_test
