// The cascade's sweep is its stages' product, its CSV reads back to the same
// doubles, and its default range centres on the stages.
#include "circuit/cascade.h"
#include "circuit/cascade_response.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

using namespace zentavo::circuit;

std::vector<Parts> stagesOf(Family family, int order, double fl, double fh)
{
    return designCascade({{family, order, 0.5}, fl, fh, 1, 10e-9}).parts;
}

struct SweepCase {
    const char *name;
    std::vector<Parts> stages;
    std::optional<OpAmp> opamp;
};

const SweepCase kSweepCases[] = {
    {"butterworth_2_ideal", stagesOf(Family::Butterworth, 2, 9512.49, 10512.49), std::nullopt},
    {"chebyshev_5_slow_opamp", stagesOf(Family::Chebyshev, 5, 900, 1100), OpAmp{1e6, 1e5}},
    {"bessel_3_wide_band", stagesOf(Family::Bessel, 3, 800, 1250), OpAmp{}},
};

class CascadeSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(CascadeSweep, GainIsTheSumOfTheStagesAndPhaseStaysInItsHalfOpenCircle)
{
    const SweepCase &c = GetParam();
    const SweepRange range = defaultCascadeSweep(c.stages);
    const std::vector<ResponsePoint> whole = cascadeSweep(c.stages, c.opamp, range);
    ASSERT_FALSE(c.stages.empty());
    ASSERT_EQ(whole.size(), 401u);
    // The single stage's grid: from exp(ln from), to exactly `to`.
    EXPECT_NEAR(whole.front().frequency, range.from, 1e-15 * range.from);
    EXPECT_EQ(whole.back().frequency, range.to);
    std::vector<std::vector<ResponsePoint>> each;
    for (const Parts &p : c.stages)
        each.push_back(sweep(p, c.opamp, range));
    for (std::size_t i = 0; i < whole.size(); ++i) {
        double db = 0, phase = 0;
        for (const auto &stage : each) {
            EXPECT_EQ(stage[i].frequency, whole[i].frequency);
            db += stage[i].gainDb;
            phase += stage[i].phaseDeg;
        }
        EXPECT_NEAR(whole[i].gainDb, db, 1e-9 * std::max(1.0, std::abs(db))) << whole[i].frequency;
        EXPECT_GT(whole[i].phaseDeg, -180);
        EXPECT_LE(whole[i].phaseDeg, 180);
        EXPECT_NEAR(std::remainder(whole[i].phaseDeg - phase, 360.0), 0, 1e-6) << whole[i].frequency;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeSweep, testing::ValuesIn(kSweepCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CascadeSweepRange, CentresOnTheGeometricMeanOfTheStagesF0)
{
    const std::vector<Parts> stages = stagesOf(Family::Chebyshev, 3, 900, 1100);
    double product = 1;
    for (const Parts &p : stages)
        product *= idealFigures(p).f0;
    const double fc = std::cbrt(product);
    const SweepRange range = defaultCascadeSweep(stages);
    EXPECT_NEAR(range.from, fc / 100, 1e-12 * fc);
    EXPECT_NEAR(range.to, fc * 100, 1e-12 * fc * 1e4);
    EXPECT_EQ(range.points, 401);
}

TEST(CascadeCsv, HeaderAndShortestTextsThatReadBackExactly)
{
    const std::vector<Parts> stages = stagesOf(Family::Butterworth, 4, 1e3, 2e3);
    const std::vector<ResponsePoint> points = cascadeSweep(stages, OpAmp{}, defaultCascadeSweep(stages));
    const std::string csv = cascadeResponseCsv(points);
    std::istringstream lines(csv);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "f_hz,gain_db,phase_deg");
    std::size_t row = 0;
    for (; std::getline(lines, line); ++row) {
        ASSERT_LT(row, points.size());
        const double expected[] = {points[row].frequency, points[row].gainDb, points[row].phaseDeg};
        std::istringstream cells(line);
        std::string cell;
        for (const double value : expected) {
            ASSERT_TRUE(std::getline(cells, cell, ',')) << line;
            double read = 0;
            const auto [next, error] = std::from_chars(cell.data(), cell.data() + cell.size(), read);
            ASSERT_EQ(error, std::errc()) << line;
            EXPECT_EQ(next, cell.data() + cell.size()) << line;
            EXPECT_EQ(read, value) << line;
            // Shortest: as many characters as to_chars needs for a round trip.
            char shortest[32];
            EXPECT_EQ(std::to_chars(shortest, shortest + sizeof shortest, value).ptr - shortest,
                      std::ptrdiff_t(cell.size()))
                << line;
        }
        EXPECT_FALSE(std::getline(cells, cell)) << line;
    }
    EXPECT_EQ(row, points.size());
    EXPECT_EQ(csv.back(), '\n');
}

TEST(CascadeNetlist, ChainsTheStagesEachWithItsOwnOpAmp)
{
    const std::vector<Parts> stages = stagesOf(Family::Bessel, 3, 900, 1100);
    const std::string text = cascadeNetlist(stages, OpAmp{}, defaultCascadeSweep(stages));
    // Stage 1 takes the source, stage 2 stage 1's output, the last drives "out".
    EXPECT_NE(text.find("\nr1_1 in x1 "), std::string::npos) << text;
    EXPECT_NE(text.find("\nr1_2 s1 x2 "), std::string::npos) << text;
    EXPECT_NE(text.find("\nr1_3 s2 x3 "), std::string::npos) << text;
    EXPECT_NE(text.find("\nxu3 0 inm3 out opamp\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("xu4"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(".print ac vdb(out) vp(out)\n.end\n")) << text;
}

}  // namespace
