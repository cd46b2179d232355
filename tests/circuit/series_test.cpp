// The IEC 60063 tables against the standard's published values, and the
// candidates around an ideal value.
#include "circuit/series.h"
#include "tests/circuit/case_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace series_test {

using namespace zentavo::circuit;

// Copies the table into a vector, so that the tests can compare whole series with == and hand them
// to gmock's container matchers.
std::vector<double> decade(Series series)
{
    const auto values = decadeValues(series);
    return {values.begin(), values.end()};
}

TEST(SeriesTest, SmallSeriesAreThePublishedLists)
{
    // ElementsAre checks length, order and each value by ==, so a missing or extra value fails as
    // well as a wrong one.
    EXPECT_THAT(decade(Series::E6), testing::ElementsAre(1.0, 1.5, 2.2, 3.3, 4.7, 6.8));
    EXPECT_THAT(decade(Series::E12), testing::ElementsAre(1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2));
    EXPECT_THAT(decade(Series::E24),
                testing::ElementsAreArray({1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                           3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1}));
}

struct PublishedValue {
    Series series;
    std::size_t index;  // 0-based position in the decade
    double value;
};

// Values from the standard's tables, chosen where a plain geometric step
// would give something else, plus each table's ends.
const PublishedValue kPublished[] = {
    {Series::E48, 0, 1.00},    {Series::E48, 8, 1.47},    {Series::E48, 24, 3.16},   {Series::E48, 32, 4.64},
    {Series::E48, 47, 9.53},   {Series::E96, 1, 1.02},    {Series::E96, 22, 1.69},   {Series::E96, 67, 4.99},
    {Series::E96, 79, 6.65},   {Series::E96, 95, 9.76},   {Series::E192, 1, 1.01},   {Series::E192, 83, 2.71},
    {Series::E192, 135, 5.05}, {Series::E192, 153, 6.26}, {Series::E192, 185, 9.20}, {Series::E192, 191, 9.88},
};

TEST(SeriesTest, LargeSeriesHoldThePublishedValues)
{
    for (const PublishedValue &p : kPublished) {
        const auto decade = decadeValues(p.series);
        // Guards the subscript below; a failed ASSERT also leaves the whole test, so later rows
        // are not reached.
        ASSERT_LT(p.index, decade.size()) << seriesName(p.series);
        // Exact equality is meant: a table value one rounding step away from the decimal literal
        // fails.
        EXPECT_EQ(decade[p.index], p.value) << seriesName(p.series) << " #" << p.index;
    }
}

// What one series must look like. `coarser` is empty where a chain of nested series begins: E6
// leads to E12 and E24, while E48 starts a second chain with E96 and E192.
struct SeriesShape {
    Series series;
    std::size_t count;
    double tolerancePercent;
    std::string_view name;
    std::optional<Series> coarser;  // every second value of this series
};

const SeriesShape kShapes[] = {
    {Series::E6, 6, 20, "E6", std::nullopt},  {Series::E12, 12, 10, "E12", Series::E6},
    {Series::E24, 24, 5, "E24", Series::E12}, {Series::E48, 48, 2, "E48", std::nullopt},
    {Series::E96, 96, 1, "E96", Series::E48}, {Series::E192, 192, 0.5, "E192", Series::E96},
};

TEST(SeriesTest, EachSeriesHasItsCountNameToleranceAndNesting)
{
    // Ties the table to kAllSeries, so a series added there without a row here fails the test.
    ASSERT_EQ(std::size(kShapes), kAllSeries.size());
    for (const SeriesShape &shape : kShapes) {
        const std::vector<double> values = decade(shape.series);
        EXPECT_EQ(values.size(), shape.count);
        EXPECT_EQ(values.front(), 1.0);
        // 10 belongs to the next decade as its 1.0; holding it here too would make it appear
        // twice.
        EXPECT_LT(values.back(), 10.0);
        // With greater_equal the search finds the first pair where the left value is not below the
        // right, so a repeated value is caught as well as a falling one.
        EXPECT_EQ(std::ranges::adjacent_find(values, std::greater_equal<>{}), values.end())
            << shape.name << " is not strictly ascending";
        EXPECT_EQ(seriesName(shape.series), shape.name);
        EXPECT_EQ(defaultResistorTolerancePercent(shape.series), shape.tolerancePercent);
        if (shape.coarser) {
            std::vector<double> everySecond;
            // Starts at index 0, so E12's 1.0, 1.2, 1.5, 1.8, 2.2 gives 1.0, 1.5, 2.2, the start
            // of E6.
            for (std::size_t i = 0; i < values.size(); i += 2)
                everySecond.push_back(values[i]);
            EXPECT_EQ(everySecond, decade(*shape.coarser)) << shape.name;
        }
    }
}

TEST(SeriesTest, NamesAreReadInEitherCase)
{
    // The names that must fail include "E1920", which begins with the valid "E192": matching a
    // prefix is not enough, the whole text has to be the name.
    const std::pair<std::string_view, std::optional<Series>> cases[] = {
        {"E6", Series::E6},   {"e12", Series::E12},    {"E24", Series::E24},  {"e48", Series::E48},
        {"E96", Series::E96}, {"E192", Series::E192},  {"E25", std::nullopt}, {"E", std::nullopt},
        {"", std::nullopt},   {"E1920", std::nullopt}, {"24", std::nullopt},  {"F24", std::nullopt},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(seriesFromName(name), expected) << '"' << name << '"';
}

struct CandidateCase {
    std::string_view name;
    Series series;
    double x;
    std::vector<double> expected;
};

// Between two values the result is two on each side: 4500 in E24 gives 3900, 4300 and 4700, 5100.
// On a value it is that value and one neighbour on each side, and a relative distance of 5e-10
// still counts as on it, while 2e-9 does not.
const CandidateCase kCandidateCases[] = {
    {"BetweenTwoValues", Series::E24, 4500, {3900, 4300, 4700, 5100}},
    {"OnAStandardValue", Series::E24, 4700, {4300, 4700, 5100}},
    {"WithinOnePartInABillion", Series::E24, 4700 * (1 + 5e-10), {4300, 4700, 5100}},
    {"JustBeyondOnePartInABillion", Series::E24, 4700 * (1 + 2e-9), {4300, 4700, 5100, 5600}},
    {"JustBelowAStandardValue", Series::E24, 4700 * (1 - 2e-9), {3900, 4300, 4700, 5100}},
    {"AcrossTheDecadeAbove", Series::E6, 9.5e3, {4.7e3, 6.8e3, 10e3, 15e3}},
    {"AcrossTheDecadeBelow", Series::E12, 1.05e3, {820, 1000, 1200, 1500}},
    {"OnAPowerOfTen", Series::E12, 1e3, {820, 1000, 1200}},
    {"SmallValues", Series::E12, 0.0125, {0.01, 0.012, 0.015, 0.018}},
    {"IrregularE24Step", Series::E24, 2.9e5, {2.4e5, 2.7e5, 3.0e5, 3.3e5}},
    {"E192NearItsIrregularValue", Series::E192, 9.195, {8.98, 9.09, 9.20, 9.31}},
    {"MegaohmE96", Series::E96, 3.183e6, {3.09e6, 3.16e6, 3.24e6, 3.32e6}},
};

class CandidatesTest : public testing::TestWithParam<CandidateCase> {};

TEST_P(CandidatesTest, AreTheNeighboursInTheSeries)
{
    const CandidateCase &c = GetParam();
    const std::vector<double> got = candidates(c.series, c.x);
    // Must stop the test on a mismatch, because the loop below uses the index of `got` on
    // `expected` too.
    ASSERT_EQ(got.size(), c.expected.size()) << testing::PrintToString(got);
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], c.expected[i], 1e-12 * c.expected[i]);
}

INSTANTIATE_TEST_SUITE_P(Cases, CandidatesTest, testing::ValuesIn(kCandidateCases), zentavo::test::caseName);

// A plain TEST that does not use the fixture class above; the parameterised cases run under
// "Cases/CandidatesTest", so the two do not clash.
TEST(CandidatesTest, NoneForValuesNoPartHas)
{
    // NaN needs its own row because it compares false with everything, so a check such as x <= 0
    // does not catch it.
    const double noValues[] = {0.0, -4700.0, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (double x : noValues)
        EXPECT_TRUE(candidates(Series::E12, x).empty()) << x;
}

TEST(CandidatesTest, StandardValuesAreWholeHundredthsOfTheirDecade)
{
    // 4.7 kohm must be 4700 exactly, not 4700.000000000001, so it prints and compares cleanly.
    EXPECT_EQ(candidates(Series::E12, 4700)[1], 4700.0);
    // Index 1 is the value itself, since a match on a standard value puts just one lower neighbour
    // before it.
    EXPECT_EQ(candidates(Series::E96, 1.13e5)[1], 113000.0);
    // 0.01 has no exact double, so scaling 4.7 by it may land beside the literal 0.047; the result
    // must equal the literal.
    EXPECT_EQ(candidates(Series::E24, 0.047)[1], 0.047);
}

// Near either end of the double range the search stays in the decade and
// leaves out what no double can hold.
TEST(CandidatesTest, StayWithinTheDoubleRange)
{
    // Covers both ends: above 1.6e308 the next E6 value would be 2.2e308, beyond the largest
    // double, and the last two entries are subnormal, where few significant digits are left.
    const double extremes[] = {
        std::numeric_limits<double>::max(),        1.797e308, 1.6e308, std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), 4.7e-320};
    for (Series series : kAllSeries)
        for (double x : extremes) {
            const std::vector<double> values = candidates(series, x);
            ASSERT_FALSE(values.empty()) << x;
            EXPECT_TRUE(std::ranges::is_sorted(values)) << x;
            for (double value : values) {
                EXPECT_TRUE(std::isfinite(value) && value > 0) << x;
                // Less than one decade from x in either direction, which catches a power of ten
                // that went wrong near the limits.
                EXPECT_LT(std::abs(std::log10(value / x)), 1) << x;
            }
        }
}

}  // namespace series_test
