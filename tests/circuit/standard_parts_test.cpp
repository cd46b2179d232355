// The best combination of standard resistors, checked against every other.
#include "circuit/standard_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace standard_parts_test {

using namespace zentavo::circuit;

double largestError(const Section &parts, const Figures &target)
{
    const Figures f = idealFigures(parts);
    return std::max({std::abs(f.f0 / target.f0 - 1), std::abs(f.q / target.q - 1), std::abs(f.g / target.g - 1)});
}

struct DesignCase {
    const char *name;
    Series series;
    double fl, fh, gain, c, q;
};

const DesignCase kDesigns[] = {
    {"TextbookE6", Series::E6, 950, 1050, -2, 100e-9, 10},
    {"TextbookE24", Series::E24, 950, 1050, -2, 100e-9, 10},
    {"TextbookE192", Series::E192, 950, 1050, -2, 100e-9, 10},
    {"PageDefaultsE96", Series::E96, 9.95, 10.05, 10, 1e-6, 100},
    {"LowQE12", Series::E12, 500, 2500, 0.5, 47e-9, 0.8},
    {"WideGainE48", Series::E48, 19e3, 21e3, 30, 1e-9, 10},
};

TEST(ChooseStandardPartsTest, NoOtherCombinationOfCandidatesIsCloser)
{
    for (const DesignCase &d : kDesigns) {
        const Section ideal = *idealDesign(d.fl, d.fh, d.gain, d.c, d.q);
        const Figures target = designTargets(d.fl, d.fh, d.gain, d.q);
        const StandardChoice choice = chooseStandardParts(d.series, ideal, target);
        const double chosenError = largestError(choice.chosen, target);
        for (double r1 : candidates(d.series, ideal["R1"]))
            for (double r2 : candidates(d.series, ideal["R2"]))
                for (double r3 : candidates(d.series, ideal["R3"]))
                    EXPECT_LE(chosenError, largestError({r1, r2, r3, ideal["C1"], ideal["C2"]}, target) * (1 + 1e-12))
                        << d.name << ": " << r1 << ", " << r2 << ", " << r3 << " is closer";
    }
}

TEST(ChooseStandardPartsTest, ReportsWhatTheChosenPartsDo)
{
    for (const DesignCase &d : kDesigns) {
        const Section ideal = *idealDesign(d.fl, d.fh, d.gain, d.c, d.q);
        const Figures target = designTargets(d.fl, d.fh, d.gain, d.q);
        const StandardChoice choice = chooseStandardParts(d.series, ideal, target);
        for (auto [value, wanted] : {std::pair{choice.chosen["R1"], ideal["R1"]},
                                     {choice.chosen["R2"], ideal["R2"]},
                                     {choice.chosen["R3"], ideal["R3"]}}) {
            const std::vector<double> offered = candidates(d.series, wanted);
            EXPECT_NE(std::ranges::find(offered, value), offered.end()) << d.name << ": " << value;
        }
        EXPECT_EQ(choice.chosen["C1"], ideal["C1"]);
        EXPECT_EQ(choice.chosen["C2"], ideal["C2"]);
        const Figures realised = idealFigures(choice.chosen);
        EXPECT_EQ(choice.realised.f0, realised.f0) << d.name;
        EXPECT_EQ(choice.realised.q, realised.q) << d.name;
        EXPECT_NEAR(choice.errorPercent.f0, 100 * (realised.f0 / target.f0 - 1), 1e-9) << d.name;
        EXPECT_NEAR(choice.errorPercent.b, 100 * (realised.b / target.b - 1), 1e-9) << d.name;
        EXPECT_NEAR(choice.errorPercent.g, 100 * (realised.g / target.g - 1), 1e-9) << d.name;
        EXPECT_NEAR(choice.errorPercent.q, 100 * (realised.q / target.q - 1), 1e-9) << d.name;
        EXPECT_EQ(choice.ideal["R1"], ideal["R1"]);
        EXPECT_EQ(choice.target.f0, target.f0);
    }
}

TEST(ChooseStandardPartsTest, StandardIdealValuesAreKeptExactly)
{
    const Section standard = mfbBandPass(10e3, 1.2e3, 220e3, 22e-9, 22e-9);
    const StandardChoice choice = chooseStandardParts(Series::E12, standard, idealFigures(standard));
    EXPECT_EQ(choice.chosen["R1"], 10e3);
    EXPECT_EQ(choice.chosen["R2"], 1.2e3);
    EXPECT_EQ(choice.chosen["R3"], 220e3);
    EXPECT_NEAR(choice.errorPercent.f0, 0, 1e-12);
    EXPECT_NEAR(choice.errorPercent.q, 0, 1e-12);
    EXPECT_NEAR(choice.errorPercent.g, 0, 1e-12);
}

// Finer series can only get closer: each one's candidates include values at
// least as near as the coarser series' (E48 onwards are not supersets of E24).
TEST(ChooseStandardPartsTest, FinerSeriesOfOneFamilyAreNeverWorse)
{
    const Section ideal = *idealDesign(950, 1050, -2, 100e-9, 10);
    const Figures target = designTargets(950, 1050, -2, 10);
    auto error = [&](Series s) { return largestError(chooseStandardParts(s, ideal, target).chosen, target); };
    EXPECT_LE(error(Series::E12), error(Series::E6));
    EXPECT_LE(error(Series::E24), error(Series::E12));
    EXPECT_LE(error(Series::E96), error(Series::E48));
    EXPECT_LE(error(Series::E192), error(Series::E96));
    EXPECT_LT(error(Series::E192), 0.005);
}

}  // namespace standard_parts_test
