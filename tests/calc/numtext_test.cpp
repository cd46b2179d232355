// Reading and writing number texts: the listed behaviours plus the cases
// that only the extended-precision rules get right.
#include "calc/fault.h"
#include "calc/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zentavo {
namespace {

using Kind = ArithmeticFault::Kind;

// ---------------------------------------------------------------- readNumber

struct Accepted {
    const char *text;
    double value;
};

class ReadNumberAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(ReadNumberAccepts, GivesTheValue)
{
    const NumberRead r = readNumber(GetParam().text);
    EXPECT_EQ(r.errorPos, 0);
    EXPECT_EQ(r.value, GetParam().value) << "hex: " << std::hexfloat << r.value;
}

constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double kMaxDouble = std::numeric_limits<double>::max();

INSTANTIATE_TEST_SUITE_P(Syntax, ReadNumberAccepts,
                         testing::Values(Accepted{"75", 75}, Accepted{" 75", 75}, Accepted{"   +75", 75},
                                         Accepted{"2.49", 2.49}, Accepted{"1e3", 1000}, Accepted{"1E-3", 0.001},
                                         Accepted{"+5", 5}, Accepted{"5.", 5}, Accepted{".5", 0.5}, Accepted{".", 0},
                                         Accepted{"e5", 0}, Accepted{".e5", 0}, Accepted{"-.", 0},
                                         Accepted{"0.000330", 0.00033}, Accepted{"1e+2", 100},
                                         Accepted{"0007.50", 7.5}));

INSTANTIATE_TEST_SUITE_P(Range, ReadNumberAccepts,
                         testing::Values(Accepted{"1e-400", 0}, Accepted{"3e-324", kMinSubnormal},
                                         Accepted{"1.7976931348623158e308", kMaxDouble},
                                         Accepted{"-1.7976931348623158e308", -kMaxDouble},
                                         Accepted{"1e-320", 0x0.00000000007e8p-1022},
                                         // The scale is saturated, not wrapped modulo 2^32.
                                         Accepted{"1e-4294967296", 0}, Accepted{"1e-99999999999999999999999", 0},
                                         Accepted{"123e-5120", 0},
                                         // Scale -5119: applied in full, 10^31 * 10^(32*15) * 10^(512*9).
                                         Accepted{"1e-5119", 0}));

TEST(ReadNumber, MinusZeroIsNegativeZero)
{
    const NumberRead r = readNumber("-0");
    EXPECT_EQ(r.errorPos, 0);
    EXPECT_EQ(r.value, 0);
    EXPECT_TRUE(std::signbit(r.value));
}

struct Refused {
    const char *text;
    int position;
};

class ReadNumberRefuses : public testing::TestWithParam<Refused> {};

TEST_P(ReadNumberRefuses, AtThePosition)
{
    EXPECT_EQ(readNumber(GetParam().text).errorPos, GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Syntax, ReadNumberRefuses,
                         testing::Values(Refused{"", 1}, Refused{"-", 2}, Refused{"+", 2}, Refused{"   ", 4},
                                         Refused{"1e", 3}, Refused{"1e+", 4}, Refused{"1ex", 3}, Refused{"75 ", 3},
                                         Refused{"2,49", 2}, Refused{"--5", 2}, Refused{"0x10", 2}, Refused{"1.2.3", 4},
                                         Refused{"\t5", 1}, Refused{"5k", 2}, Refused{"1e5.", 4}, Refused{"1e5e", 4},
                                         // Refused texts are never evaluated, so never overflow.
                                         Refused{"1e400x", 6}, Refused{"1e99999999999 ", 14}));

class ReadNumberOverflows : public testing::TestWithParam<const char *> {};

TEST_P(ReadNumberOverflows, RaisesTheOverflowFault)
{
    try {
        readNumber(GetParam());
        FAIL() << "no fault for " << GetParam();
    } catch (const ArithmeticFault &fault) {
        EXPECT_EQ(fault.kind(), Kind::Overflow);
        EXPECT_STREQ(fault.what(), "Floating point overflow");
    }
}

// 4940 nines: the digits alone pass the extended range before any scale.
const std::string kHugeDigits = std::string(4940, '9') + "e-4940";

INSTANTIATE_TEST_SUITE_P(Range, ReadNumberOverflows,
                         testing::Values("1e400", "-1e400", "1e6000", "1.7976931348623159e308",
                                         // A scale of 5120 or more overflows whatever the digits.
                                         "0e5120", "0.0e5121",
                                         // Saturated, not wrapped: 2^32 would wrap to 0.
                                         "1e4294967296", "1e99999999999999999999999", kHugeDigits.c_str()));

// The value is built as m := m * 10 + digit (two extended roundings per digit)
// and scaled by at most three steps, each multiplied or divided by a correctly
// rounded extended power of ten, then stored to a double. A correctly
// rounding reader (strtod) gives a different double for these texts.
TEST(ReadNumber, FollowsTheExtendedSteps)
{
    struct Case {
        const char *text;
        double extended;  // the value by the extended steps
        double correct;   // the correctly rounded value
    };
    const Case cases[] = {
        // 20 digits: m * 10 + digit rounds twice in the last two digits.
        {"64227436928946262019", 0x1.bdaad8cc33d2ep+65, 0x1.bdaad8cc33d2fp+65},
        {"1.132013588558182015740", 0x1.21cba47d7c286p+0, 0x1.21cba47d7c287p+0},
        // Scale 254 = 30 + 32 * 7: two rounded multiplications.
        {"712524085e254", 0x1.21a2f20e8ff3ap+873, 0x1.21a2f20e8ff39p+873},
        // Exact digits, one division: rounded to extended, then to double.
        {"8.8017414830981755", 0x1.19a7ddc1381a4p+3, 0x1.19a7ddc1381a3p+3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(readNumber(c.text).value, c.extended) << c.text;
        EXPECT_NE(c.extended, c.correct) << c.text;
        EXPECT_EQ(std::strtod(c.text, nullptr), c.correct) << c.text;
    }
}

// --------------------------------------------------------------- formatFixed

struct Formatted {
    double value;
    const char *text;
};

class FormatFixedWrites : public testing::TestWithParam<Formatted> {};

TEST_P(FormatFixedWrites, TheText)
{
    EXPECT_EQ(formatFixed(GetParam().value, 2, 3), GetParam().text) << std::hexfloat << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Fixed, FormatFixedWrites,
    testing::Values(Formatted{1, "1.000"}, Formatted{3.9446471, "3.945"}, Formatted{0.0005, "0.001"},
                    Formatted{1.0005, "1.000"}, Formatted{2.0005, "2.001"}, Formatted{-0.0001, "-0.000"},
                    Formatted{12.5, "12.500"}, Formatted{999.9995, "1000.000"}, Formatted{0.0, "0.000"},
                    Formatted{-0.0, "-0.000"}, Formatted{0.00049999999999999, "0.000"}, Formatted{5e-324, "0.000"},
                    Formatted{12.0625, "12.063"}, Formatted{-987654321.1234567, "-987654321.123"},
                    Formatted{1.25e17, "125000000000000000.000"}, Formatted{5e19, "50000000000000000000.000"},
                    // 19 digits, then zeros in the positions beyond them.
                    Formatted{99999999999999.98, "99999999999999.984"},
                    Formatted{1e36, "1000000000000000042000000000000000000.000"}));

INSTANTIATE_TEST_SUITE_P(ExponentForm, FormatFixedWrites,
                         testing::Values(Formatted{0x1p120, " 1.3E+0036"}, Formatted{-0x1p120, "-1.3E+0036"},
                                         Formatted{5e39, " 5.0E+0039"}, Formatted{9.94e40, " 9.9E+0040"},
                                         Formatted{9.96e40, " 1.0E+0041"},
                                         Formatted{std::numeric_limits<double>::max(), " 1.8E+0308"}));

// Digits by extended scaling: v / 10^d and v * 10^17 rounded to extended,
// then to an integer; then one digit decides the rounding.
INSTANTIATE_TEST_SUITE_P(ExtendedOnly, FormatFixedWrites,
                         testing::Values(
                             // 1.000499999999999989...: double arithmetic would give "1.001".
                             Formatted{1.0005, "1.000"},
                             // 1.058499999999999996...: 18 digits round up to ...85; an exact
                             // decimal writer would give "1.058".
                             Formatted{1.0585, "1.059"},
                             // 20.530499999999999971..., divided by 10 in extended: both an exact
                             // decimal writer and the same steps in double would give "20.530".
                             Formatted{20.5305, "20.531"}, Formatted{1024.2645, "1024.265"}));

// ------------------------------------------------------------- formatFigure

struct FigureText {
    const char *name;
    double value;
    bool withSign;
    const char *text;
};

const FigureText kFigureTexts[] = {
    {"NegativeThatRoundsToZero", -0.0001, false, "0.000"},
    {"NegativeThatRoundsToZeroSigned", -0.0004999, true, "0.000"},
    {"NegativeZeroSigned", -0.0, true, "0.000"},
    {"ZeroSigned", 0.0, true, "0.000"},
    {"PositiveThatRoundsToZeroSigned", 0.0004999, true, "0.000"},
    {"PositiveSigned", 0.125, true, "+0.125"},
    {"NegativeSigned", -2.766, true, "-2.766"},
    {"NegativeThatRoundsAwayFromZero", -0.0005, true, "-0.001"},
    {"RoundsAsThePagesDo", 1.0585, false, "1.059"},
    {"NotANumberHasNoSign", NAN, true, "NAN"},
};

class FormatFigureWrites : public testing::TestWithParam<FigureText> {};

TEST_P(FormatFigureWrites, TheText)
{
    const FigureText &c = GetParam();
    EXPECT_EQ(formatFigure(c.value, 3, c.withSign), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatFigureWrites, testing::ValuesIn(kFigureTexts),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FormatFixed, PadsToTheWidth)
{
    EXPECT_EQ(formatFixed(1, 8, 3), "   1.000");
    EXPECT_EQ(formatFixed(-2.5, 2, 1), "-2.5");
}

// ----------------------------------------------------------- formatWithPrefix

class FormatWithPrefixWrites : public testing::TestWithParam<Formatted> {};

TEST_P(FormatWithPrefixWrites, TheText)
{
    EXPECT_EQ(formatWithPrefix(GetParam().value), GetParam().text) << std::hexfloat << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Ladder, FormatWithPrefixWrites,
                         testing::Values(Formatted{25.366064, "25.366 "}, Formatted{1000, "1000 "},
                                         Formatted{1000.0004, "1 k"}, Formatted{999.9996, "1000 "},
                                         Formatted{6430.5028, "6.431 k"}, Formatted{159154.94, "159.155 k"},
                                         Formatted{3183098.86, "3.183 M"}, Formatted{79.5377, "79.538 "},
                                         Formatted{0.0004, "0 "}, Formatted{-4823.2, "-4823.2 "},
                                         Formatted{-0.0, "-0 "}, Formatted{2.5e9, "2.5 G"}, Formatted{3.3e12, "3.3 T"},
                                         Formatted{4.7e15, "4.7 P"}, Formatted{1.5e18, "1.5 E"},
                                         Formatted{2.2e21, "2.2 Z"}, Formatted{6.8e24, "6.8 Y"},
                                         Formatted{9.1e27, "9.1 R"}, Formatted{4.2e31, "42 Q"}));

// Beyond "Q" the value is no longer divided: it is shown in Q, in the fixed
// form or, from 2^120 Q on, in the exponent form, which is never stripped.
// Negative values are never divided and keep their exponent form whole.
INSTANTIATE_TEST_SUITE_P(BeyondTheLadder, FormatWithPrefixWrites,
                         testing::Values(Formatted{1e33, "1000 Q"}, Formatted{1e40, "10000000000 Q"},
                                         Formatted{1e300, " 1.0E+0270 Q"},
                                         Formatted{std::numeric_limits<double>::max(), " 1.8E+0278 Q"},
                                         Formatted{-1e40, "-1.0E+0040 "}, Formatted{-0x1p120, "-1.3E+0036 "},
                                         Formatted{-1e300, "-1.0E+0300 "},
                                         Formatted{-1e36, "-1000000000000000042000000000000000000 "}));

}  // namespace
}  // namespace zentavo
