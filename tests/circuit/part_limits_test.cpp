// Parts one can buy: each limit from both sides, every part, and a cascade's
// stages numbered.
#include "circuit/part_limits.h"
#include "tests/circuit/case_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace part_limits_test {

using namespace zentavo::circuit;

// One row gives a section and the warnings it must raise. Only the first warning's direction is
// stored, so a row whose parts err both ways says nothing of the later ones.
struct LimitCase {
    const char *name;
    Section parts;
    std::vector<std::string_view> flagged;  // in R1, R2, R3, C order
    bool tooLarge;                          // of the first flagged
};

// Both lie well inside the limits, 10 ohm to 10 Mohm and 100 pF to 10 µF, so in a row filled up
// with them only the value put in their place can be flagged.
constexpr double kOk = 10e3, kC = 10e-9;

// The limits themselves are allowed. The two capacitors are equal in each row and give one "c"
// between them. In AllFour the 1 ohm R1 comes first, so tooLarge is false although the other three
// are too large. NAN compares false with either limit, yet must be flagged, and as not too large.
const LimitCase kLimits[] = {
    {"EveryLimitItself", {10, 10e6, 10, 100e-12, 100e-12}, {}, false},
    {"UpperLimitsItself", {10e6, 10e6, 10e6, 10e-6, 10e-6}, {}, false},
    {"ResistorJustBelow", {9.99, kOk, kOk, kC, kC}, {"r1"}, false},
    {"ResistorJustAbove", {kOk, 10.0001e6, kOk, kC, kC}, {"r2"}, true},
    {"TeraOhm", {kOk, 8.2e12, kOk, kC, kC}, {"r2"}, true},
    {"R3Tiny", {kOk, kOk, 1e-3, kC, kC}, {"r3"}, false},
    {"CapacitorJustBelow", {kOk, kOk, kOk, 99e-12, 99e-12}, {"c"}, false},
    {"CapacitorJustAbove", {kOk, kOk, kOk, 10.1e-6, 10.1e-6}, {"c"}, true},
    {"AllFour", {1, 1e9, 1e8, 1, 1}, {"r1", "r2", "r3", "c"}, false},
    {"NotANumber", {NAN, kOk, kOk, kC, kC}, {"r1"}, false},
};

class PartLimitsTest : public testing::TestWithParam<LimitCase> {};

TEST_P(PartLimitsTest, FlagsWhatNoShopSells)
{
    const LimitCase &c = GetParam();
    const std::vector<PartWarning> warnings = partWarnings(c.parts);
    // Stops the test on a mismatch, as the loop below indexes both lists with the same i.
    ASSERT_EQ(warnings.size(), c.flagged.size());
    EXPECT_EQ(unbuyableCount(c.parts), static_cast<int>(c.flagged.size()));
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_EQ(warnings[i].part, c.flagged[i]);
        // A section passed by itself has stage 0; stages in a vector count from 1.
        EXPECT_EQ(warnings[i].stage, 0);
        EXPECT_EQ(warnings[i].kind, c.flagged[i] == "c" ? PartKind::Capacitor : PartKind::Resistor);
    }
    if (!warnings.empty()) {
        EXPECT_EQ(warnings[0].tooLarge, c.tooLarge);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, PartLimitsTest, testing::ValuesIn(kLimits), zentavo::test::caseName);

TEST(PartLimitsTest, StagesAreNumberedFromOne)
{
    // Stage 1 raises nothing, so the expected 2 and 3 are places in the cascade, not a count of
    // warnings.
    const std::vector<Section> stages{{kOk, kOk, kOk, kC, kC}, {kOk, 20e6, kOk, kC, kC}, {5, kOk, kOk, kC, kC}};
    const std::vector<PartWarning> warnings = partWarnings(stages);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].stage, 2);
    EXPECT_EQ(warnings[0].part, "r2");
    // Compared exactly: the warning carries the part's value unrounded.
    EXPECT_EQ(warnings[0].value, 20e6);
    EXPECT_EQ(warnings[1].stage, 3);
    EXPECT_EQ(warnings[1].part, "r1");
}

// The value reads outside the range however close to its end it lies.
struct WarningTextCase {
    const char *name;
    Section parts;
    PartWarningTexts texts;
    const char *reason;
};

// Rounded to four digits, 10.00001 Mohm would read as 10 Mohm, the limit itself, so values this
// close need more digits; 8.2 Tohm does not.
const WarningTextCase kWarningTexts[] = {
    {"JustAboveTenMegaohm",
     {10.00001e6, kOk, kOk, kC, kC},
     {false, "R1", "10.00001 Mohm", "10 ohm", "10 Mohm"},
     "no resistor above 10 Mohm is sold"},
    {"JustBelowTenOhm",
     {kOk, kOk, 9.99999, kC, kC},
     {false, "R3", "9.99999 ohm", "10 ohm", "10 Mohm"},
     "no resistor below 10 ohm is sold"},
    {"FarOutKeepsFourDigits",
     {kOk, 8.2e12, kOk, kC, kC},
     {false, "R2", "8.2 Tohm", "10 ohm", "10 Mohm"},
     "no resistor above 10 Mohm is sold"},
    {"CapacitorJustBelow",
     {kOk, kOk, kOk, 99.99999e-12, 99.99999e-12},
     {true, "C", "99.99999 pF", "100 pF", "10 µF"},
     "no capacitor below 100 pF is sold"},
    {"CapacitorAbove",
     {kOk, kOk, kOk, 22e-6, 22e-6},
     {true, "C", "22 µF", "100 pF", "10 µF"},
     "no capacitor above 10 uF is sold"},
};

class PartWarningTextTest : public testing::TestWithParam<WarningTextCase> {};

TEST_P(PartWarningTextTest, ReadsOutsideTheRange)
{
    const WarningTextCase &c = GetParam();
    const std::vector<PartWarning> warnings = partWarnings(c.parts);
    // front() on an empty vector is undefined, so the count must hold first.
    ASSERT_EQ(warnings.size(), 1u);
    const PartWarningTexts texts = partWarningTexts(warnings.front());
    EXPECT_EQ(texts.capacitor, c.texts.capacitor);
    // The text has the part in capitals, "R1", where the warning itself has "r1".
    EXPECT_EQ(texts.part, c.texts.part);
    EXPECT_EQ(texts.value, c.texts.value);
    EXPECT_EQ(texts.low, c.texts.low);
    EXPECT_EQ(texts.high, c.texts.high);
    EXPECT_EQ(partWarningReason(warnings.front()), c.reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, PartWarningTextTest, testing::ValuesIn(kWarningTexts), zentavo::test::caseName);

}  // namespace part_limits_test
