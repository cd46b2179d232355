// Closed forms of the built filter against the pages and the transfer function.
#include "circuit/filter.h"
#include "circuit/opamp.h"

#include "calc/formulas.h"
#include "calc/numtext.h"
#include "calc/pages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace filter_test {

using namespace zentavo::circuit;

constexpr double kClose = 1e-12;  // relative

void expectRelNear(double actual, double expected, double relative, const char *what)
{
    EXPECT_NEAR(actual, expected, relative * std::abs(expected)) << what;
}

const Section kEqualCapacitorParts[] = {
    equalCapacitors(75e3, 2.49e3, 150e3, 330e-9), equalCapacitors(7957.747, 80.381, 31830.989, 100e-9),
    equalCapacitors(10e3, 10e3, 10e3, 10e-9),     equalCapacitors(159.155e3, 79.617, 3.183e6, 1e-6),
    equalCapacitors(1, 1e6, 1e3, 1e-12),
};

TEST(IdealFiguresTest, EqualCapacitorsGiveTheFrequencyPageFormulas)
{
    namespace page = zentavo::formulas;
    for (const Section &p : kEqualCapacitorParts) {
        const Figures f = idealFigures(p);
        const double f0 = page::centreFrequency(p["R1"], p["R2"], p["R3"], p["C1"]);
        expectRelNear(f.f0, f0, kClose, "f0");
        expectRelNear(f.b, page::bandwidth(p["R3"], p["C1"]), kClose, "B");
        expectRelNear(f.g, page::gain(p["R1"], p["R3"]), kClose, "G");
        expectRelNear(f.q, page::qualityFactor(p["R3"], p["C1"], f0), kClose, "Q");
    }
}

const Section kAnyParts[] = {
    {75e3, 2.49e3, 150e3, 330e-9, 330e-9},
    {8.2e3, 82, 33e3, 220e-9, 47e-9},
    {10e3, 1e3, 100e3, 1e-9, 4.7e-9},
    {1e3, 1e3, 1e3, 10e-9, 1e-9},
};

// The figures follow from H itself: |H(f0)| = G with H(f0) real and negative,
// and |H| = G / sqrt 2 at f0 (sqrt(1 + 1/(4 Q Q)) -/+ 1/(2 Q)).
TEST(IdealFiguresTest, AgreeWithTheTransferFunctionForAnyCapacitors)
{
    for (const Section &p : kAnyParts) {
        const Figures f = idealFigures(p);
        const std::complex<double> atPeak = transfer(p, std::nullopt, f.f0);
        expectRelNear(atPeak.real(), -f.g, 1e-12, "H(f0)");
        EXPECT_NEAR(atPeak.imag(), 0, 1e-12 * f.g);
        const double root = std::sqrt(1 + 1 / (4 * f.q * f.q));
        for (double edge : {f.f0 * (root - 1 / (2 * f.q)), f.f0 * (root + 1 / (2 * f.q))})
            expectRelNear(std::abs(transfer(p, std::nullopt, edge)), f.g / std::numbers::sqrt2, 1e-12,
                          "|H| at an edge");
        expectRelNear(f.q, f.f0 / f.b, kClose, "Q = f0 / B");
    }
}

struct DesignCase {
    const char *name;
    const char *fl, *fh, *gain, *cNano, *q;  // the Components page's field texts
};

const DesignCase kDesigns[] = {
    {"Textbook", "950", "1050", "-2", "100", "10"},      {"PageDefaults", "9.95", "10.05", "10", "1000", "100"},
    {"SwappedEdges", "1100", "900", "1", "10", "5"},     {"LowQ", "500", "2500", "0.5", "47", "0.8"},
    {"NegativeQ", "9.95", "10.05", "10", "1000", "-50"},
};

double read(const char *text)
{
    return zentavo::readNumber(text).value;
}

std::string shown(double ohm)
{
    return zentavo::formatWithPrefix(ohm) + "ohm";
}

TEST(IdealDesignTest, ShowsWhatTheComponentsPageShows)
{
    for (const DesignCase &d : kDesigns) {
        const zentavo::PageOutcome page = zentavo::calculateComponentsPage({d.fl, d.fh, d.gain, d.cNano, d.q});
        ASSERT_EQ(page.state, zentavo::PageOutcome::State::Results) << d.name;
        const std::optional<Section> parts =
            idealDesign(read(d.fl), read(d.fh), read(d.gain), read(d.cNano) * 1e-9, read(d.q));
        ASSERT_TRUE(parts) << d.name;
        EXPECT_EQ(shown((*parts)["R3"]), page.texts[0]) << d.name;
        EXPECT_EQ(shown((*parts)["R1"]), page.texts[1]) << d.name;
        EXPECT_EQ(shown((*parts)["R2"]), page.texts[2]) << d.name;
        EXPECT_EQ((*parts)["C1"], (*parts)["C2"]);
    }
}

TEST(IdealDesignTest, TextbookDesignGivesItsPublishedResistors)
{
    const std::optional<Section> parts = idealDesign(950, 1050, -2, 100e-9, 10);
    ASSERT_TRUE(parts);
    EXPECT_EQ(shown((*parts)["R3"]), "31.831 kohm");
    EXPECT_EQ(shown((*parts)["R1"]), "7.958 kohm");
    EXPECT_EQ(shown((*parts)["R2"]), "80.381 ohm");
}

TEST(IdealDesignTest, RealisesItsTargets)
{
    for (const DesignCase &d : kDesigns) {
        const double fl = read(d.fl), fh = read(d.fh), gain = read(d.gain), q = read(d.q);
        const Figures target = designTargets(fl, fh, gain, q);
        const Figures got = idealFigures(*idealDesign(fl, fh, gain, read(d.cNano) * 1e-9, q));
        expectRelNear(got.f0, target.f0, kClose, d.name);
        expectRelNear(got.b, target.b, kClose, d.name);
        expectRelNear(got.g, target.g, kClose, d.name);
        expectRelNear(got.q, target.q, kClose, d.name);
    }
}

TEST(IdealDesignTest, DoesNotExistWhereThePageClearsOrNoPartCouldBeBuilt)
{
    struct Case {
        const char *name;
        double fl, fh, gain, c, q;
    };
    const Case cases[] = {
        {"EqualEdges", 10, 10, 10, 1e-6, 100},
        {"GainIsTwiceQSquared", 950, 1050, -200, 1e-7, 10},
        {"GainAboveTwiceQSquared", 950, 1050, 3, 1e-7, 1},
        {"ZeroGain", 950, 1050, 0, 1e-7, 10},
        {"NegativeCapacitor", 950, 1050, 2, -1e-7, 10},
        {"ZeroQ", 950, 1050, 2, 1e-7, 0},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(idealDesign(c.fl, c.fh, c.gain, c.c, c.q)) << c.name;
}

TEST(DesignTargetsTest, AreQTimesBandwidthAndMagnitudes)
{
    const Figures t = designTargets(1050, 950, -2, -10);
    EXPECT_EQ(t.b, 100);
    EXPECT_EQ(t.f0, 1000);
    EXPECT_EQ(t.g, 2);
    EXPECT_EQ(t.q, 10);
}

// Whether a design exists is the page's decision, also where doubles would
// round 2 Q Q - |G| to zero or below.
TEST(IdealDesignTest, ExistsExactlyWhereThePageDesignsIt)
{
    struct Case {
        double gain, q;
    };
    const Case cases[] = {
        {2.0000000037252902984619140625, 1.000000000931322574615478515625},  // 2^-59 to spare in extended
        {2, 1},
        {2.0000000000000004, 1},
        {1.9999999999999998, 1},
        {-200, 10},
        {-199.99999999999997, 10},
        {1e300, 1e150},
        {1e-300, 1e-150},
    };
    for (const Case &c : cases) {
        const bool page = zentavo::formulas::designExists(c.gain, c.q);
        const std::optional<Section> parts = idealDesign(950, 1050, c.gain, 100e-9, c.q);
        EXPECT_EQ(parts.has_value(), page) << c.gain << " " << c.q;
        if (parts) {
            EXPECT_GT((*parts)["R2"], 0) << c.gain << " " << c.q;
        }
    }
}

// The closed forms hold where the product of the five parts leaves the
// double range.
TEST(IdealFiguresTest, FiniteWhereThePartsProductIsNot)
{
    const Section base = equalCapacitors(10e3, 10e3, 10e3, 10e-9);
    const Figures f = idealFigures(base);
    for (double k : {1e200, 1e-200}) {
        const Figures scaled = idealFigures({base["R1"] * k, base["R2"] * k, base["R3"] * k, base["C1"], base["C2"]});
        expectRelNear(scaled.f0 * k, f.f0, kClose, "f0");
        expectRelNear(scaled.b * k, f.b, kClose, "B");
        expectRelNear(scaled.g, f.g, kClose, "G");
        expectRelNear(scaled.q, f.q, kClose, "Q");
    }
}

}  // namespace filter_test
