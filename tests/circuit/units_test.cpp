// The pages' units as SI values and values written with SI prefixes.
#include "circuit/units.h"
#include "tests/circuit/case_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace units_test {

using namespace zentavo::circuit;

TEST(PageUnits, OneRoundingFromKiloohmAndNanofarad)
{
    EXPECT_EQ(faradFromNanofarad(100), 1e-07);
    EXPECT_EQ(faradFromNanofarad(330), 330e-9);
    EXPECT_EQ(ohmFromKiloohm(2.49), 2490);
    const Section parts = partsFromPageUnits(75, 2.49, 150, 330);
    EXPECT_EQ(parts["R1"], 75000);
    EXPECT_EQ(parts["R3"], 150000);
    EXPECT_EQ(parts["C1"], parts["C2"]);
    EXPECT_EQ(parts["C1"], 330e-9);
}

struct SiCase {
    double value;
    const char *unit;
    const char *text;
};

TEST(SiText, PrefixAndFourDigitsAtMost)
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    const SiCase cases[] = {
        {4.7e-12, "F", "4.7 pF"},
        {1e-6, "F", "1 \u00b5F"},
        {1e-6 * (1 - 1e-15), "F", "1 \u00b5F"},
        {330e-9, "F", "330 nF"},
        {5e-12, "F", "5 pF"},
        {1e6, "Hz", "1 MHz"},
        {999.96e3, "Hz", "1 MHz"},
        {1002.3, "Hz", "1.002 kHz"},
        {25.366, "Hz", "25.37 Hz"},
        {250e-6, "ohm", "250 \u00b5ohm"},
        {58.47, "ohm", "58.47 ohm"},
        {46670, "ohm", "46.67 kohm"},
        {-2, "", "-2"},
        {0, "ohm", "0 ohm"},
        {1.5e-18, "F", "1.5e-18 F"},
        {3e15, "Hz", "3e+15 Hz"},
        {tiny, "ohm", "4.941e-324 ohm"},
        {2e12, "Hz", "2 THz"},
    };
    for (const SiCase &c : cases)
        EXPECT_EQ(siText(c.value, c.unit), c.text) << c.value;
}

TEST(NumberText, WholeNumbersInFullOthersToFourDigits)
{
    const std::pair<double, const char *> cases[] = {
        {200000, "200000"}, {1.4151, "1.415"}, {14.151, "14.15"}, {1.4e13, "1.4e+13"},
        {1e-4, "0.0001"},   {-2, "-2"},        {0.5, "0.5"},      {1e7, "1e+07"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(numberText(value), text) << value;
}

}  // namespace units_test

namespace units_test {

using namespace zentavo::circuit;

struct UnitCase {
    const char *name;
    double value;
    const char *unit;
    double scale;
    const char *scaled;
};

const UnitCase kUnitCases[] = {
    {"mega", 3.2e6, "Hz", 1e6, "MHz"},         {"exactly_kilo", 1e3, "Hz", 1e3, "kHz"},
    {"just_below_kilo", 999.9, "Hz", 1, "Hz"}, {"milli", 0.02, "Hz", 1e-3, "mHz"},
    {"micro", 4.7e-6, "V", 1e-6, "\u00b5V"},   {"beyond_tera", 5e16, "Hz", 1e12, "THz"},
    {"below_femto", 1e-20, "F", 1e-15, "fF"},  {"zero", 0, "s", 1, "s"},
    {"negative", -2e3, "V", 1e3, "kV"},
};

class SiUnitFor : public testing::TestWithParam<UnitCase> {};

// The axis labels' unit: what the labels divide by and the unit's name.
TEST_P(SiUnitFor, PrefixPutsOneToThreeDigitsBeforeThePoint)
{
    const UnitCase &c = GetParam();
    const ScaledUnit unit = siUnitFor(c.value, c.unit);
    EXPECT_EQ(unit.scale, c.scale);
    EXPECT_EQ(unit.name, c.scaled);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiUnitFor, testing::ValuesIn(kUnitCases), zentavo::test::caseName);

TEST(SiText, MoreDigitsReadBack)
{
    EXPECT_EQ(siText(3.14159265e6, "Hz", 9), "3.14159265 MHz");
    EXPECT_EQ(siText(3.14159265e6, "Hz"), "3.142 MHz");
}

}  // namespace units_test
