// zentavo-calc in the user's language: captions and sentences translated,
// everything a script reads (JSON, CSV, batch lines, netlists) the same.
#include "tests/support/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace cli_language_test {

using testing::HasSubstr;
using testing::Not;

// Every test of this program expects Hungarian unless it asks otherwise,
// whatever language the machine running them speaks.
const bool kHungarianByDefault = ::setenv("LANGUAGE", "hu", 1) == 0;

zentavo::test::Finished runIn(const char *language, std::vector<std::string> args, const std::string &input = {})
{
    args.insert(args.begin(), {std::string("LANGUAGE=") + language, ZENTAVO_CALC_PATH});
    return zentavo::test::runProgram("/usr/bin/env", args, input);
}

const std::vector<std::string> kCheck{"check", "7.958", "0.080381", "31.831", "100"};
const std::vector<std::string> kCascade{"cascade", "chebyshev:0.5", "3", "9000", "11000", "1", "10"};
const std::vector<std::string> kNoise{"noise", "39.79", "1.658", "159.2", "10"};

struct TextCase {
    const char *name;
    std::vector<std::string> args;
    const char *hungarian, *english;
};

const TextCase kTextCases[] = {
    {"Frequency", {"frequency", "75", "2.49", "150", "330"}, "Frekvencia: 25.366 Hz\n", "Frequency: 25.366 Hz\n"},
    {"Components", {"components", "9.95", "10.05", "10", "1000", "100"}, "R3: ", "R3: "},
    {"Check", kCheck, "Kondenzátorok tűrése: 5.000 %", "Capacitor tolerance: 5.000 %"},
    {"CheckWorstCase", kCheck, "Frekvencia a legrosszabb esetben: ", "Frequency in the worst case: "},
    {"Parts", {"parts", "E24", "950", "1050", "-2", "100", "10"}, "Ideális R1: ", "Ideal R1: "},
    {"OpenLoopGainLimits",
     {"parts", "E24", "9950", "10050", "1", "10", "100"},
     "Nincs elég gyors műveleti erősítő",
     "No op-amp is fast enough"},
    {"OpenLoopGainNeeded",
     {"parts", "E24", "9950", "10050", "1", "10", "100"},
     "Szükséges nyílthurkú erősítés: ",
     "Open-loop gain needed: "},
    {"Cascade", kCascade, "2. fokozat\n", "Stage 2\n"},
    {"PartNoShopSells",
     {"cascade", "bessel", "1", "100", "300", "1.49999999", "10"},
     "  R2 = 9.1 Tohm: nem kapható ellenállás (10 ohm … 10 Mohm)\n",
     "  R2 = 9.1 Tohm: no such resistor is sold (10 ohm … 10 Mohm)\n"},
    {"CapacitorNoShopSells",
     {"check", "1", "1", "1", "20000"},
     "C = 20 µF: nem kapható kondenzátor (100 pF … 10 µF)\n",
     "C = 20 µF: no such capacitor is sold (100 pF … 10 µF)\n"},
    {"Compensated",
     {"parts", "E24", "9500", "10500", "-1", "10", "10", "--compensate"},
     "Az ideális alkatrészek a műveleti erősítőhöz tervezve.\n",
     "The ideal parts are designed for the op-amp.\n"},
    {"CascadeSign", kCascade, "Előjel: -1 ((-1)^3: mind a 3 fokozat invertál)",
     "Sign: -1 ((-1)^3: all 3 stages invert)"},
    {"CascadeHeadroom", kCascade, "\n  Tartalék a kimenet csúcsáig: ", "\n  Headroom to the output's peak: "},
    {"NoiseBand", kNoise, "\nZaj a sávban: ", "\nNoise in the band: "},
    {"NoiseSource", kNoise, "\n  1. fokozat, en: ", "\n  Stage 1, en: "},
    {"NoiseLargestSource", kNoise, "\nLegnagyobb zajforrás a sávban: 1. fokozat, in\n",
     "\nLargest noise source in the band: Stage 1, in\n"},
    {"OpampsHeader", {"opamps"}, "Név      GBW      A0       SR  ", "Name     GBW      A0       SR  "},
    {"OpampsColumns", {"opamps"}, "Tápfeszültség  Kimenet a sínektől", "Supply       Output from the rails"},
    {"OpampsLegend", {"opamps"}, "\nA sínektől: V− felől / V+ felől", "\nFrom the rails: from V− / from V+"},
};

class CliLanguage : public testing::TestWithParam<TextCase> {};

TEST_P(CliLanguage, TextFollowsTheLanguageAndTheFiguresStay)
{
    ASSERT_TRUE(kHungarianByDefault);
    const TextCase &c = GetParam();
    const zentavo::test::Finished hungarian = runIn("hu", c.args), english = runIn("en", c.args);
    ASSERT_EQ(hungarian.status, 0) << hungarian.err;
    ASSERT_EQ(english.status, 0) << english.err;
    EXPECT_THAT(hungarian.out, HasSubstr(c.hungarian));
    EXPECT_THAT(english.out, HasSubstr(c.english));
    EXPECT_THAT(english.out, Not(HasSubstr("Frekvencia")));
    // The same lines with the same numbers after each caption.
    const auto numbers = [](const std::string &text) {
        std::string kept;
        for (char ch : text)
            if ((ch >= '0' && ch <= '9') || ch == '\n')
                kept += ch;
        return kept;
    };
    EXPECT_EQ(numbers(english.out), numbers(hungarian.out));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliLanguage, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase> &info) { return info.param.name; });

TEST(CliLanguage, TheCLocaleIsHungarianAndAnyOtherLanguageEnglish)
{
    const std::vector<std::string> args{"frequency", "75", "2.49", "150", "330"};
    const struct {
        std::vector<std::string> environment;
        const char *firstLine;
    } cases[] = {
        {{"LANG=C"}, "Frekvencia: 25.366 Hz"},
        {{"LANG=C.UTF-8"}, "Frekvencia: 25.366 Hz"},
        {{"LANG=hu_HU.UTF-8"}, "Frekvencia: 25.366 Hz"},
        {{"LANG=en_GB.UTF-8"}, "Frequency: 25.366 Hz"},
        {{"LANG=de_DE.UTF-8"}, "Frequency: 25.366 Hz"},
        {{"LANG=hu_HU.UTF-8", "LC_ALL=en_US.UTF-8"}, "Frequency: 25.366 Hz"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> words{"-u", "LANGUAGE", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "LANG"};
        words.insert(words.end(), c.environment.begin(), c.environment.end());
        words.push_back(ZENTAVO_CALC_PATH);
        words.insert(words.end(), args.begin(), args.end());
        const zentavo::test::Finished run = zentavo::test::runProgram("/usr/bin/env", words);
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine) << c.environment.back();
    }
}

TEST(CliLanguage, WhatScriptsReadIsTheSameInEveryLanguage)
{
    const struct {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"check", "7.958", "0.080381", "31.831", "100", "--json"}, {}},
        {{"parts", "E24", "950", "1050", "-2", "100", "10", "--json"}, {}},
        {{"cascade", "butterworth", "2", "9500", "10500", "1", "10", "--json"}, {}},
        {{"response", "7.958", "0.080381", "31.831", "100"}, {}},
        {{"netlist", "7.958", "0.080381", "31.831", "100"}, {}},
        {{"netlist", "7.958", "0.080381", "31.831", "100", "--noise"}, {}},
        {{"noise", "7.958", "0.080381", "31.831", "100", "--json"}, {}},
        {{"noise", "7.958", "0.080381", "31.831", "100", "--csv", "--points", "5"}, {}},
        {{"cascade", "butterworth", "3", "9500", "10500", "1", "10", "--order", "best", "--json"}, {}},
        {{"frequency", "--batch"}, "75\t2.49\t150\t330\n1\t0\t1\t1\n"},
    };
    for (const auto &c : cases) {
        const zentavo::test::Finished hungarian = runIn("hu", c.args, c.input), english = runIn("en", c.args, c.input);
        EXPECT_EQ(hungarian.status, 0) << c.args[0];
        EXPECT_FALSE(hungarian.out.empty()) << c.args[0];
        EXPECT_EQ(english.out, hungarian.out) << c.args[0];
    }
}

}  // namespace cli_language_test
