// The joint choice of a cascade's standard parts on narrow bands and coarse
// series: never worse than each stage's own best, its score checked against
// a dense sweep of the transfer function, and the cases that once went wrong.
#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/part_limits.h"
#include "tests/circuit/case_table.h"
#include "tests/support/random_design.h"
#include "tests/support/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace part_choice_test {

using namespace zentavo::circuit;

double level(std::span<const Section> parts, double f)
{
    return std::abs(cascadeTransfer(parts, std::nullopt, f));
}

struct Sampled {
    double fl3, fh3, peak;
};

// The peak and the outermost -3 dB crossings from 400,000 points spread
// logarithmically from a quarter of the lowest stage f0 to four times the
// highest, the crossings then bisected on |H| itself.
Sampled sampled(std::span<const Section> parts)
{
    constexpr int kPoints = 400000;
    double low = INFINITY, high = 0;
    for (const Section &p : parts)
        low = std::min(low, idealFigures(p).f0), high = std::max(high, idealFigures(p).f0);
    low /= 4, high *= 4;
    std::vector<double> f(kPoints + 1), h(kPoints + 1);
    double peak = 0;
    for (int i = 0; i <= kPoints; ++i) {
        f[i] = low * std::pow(high / low, static_cast<double>(i) / kPoints);
        h[i] = level(parts, f[i]);
        peak = std::max(peak, h[i]);
    }
    const double edge = peak * std::sqrt(0.5);
    const auto [first, last] = zentavo::test::outermostAtOrAbove(h, edge);
    if (first == 0 || last == kPoints)
        return {NAN, NAN, peak};  // the sweep did not reach beyond the edges
    const auto at = [parts](double x) { return level(parts, x); };
    return {zentavo::test::crossing(at, f[first], f[first - 1], edge),
            zentavo::test::crossing(at, f[last], f[last + 1], edge), peak};
}

// The six errors the choice is scored on, from the sweep.
CascadeErrors reference(const CascadeDesign &design, std::span<const Section> parts)
{
    const Sampled built = sampled(parts), ideal = sampled(design.parts);
    const double fl = design.request.fl, fh = design.request.fh, b = fh - fl;
    const auto against = [&](double f) { return level(parts, f) / level(design.parts, f) - 1; };
    return {(built.fl3 - ideal.fl3) / b,
            (built.fh3 - ideal.fh3) / b,
            built.peak / ideal.peak - 1,
            against(std::sqrt(fl * fh)),
            against(fl),
            against(fh)};
}

void expectNear(const CascadeErrors &a, const CascadeErrors &b, double tolerance, const std::string &what)
{
    EXPECT_NEAR(a.fl3, b.fl3, tolerance) << what;
    EXPECT_NEAR(a.fh3, b.fh3, tolerance) << what;
    EXPECT_NEAR(a.g, b.g, tolerance) << what;
    EXPECT_NEAR(a.centre, b.centre, tolerance) << what;
    EXPECT_NEAR(a.atFl, b.atFl, tolerance) << what;
    EXPECT_NEAR(a.atFh, b.atFh, tolerance) << what;
}

std::vector<Section> stageByStageParts(const CascadeChoice &choice)
{
    std::vector<Section> parts;
    for (const StandardChoice &s : choice.stageByStage)
        parts.push_back(s.chosen);
    return parts;
}

using zentavo::test::kFamilies;
using zentavo::test::SeriesDesign;

// Band Q 5 to 50, E6 to E24, 1 to 5 stages, every shape, ripple from 0.01 dB.
std::vector<SeriesDesign> narrowDesigns(int count)
{
    std::mt19937_64 generator(1526770);
    std::uniform_real_distribution<double> unit(0, 1);
    const Series series[] = {Series::E6, Series::E12, Series::E24};
    std::vector<SeriesDesign> designs;
    while (static_cast<int>(designs.size()) < count) {
        const int index = static_cast<int>(designs.size());
        // Every fifth the smallest ripple, the others any.
        const double ripple = index % 5 == 0 ? kMinRippleDb : 0.01 * std::pow(300.0, unit(generator));
        const Prototype prototype{kFamilies[generator() % 3], static_cast<int>(generator() % 5) + 1, ripple};
        const double fm = 30 * std::pow(1e3, unit(generator));
        const double b = fm / (5 + 45 * unit(generator));
        const double c = 1e-9 * std::pow(100.0, unit(generator));
        CascadeDesign design =
            zentavo::test::randomGainDesign(prototype, fm, b, c, 30.0, [&] { return unit(generator); });
        if (design.exists())
            designs.push_back({design, series[generator() % 3]});
    }
    return designs;
}

TEST(JointChoiceTest, NeverWorseThanStageByStageOnNarrowBands)
{
    int index = 0;
    for (const SeriesDesign &d : narrowDesigns(60)) {
        const std::string what = "design " + std::to_string(index);
        const std::optional<CascadeChoice> choice = chooseCascadeParts(d.series, d.design);
        ASSERT_TRUE(choice.has_value()) << what;
        EXPECT_LE(choice->score, choice->stageByStageScore) << what;
        // Both keys are those parts' own scores.
        const std::vector<Section> own = stageByStageParts(*choice);
        EXPECT_EQ(scoreOf(cascadeErrors(d.design, choice->parts())), choice->score) << what;
        EXPECT_EQ(scoreOf(cascadeErrors(d.design, own)), choice->stageByStageScore) << what;
        // Every few, the figures against the sweep: found wherever the response went.
        if (index % 6 == 0) {
            expectNear(choice->errors, reference(d.design, choice->parts()), 1e-4, what);
            expectNear(choice->stageByStageErrors, reference(d.design, own), 1e-4, what);
        }
        ++index;
    }
}

struct ExampleCase {
    const char *name;
    CascadeRequest request;
    Series series;
    double withinDb;  // the largest stray from the ideal |H| across FL ... FH; 0 to skip
};

const ExampleCase kExamples[] = {
    // Each stage's own E6 parts land near the band; a choice on a grid
    // around the design once chose parts whose whole sat 433 % of B low.
    {"NarrowButterworthE6", {{Family::Butterworth, 2}, 1526.77, 1574.9, -8.19, 54.43e-9}, Series::E6, 0},
    // Edges at 0.01 dB below the peak are a hair from it: the -3 dB edges
    // and |H| across the band keep the choice near the ideal response.
    {"LowRippleChebyshevE24", {{Family::Chebyshev, 3, 0.01}, 900, 1100, 2, 10e-9}, Series::E24, 0.5},
    {"TextbookButterworthE24", {{Family::Butterworth, 2}, 9500, 10500, -1, 10e-9}, Series::E24, 2},
};

class JointChoiceExampleTest : public testing::TestWithParam<ExampleCase> {};

TEST_P(JointChoiceExampleTest, AtLeastAsGoodAsEachStagesOwnBest)
{
    const ExampleCase &c = GetParam();
    const CascadeDesign design = designCascade(c.request);
    const std::optional<CascadeChoice> choice = chooseCascadeParts(c.series, design);
    ASSERT_TRUE(choice.has_value());
    const std::vector<Section> joint = choice->parts(), own = stageByStageParts(*choice);
    const CascadeScore jointScore = scoreOf(reference(design, joint)), ownScore = scoreOf(reference(design, own));
    EXPECT_LE(jointScore.worst, ownScore.worst + 1e-6);
    EXPECT_LE(choice->score, choice->stageByStageScore);
    if (c.withinDb > 0) {
        double stray = 0;
        for (int i = 0; i <= 2000; ++i) {
            const double f = c.request.fl + (c.request.fh - c.request.fl) * i / 2000.0;
            stray = std::max(stray, std::abs(20 * std::log10(level(joint, f) / level(design.parts, f))));
        }
        EXPECT_LT(stray, c.withinDb);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, JointChoiceExampleTest, testing::ValuesIn(kExamples), zentavo::test::caseName);

struct PreferenceCase {
    const char *name;
    RankedChoice a, b;
    bool aFirst;
};

const PreferenceCase kPreferences[] = {
    {"SmallerScoreWins", {{0.1, 0.01}, 0}, {{0.2, 0.04}, 0}, true},
    {"AlikeScoresFewerUnbuyableWins", {{0.1 + 1e-8, 0.01}, 0}, {{0.1, 0.01}, 1}, true},
    {"AlikeScoresMoreUnbuyableLoses", {{0.1, 0.01}, 2}, {{0.1 + 5e-8, 0.01}, 0}, false},
    {"ClearlyBetterScoreBeatsBuyable", {{0.1, 0.01}, 1}, {{0.1001, 0.01}, 0}, true},
    {"AlikeAndEquallyFlaggedBySum", {{0.1, 0.02}, 1}, {{0.1, 0.01}, 1}, false},
    {"ExactScoresFewerUnbuyableWins", {{0, 0}, 0}, {{0, 0}, 3}, true},
};

class PreferenceTest : public testing::TestWithParam<PreferenceCase> {};

TEST_P(PreferenceTest, OrdersTwoChoices)
{
    const PreferenceCase &c = GetParam();
    EXPECT_EQ(preferable(c.a, c.b), c.aFirst);
    EXPECT_FALSE(preferable(c.a, c.b) && preferable(c.b, c.a));
}

INSTANTIATE_TEST_SUITE_P(Rule, PreferenceTest, testing::ValuesIn(kPreferences), zentavo::test::caseName);

// Near the gain limit every candidate for R2 is far beyond 10 Mohm: the
// choice is still made, its part flagged; an ordinary design has none.
TEST(JointChoiceTest, FlaggedPartsOnlyWhereEveryCandidateIsFlagged)
{
    const CascadeDesign limit = designCascade({{Family::Bessel, 1}, 100, 300, 1.49999999, 10e-9});
    const std::optional<CascadeChoice> flagged = chooseCascadeParts(Series::E24, limit);
    ASSERT_TRUE(flagged.has_value());
    const std::vector<PartWarning> warnings = partWarnings(flagged->parts());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].part, "r2");
    EXPECT_EQ(warnings[0].stage, 1);
    EXPECT_TRUE(warnings[0].tooLarge);

    const CascadeDesign ordinary = designCascade({{Family::Butterworth, 3}, 900, 1100, 1, 10e-9});
    EXPECT_TRUE(partWarnings(chooseCascadeParts(Series::E24, ordinary)->parts()).empty());
}

}  // namespace part_choice_test
