// The one reader of typed numbers: what it reads, and what it refuses.
#include "circuit/typed_number.h"
#include "tests/circuit/case_table.h"

#include <gtest/gtest.h>

#include <optional>

namespace typed_number_test {

using zentavo::circuit::readTypedNumber;
using zentavo::circuit::TypedNumberRules;

struct ReadCase {
    const char *name, *text, *unit;
    bool resistorNotation;
    std::optional<double> value;  // none: refused
    double bareScale = 1;         // what a bare number is worth: the unit the field shows
};

const ReadCase kCases[] = {
    {"plain", "470", "", false, 470},
    {"exponent", "1e12", "Hz", false, 1e12},
    {"capital_exponent", "2.5E6", "Hz", false, 2.5e6},
    {"negative_exponent", "1.5e-3", "", false, 1.5e-3},
    {"signed", "-12.5", "dB", false, -12.5},
    {"plus_sign", "+3", "", false, 3},
    {"leading_point", ".5", "%", false, 0.5},
    {"comma_point", "2,5", "%", false, 2.5},
    {"spaces_around", "  7 ", "", false, 7},
    {"prefix", "3M", "Hz", false, 3e6},
    {"prefix_and_unit", "3 MHz", "Hz", false, 3e6},
    {"prefix_unit_no_space", "3MHz", "Hz", false, 3e6},
    {"unit_any_case", "3 Mhz", "Hz", false, 3e6},
    {"kilo", "470k", "ohm", false, 470e3},
    {"capital_kilo", "470K", "", false, 470e3},
    {"micro", "4.7\u00b5", "F", false, 4.7e-6},
    {"micro_as_u", "4.7uF", "F", false, 4.7e-6},
    {"milli", "10m", "", false, 10e-3},
    {"unit_only", "5 %", "%", false, 5},
    {"unit_no_space", "5%", "%", false, 5},
    {"ohm_sign", "470 k\u03a9", "ohm", false, 470e3},
    {"resistor_notation", "4k7", "ohm", true, 4.7e3},
    {"resistor_notation_mega", "2M2", "ohm", true, 2.2e6},
    {"resistor_notation_ohms", "4R7", "ohm", true, 4.7},
    {"resistor_notation_unit", "4k7 ohm", "ohm", true, 4.7e3},
    {"plain_with_resistor_notation", "470k", "ohm", true, 470e3},
    {"femto_is_not_farad", "10f", "F", false, 10e-15},
    {"farad", "10F", "F", false, 10},
    // A field that shows nV/√Hz (or pA/√Hz): a bare number is in that unit,
    // an exponent gives the SI value, a prefix or unit says it outright.
    {"bare_in_shown_unit", "4", "V/\u221aHz", false, 4e-9, 1e-9},
    {"bare_fraction_in_shown_unit", "2,5", "A/\u221aHz", false, 2.5e-12, 1e-12},
    {"exponent_is_si", "4e-9", "V/\u221aHz", false, 4e-9, 1e-9},
    {"prefix_only", "4n", "V/\u221aHz", false, 4e-9, 1e-9},
    {"prefix_and_base_unit", "4 nV", "V/\u221aHz", false, 4e-9, 1e-9},
    {"prefix_and_whole_unit", "4 nV/\u221aHz", "V/\u221aHz", false, 4e-9, 1e-9},
    {"rt_hz", "4 nV/rtHz", "V/\u221aHz", false, 4e-9, 1e-9},
    {"sqrt_hz", "4 pA/sqrt(Hz)", "A/\u221aHz", false, 4e-12, 1e-12},
    {"unit_without_prefix", "4 V", "V/\u221aHz", false, 4, 1e-9},
    {"bare_megahertz", "3", "Hz", false, 3e6, 1e6},
    // Refused.
    {"other_base_unit", "4 nA", "V/\u221aHz", false, std::nullopt, 1e-9},
    {"half_a_root", "4 nV/", "V/\u221aHz", false, std::nullopt, 1e-9},
    {"empty", "", "Hz", false, std::nullopt},
    {"blank", "   ", "Hz", false, std::nullopt},
    {"beyond_double", "1e400", "Hz", false, std::nullopt},
    {"overflow_by_prefix", "1e305T", "Hz", false, std::nullopt},
    {"nan", "nan", "", false, std::nullopt},
    {"infinity", "inf", "", false, std::nullopt},
    {"letters_between_digits", "1x12", "Hz", false, std::nullopt},
    {"half_an_exponent", "1e", "", false, std::nullopt},
    {"half_a_unit", "3 MH", "Hz", false, std::nullopt},
    {"other_unit", "3 MF", "Hz", false, std::nullopt},
    {"unit_where_none", "3 Hz", "", false, std::nullopt},
    {"two_numbers", "3 4", "", false, std::nullopt},
    {"two_points", "1.2.3", "", false, std::nullopt},
    {"thousands_comma", "1,000", "", false, std::nullopt},
    {"comma_and_point", "1,5.2", "", false, std::nullopt},
    {"resistor_notation_not_asked", "4k7", "ohm", false, std::nullopt},
    {"resistor_notation_no_fraction", "4k", "ohm", true, 4e3},
    {"r_without_notation", "4R7", "ohm", false, std::nullopt},
    {"hex", "0x10", "", false, std::nullopt},
    {"words", "three", "", false, std::nullopt},
};

class ReadTypedNumber : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTypedNumber, ReadsOrRefusesTheWholeText)
{
    const ReadCase &c = GetParam();
    const std::optional<double> value =
        readTypedNumber(c.text, TypedNumberRules{c.unit, c.resistorNotation, c.bareScale});
    ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (c.value) {
        EXPECT_DOUBLE_EQ(*value, *c.value) << '"' << c.text << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadTypedNumber, testing::ValuesIn(kCases), zentavo::test::caseName);

}  // namespace typed_number_test
