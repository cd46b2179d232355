// The one-call report, on the textbook design.
#include "circuit/report.h"

#include <gtest/gtest.h>

namespace report_test {

using namespace zentavo::circuit;

// fm 1 kHz, Q 10, gain -2, C 100 nF: band edges 950 and 1050 Hz.
TEST(ReportTest, TextbookDesignBuiltFromItsPrintedValuesRunsAtOneKilohertz)
{
    const Report report = checkBuilt(equalCapacitors(7.958e3, 80.381, 31.831e3, 100e-9), {1, 5}, OpAmp{});
    EXPECT_NEAR(report.realised.f0, 1000, 0.01);
    EXPECT_NEAR(report.realised.q, 10, 1e-4);
    EXPECT_NEAR(report.realised.g, 2, 1e-4);
    EXPECT_FALSE(report.choice);
}

TEST(ReportTest, CheckBuiltGathersEveryFigure)
{
    const Section parts = mfbBandPass(8.2e3, 82, 33e3, 100e-9, 110e-9);
    const Tolerance tolerance{2, 10};
    const OpAmp opamp{1e6, 1e5};
    const Report report = checkBuilt(parts, tolerance, opamp);
    EXPECT_EQ(report.realised.f0, idealFigures(parts).f0);
    EXPECT_EQ(report.worstCase.g.high, worstCase(parts, tolerance).g.high);
    EXPECT_EQ(report.spread.f0.low, spread(parts, tolerance).f0.low);
    EXPECT_EQ(report.withOpAmp.q, realisedFigures(parts, opamp).q);
    EXPECT_EQ(report.gbwNeeded, gbwNeeded(parts, opamp.a0));
    EXPECT_EQ(report.opamp.gbw, opamp.gbw);
    EXPECT_EQ(report.tolerance.capacitorPercent, tolerance.capacitorPercent);
}

TEST(ReportTest, DesignWithStandardPartsReportsTheChosenParts)
{
    const Report report = designWithStandardParts(Series::E24, 950, 1050, -2, 100e-9, 10, {5, 5}, OpAmp{});
    ASSERT_TRUE(report.choice);
    const StandardChoice expected =
        chooseStandardParts(Series::E24, *idealDesign(950, 1050, -2, 100e-9, 10), designTargets(950, 1050, -2, 10));
    EXPECT_EQ(report.parts["R1"], expected.chosen["R1"]);
    EXPECT_EQ(report.parts["R2"], expected.chosen["R2"]);
    EXPECT_EQ(report.parts["R3"], expected.chosen["R3"]);
    EXPECT_EQ(report.realised.f0, expected.realised.f0);
    EXPECT_NEAR(report.choice->ideal["R3"], 31830.989, 1e-3);
    ASSERT_TRUE(report.gbwNeeded);
}

}  // namespace report_test
