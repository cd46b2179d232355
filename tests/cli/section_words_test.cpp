// The section words (lp:, hp:, lp1:, hp1:) on the built-parts commands: each
// word read as its kind's parts, checked against the closed forms and the
// transfer of the section it names, and each malformed word refused by name.
#include "circuit/cascade.h"
#include "circuit/filter.h"
#include "circuit/response.h"
#include "circuit/section_kind.h"
#include "tests/cli/run_calc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace section_words_test {

using namespace zentavo::test;
using namespace zentavo::circuit;
using Json = nlohmann::ordered_json;

struct WordCase {
    const char *name;
    std::string word;
    Section section;  // SI
    const char *kind;
    int order;
};

std::ostream &operator<<(std::ostream &os, const WordCase &c)
{
    return os << c.name;
}

const WordCase kWords[] = {
    {"LowPass",
     "lp:8.2,8.2,11,2.2,10",
     {{8.2e3, 8.2e3, 11e3, 2.2 / 1e9, 10 / 1e9}, SectionKind::MfbLowPass},
     "low-pass",
     2},
    {"HighPass",
     "hp:47,240,4.7,4.7,4.7",
     {{47e3, 240e3, 4.7 / 1e9, 4.7 / 1e9, 4.7 / 1e9}, SectionKind::MfbHighPass},
     "high-pass",
     2},
    {"FirstOrderLowPass", "lp1:10,20,10", {{10e3, 20e3, 10 / 1e9}, SectionKind::FirstOrderLowPass}, "low-pass", 1},
    {"FirstOrderHighPass",
     "hp1:1.5,33,220",
     {{1.5e3, 33e3, 220 / 1e9}, SectionKind::FirstOrderHighPass},
     "high-pass",
     1},
    // The pages' number rules: an exponent, a leading point.
    {"PageNumbers", "lp1:1E1,2e1,.01E3", {{10e3, 20e3, 10 / 1e9}, SectionKind::FirstOrderLowPass}, "low-pass", 1},
};

class SectionWord : public testing::TestWithParam<WordCase> {};

// check: the kind, its parts by key and its closed-form corner, gain and Q;
// a low- or high-pass has no bandwidth.
TEST_P(SectionWord, CheckIsTheKindsClosedForms)
{
    const WordCase &c = GetParam();
    const Finished run = runCalc({"check", c.word, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(run.out);
    EXPECT_EQ(json.at("kind"), c.kind);
    EXPECT_EQ(json.at("order"), c.order);
    const SectionModel &model = modelOf(c.section);
    const Json &parts = json.at("parts");
    ASSERT_EQ(parts.size(), c.section.size());
    for (std::size_t i = 0; i < c.section.size(); ++i)
        EXPECT_DOUBLE_EQ(parts.at(std::string(model.parts[i].key)).get<double>(), c.section.values[i]);
    const Figures ideal = idealFigures(c.section);
    const Json &realised = json.at("realised");
    EXPECT_THAT(keysOf(realised), testing::ElementsAre("f0", "g", "q"));
    EXPECT_DOUBLE_EQ(realised.at("f0").get<double>(), ideal.f0);
    EXPECT_DOUBLE_EQ(realised.at("g").get<double>(), ideal.g);
    EXPECT_DOUBLE_EQ(realised.at("q").get<double>(), ideal.q);
    EXPECT_FALSE(json.contains("time"));
}

// response, after a band-pass given as numbers: each row's gain is the
// transfer of both sections.
TEST_P(SectionWord, ResponseIsTheTransfer)
{
    const WordCase &c = GetParam();
    const Finished run = runCalc({"response", "10", "20", "30", "10", c.word, "--points", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Section> stages{equalCapacitors(10e3, 20e3, 30e3, 10e-9), c.section};
    std::istringstream rows(run.out);
    std::string row;
    std::getline(rows, row);
    int count = 0;
    while (std::getline(rows, row)) {
        double f, db, phase;
        ASSERT_EQ(std::sscanf(row.c_str(), "%lf,%lf,%lf", &f, &db, &phase), 3) << row;
        EXPECT_NEAR(db, 20 * std::log10(std::abs(cascadeTransfer(stages, std::nullopt, f))), 1e-8) << row;
        ++count;
    }
    EXPECT_EQ(count, 7);
}

// netlist: each of the kind's parts on its own line with its value.
TEST_P(SectionWord, NetlistHoldsEachPart)
{
    const WordCase &c = GetParam();
    const Finished run = runCalc({"netlist", c.word});
    ASSERT_EQ(run.status, 0) << run.err;
    const SectionModel &model = modelOf(c.section);
    for (std::size_t i = 0; i < c.section.size(); ++i) {
        const std::string key(model.parts[i].key);
        std::istringstream lines(run.out);
        bool found = false;
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(key + " ")) {
                EXPECT_DOUBLE_EQ(std::stod(line.substr(line.rfind(' ') + 1)), c.section.values[i]) << line;
                found = true;
            }
        EXPECT_TRUE(found) << key;
    }
}

// noise: every source of the kind, by its key.
TEST_P(SectionWord, NoiseHasTheKindsSources)
{
    const WordCase &c = GetParam();
    const Finished run = runCalc({"noise", c.word, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json sources = Json::parse(run.out).at("density_at_fm").at("sources");
    const SectionModel &model = modelOf(c.section);
    ASSERT_EQ(sources.size(), model.noiseSourceCount);
    for (std::size_t i = 0; i < model.noiseSourceCount; ++i)
        EXPECT_EQ(sources[i].at("source"), std::string(model.noiseSources[i]));
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionWord, testing::ValuesIn(kWords),
                         [](const testing::TestParamInfo<WordCase> &info) { return info.param.name; });

// step: a first-order low-pass's is -G (1 - exp(-t / (R2 C1))), G = R2 / R1.
TEST(SectionWordStep, FirstOrderLowPassIsItsExponential)
{
    const Finished run = runCalc({"step", "lp1:10,20,10", "--to", "1e-3", "--points", "11"});
    ASSERT_EQ(run.status, 0) << run.err;
    const double g = 2, tau = 20e3 * 10e-9;
    std::istringstream rows(run.out);
    std::string row;
    std::getline(rows, row);
    int count = 0;
    while (std::getline(rows, row)) {
        double t, v;
        ASSERT_EQ(std::sscanf(row.c_str(), "%lf,%lf", &t, &v), 2) << row;
        EXPECT_NEAR(v, -g * (1 - std::exp(-t / tau)), 1e-6) << row;
        ++count;
    }
    EXPECT_EQ(count, 11);
}

const StatusCase kMalformed[] = {
    {"TooFewParts",
     {"check", "lp:1,2"},
     64,
     AllOf(HasSubstr("the section \"lp:1,2\" gives 2 values, and lp: takes 5: R1,R2,R3,C1,C2"), kTryHelp)},
    {"TooManyParts", {"netlist", "hp1:1,2,3,4"}, 64, HasSubstr("\"hp1:1,2,3,4\" gives 4 values, and hp1: takes 3")},
    {"NoParts", {"step", "lp1:"}, 64, HasSubstr("\"lp1:\" gives 1 value, and lp1: takes 3")},
    {"NotANumber",
     {"response", "lp:1,2,x,4,5"},
     64,
     AllOf(HasSubstr("R3 \"x\" of \"lp:1,2,x,4,5\" is not a number"), kTryHelp)},
    {"Zero", {"noise", "hp:1,2,0,4,5"}, 64, HasSubstr("C1 \"0\" of \"hp:1,2,0,4,5\" is not above zero")},
    {"Negative", {"check", "lp1:1,-2,3"}, 64, HasSubstr("R2 \"-2\" of \"lp1:1,-2,3\" is not above zero")},
    {"UnknownKind",
     {"netlist", "bp:1,2,3,4"},
     64,
     HasSubstr("the section \"bp:1,2,3,4\" has no kind lp:, hp:, lp1: or hp1:")},
    {"BandPassCutShortByAWord",
     {"response", "1", "2", "3", "lp1:1,2,3"},
     64,
     HasSubstr("the 3 field texts from \"1\" on are not a band-pass's four")},
    {"CheckTakesOneSection", {"check", "lp1:1,2,3", "hp1:1,2,3"}, 64, HasSubstr("check takes 4 field texts, got 2")},
    {"BeyondTheDoubles", {"check", "lp1:1,2,1e400"}, 2, kOverflow},
};

class MalformedWord : public testing::TestWithParam<StatusCase> {};

TEST_P(MalformedWord, IsRefusedByName)
{
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedWord, testing::ValuesIn(kMalformed),
                         [](const testing::TestParamInfo<StatusCase> &info) { return info.param.name; });

}  // namespace section_words_test
