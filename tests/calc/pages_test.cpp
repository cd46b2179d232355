// The two pages, field texts in, shown texts out.
#include "calc/pages.h"

#include "calc/numtext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zentavo {
namespace {

using State = PageOutcome::State;

// What a page should show: cleared, results, or the texts written before a
// fault and the fault's text.
struct Shown {
    State state;
    std::vector<std::string> texts;
    std::string fault;
};

Shown cleared()
{
    return {State::Cleared, {}, {}};
}
Shown results(std::vector<std::string> texts)
{
    return {State::Results, std::move(texts), {}};
}
Shown fault(std::string fault, std::vector<std::string> before = {})
{
    return {State::Fault, std::move(before), std::move(fault)};
}

constexpr const char *kInvalid = "Invalid floating point operation";
constexpr const char *kDivision = "Floating point division by zero";
constexpr const char *kOverflow = "Floating point overflow";

void expectShown(const PageOutcome &outcome, const Shown &expected)
{
    EXPECT_EQ(static_cast<int>(outcome.state), static_cast<int>(expected.state));
    std::vector<std::string> written(outcome.texts.begin(), outcome.texts.begin() + outcome.written);
    EXPECT_EQ(written, expected.texts);
    EXPECT_EQ(std::string(outcome.fault), expected.fault);
}

// A page's field texts and what it should show.
template <std::size_t Fields>
struct PageCase {
    std::array<std::string_view, Fields> fields;
    Shown shown;
};

template <std::size_t Fields>
void PrintTo(const PageCase<Fields> &c, std::ostream *os)
{
    for (auto f : c.fields)
        *os << '"' << f << "\" ";
}

// ------------------------------------------------------------ Frequency page

using FrequencyCase = PageCase<4>;  // R1, R2, R3 (kohm), C (nF)

class FrequencyPage : public testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyPage, Shows)
{
    expectShown(calculateFrequencyPage(GetParam().fields), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Results, FrequencyPage,
    testing::Values(
        FrequencyCase{{"75", "2.49", "150", "330"}, results({"25.366 Hz", "6.431 Hz", "1.000", "3.945"})},
        FrequencyCase{{"10", "10", "10", "10"}, results({"2.251 kHz", "3.183 kHz", "0.500", "0.707"})},
        FrequencyCase{{"0.1", "0.1", "0.1", "0.1"}, results({"22.508 MHz", "31.831 MHz", "0.500", "0.707"})},
        FrequencyCase{{"10", "10", "10", "22.5079"}, results({"1 kHz", "1.414 kHz", "0.500", "0.707"})},
        FrequencyCase{{"10", "10", "10", "22.508"}, results({"999.996 Hz", "1.414 kHz", "0.500", "0.707"})},
        FrequencyCase{{"1e3", "2.49", "150", "330"}, results({"24.986 Hz", "6.431 Hz", "0.075", "3.886"})},
        FrequencyCase{{".5", "2.49", "150", "330"}, results({"61.026 Hz", "6.431 Hz", "150.000", "9.490"})},
        FrequencyCase{{" 75", "2.49", "150", "330"}, results({"25.366 Hz", "6.431 Hz", "1.000", "3.945"})},
        FrequencyCase{{"+75", "2.49", "150", "330"}, results({"25.366 Hz", "6.431 Hz", "1.000", "3.945"})},
        FrequencyCase{{"-75", "2.49", "150", "330"}, results({"24.537 Hz", "6.431 Hz", "-1.000", "3.816"})},
        FrequencyCase{{"-75", "75", "150", "330"}, results({"-0 Hz", "6.431 Hz", "-1.000", "-0.000"})},
        FrequencyCase{{"75", "2.49", "150", "-330"}, results({"-25.366 Hz", "-6.431 Hz", "1.000", "3.945"})},
        FrequencyCase{{"1e-30", "2.49", "1e10", "330"},
                      results({"4.823 THz", "0 Hz", " 5.0E+0039", "50000000000000000000.000"})},
        // The resistors the Components page designs from its defaults, in kohm.
        FrequencyCase{{"159.15494309189307", "0.079617280186039557", "3183.0988618378615", "1000"},
                      results({"10 Hz", "0.1 Hz", "10.000", "100.000"})}));

INSTANTIATE_TEST_SUITE_P(Cleared, FrequencyPage,
                         testing::Values(FrequencyCase{{"", "2.49", "150", "330"}, cleared()},
                                         FrequencyCase{{"0", "2.49", "150", "330"}, cleared()},
                                         FrequencyCase{{"75", "-0", "150", "330"}, cleared()},
                                         FrequencyCase{{"75", "2.49", ".", "330"}, cleared()},
                                         FrequencyCase{{"75", "2.49", "150", "-"}, cleared()},
                                         FrequencyCase{{"1e", "2.49", "150", "330"}, cleared()},
                                         FrequencyCase{{"75", "2,49", "150", "330"}, cleared()},
                                         FrequencyCase{{"75 ", "2.49", "150", "330"}, cleared()},
                                         FrequencyCase{{"75", "2.49", "150", "1e-400"}, cleared()},
                                         // A refused field clears before a later one could fault.
                                         FrequencyCase{{"x", "1e400", "150", "330"}, cleared()},
                                         FrequencyCase{{"75", "2.49", "150", "1e400x"}, cleared()}));

INSTANTIATE_TEST_SUITE_P(Faults, FrequencyPage,
                         testing::Values(FrequencyCase{{"-1", "2.49", "150", "330"}, fault(kInvalid)},
                                         FrequencyCase{{"75", "2.49", "-150", "330"}, fault(kInvalid)},
                                         FrequencyCase{{"1e306", "2.49", "150", "330"}, fault(kOverflow)},
                                         FrequencyCase{{"1e400", "2.49", "150", "330"}, fault(kOverflow)},
                                         // A field read later overflows before an earlier one is scaled.
                                         FrequencyCase{{"1e306", "2.49", "150", "1e400"}, fault(kOverflow)},
                                         FrequencyCase{{"75", "2.49", "150", "1e-320"}, fault(kDivision)},
                                         // The square root comes before 1 / (2 pi C) in the written order.
                                         FrequencyCase{{"-1", "2.49", "150", "1e-320"}, fault(kInvalid)},
                                         // f0 is written, then B = 1 / (pi R3 C) overflows the double range.
                                         FrequencyCase{{"1e300", "1e300", "1e-300", "1e-300"},
                                                       fault(kOverflow, {" 2.3E+0275 QHz"})},
                                         // f0 overflows itself.
                                         FrequencyCase{{"1e-300", "1e-300", "1e-300", "1e-10"}, fault(kOverflow)}));

// ----------------------------------------------------------- Components page

using ComponentsCase = PageCase<5>;  // fL, fH (Hz), G, C (nF), Q

class ComponentsPage : public testing::TestWithParam<ComponentsCase> {};

TEST_P(ComponentsPage, Shows)
{
    expectShown(calculateComponentsPage(GetParam().fields), GetParam().shown);
}

// Results in writing order: R3, R1, R2.
INSTANTIATE_TEST_SUITE_P(
    Results, ComponentsPage,
    testing::Values(
        ComponentsCase{{"9.95", "10.05", "10", "1000", "100"}, results({"3.183 Mohm", "159.155 kohm", "79.617 ohm"})},
        ComponentsCase{{"10.05", "9.95", "10", "1000", "100"}, results({"3.183 Mohm", "159.155 kohm", "79.617 ohm"})},
        ComponentsCase{{"9.95", "10.05", "-10", "1000", "100"}, results({"3.183 Mohm", "159.155 kohm", "79.617 ohm"})},
        ComponentsCase{{"9.95", "10.05", "10", "1000", "50"}, results({"3.183 Mohm", "159.155 kohm", "318.948 ohm"})},
        ComponentsCase{{"900", "1100", "1", "10", "5"}, results({"159.155 kohm", "79.577 kohm", "1.624 kohm"})},
        ComponentsCase{{"9.95", "10.05", "10", "1000", "-100"}, results({"3.183 Mohm", "159.155 kohm", "79.617 ohm"})},
        ComponentsCase{{"9.95", "10.05", "10", "-1000", "100"},
                       results({"-3183098.862 ohm", "159.155 kohm", "79.617 ohm"})}));

INSTANTIATE_TEST_SUITE_P(Cleared, ComponentsPage,
                         testing::Values(ComponentsCase{{"10", "10", "10", "1000", "100"}, cleared()},
                                         ComponentsCase{{"0", "10.05", "10", "1000", "100"}, cleared()},
                                         ComponentsCase{{"9.95", "0", "10", "1000", "100"}, cleared()},
                                         ComponentsCase{{"9.95", "10.05", "0", "1000", "100"}, cleared()},
                                         ComponentsCase{{"9.95", "10.05", "10", "0", "100"}, cleared()},
                                         ComponentsCase{{"9.95", "10.05", "10", "1000", "0"}, cleared()},
                                         ComponentsCase{{"2,49", "10.05", "10", "1000", "100"}, cleared()},
                                         ComponentsCase{{"9.95", "10.05", "10", "1000", "2,49"}, cleared()},
                                         // No design: 2 Q Q - |G| <= 0, whatever the sign of G.
                                         ComponentsCase{{"9.95", "10.05", "-200", "1000", "10"}, cleared()},
                                         ComponentsCase{{"9.95", "10.05", "200", "1000", "10"}, cleared()},
                                         ComponentsCase{{"9.95", "10.05", "201", "1000", "10"}, cleared()},
                                         // Read in order: the refused gain clears before C could overflow.
                                         ComponentsCase{{"9.95", "10.05", "g", "1e400", "100"}, cleared()}));

INSTANTIATE_TEST_SUITE_P(Faults, ComponentsPage,
                         testing::Values(ComponentsCase{{"1e400", "10.05", "10", "1000", "100"}, fault(kOverflow)},
                                         ComponentsCase{{"9.95", "10.05", "10", "1000", "1e400"}, fault(kOverflow)},
                                         // |fL - fH| beyond the double range.
                                         ComponentsCase{{"1.7e308", "-1.7e308", "10", "1000", "100"}, fault(kOverflow)},
                                         // C becomes 0 once scaled: R3 = 1 / 0.
                                         ComponentsCase{{"9.95", "10.05", "10", "1e-320", "100"}, fault(kDivision)},
                                         // R3 written, then R3 / (2 G) overflows the double range.
                                         ComponentsCase{{"1", "2", "1e-301", "1", "1"},
                                                        fault(kOverflow, {"318.31 Mohm"})}));

}  // namespace
}  // namespace zentavo

namespace zentavo {
namespace {

// The values read travel with the outcome, as the number reader gives them,
// so that the response window never reads the field texts again.
TEST(PageValuesRead, EachFieldAsTheReaderReadsItUpToAClearing)
{
    const std::array<std::string_view, 4> built{" 75", "2.49", "1e3", ".33"};
    const PageOutcome frequency = calculateFrequencyPage(built);
    for (std::size_t i = 0; i < built.size(); ++i)
        EXPECT_EQ(frequency.values[i], readNumber(built[i]).value) << built[i];

    const std::array<std::string_view, 5> design{"950", "1050", "-2", "100", "10"};
    const PageOutcome components = calculateComponentsPage(design);
    for (std::size_t i = 0; i < design.size(); ++i)
        EXPECT_EQ(components.values[i], readNumber(design[i]).value) << design[i];

    // Fields after the one that clears the page are not read.
    const PageOutcome clearedAtR2 = calculateFrequencyPage({"75", "0", "150", "330"});
    EXPECT_EQ(clearedAtR2.values[0], 75);
    EXPECT_EQ(clearedAtR2.values[2], 0);
}

}  // namespace
}  // namespace zentavo
