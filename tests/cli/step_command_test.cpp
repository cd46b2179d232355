// The time commands run as a program: step's CSV, response's group delay
// column, and the time and sensitivity that check, parts and cascade report,
// each against the engine called directly (or its closed forms).
#include "circuit/cascade.h"
#include "circuit/sensitivity.h"
#include "circuit/time_response.h"
#include "circuit/units.h"
#include "tests/cli/run_calc.h"
#include "tests/support/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace step_command_test {

using zentavo::test::runCalc;

using namespace zentavo::circuit;
using testing::HasSubstr;
using testing::IsEmpty;
using zentavo::test::Finished;
using Json = nlohmann::json;

// Rows of numbers after the CSV's header.
std::vector<std::vector<double>> csvRows(const std::string &csv, const std::string &header)
{
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, header);
    std::vector<std::vector<double>> rows;
    while (std::getline(lines, line)) {
        std::vector<double> row;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(std::stod(cell));
        rows.push_back(row);
    }
    return rows;
}

// R1 R2 R3 C in kohm and nF, one group per stage.
struct StepCase {
    const char *name;
    std::vector<std::string> fields;
    std::vector<std::string> options;
    std::optional<OpAmp> opamp;
    bool burst;
};

const StepCase kStepCases[] = {
    {"one_stage_step", {"15.92", "0.1608", "318.3", "10"}, {}, std::nullopt, false},
    {"one_stage_burst_with_opamp",
     {"15.92", "0.1608", "318.3", "10"},
     {"--burst", "--gbw", "1e6"},
     OpAmp{1e6, 2e5},
     true},
    {"two_stages_step_a0",
     {"20", "0.5", "300", "10", "18", "0.45", "300", "10"},
     {"--a0", "1e4"},
     OpAmp{kDefaultGbw, 1e4},
     false},
};

class StepCommandTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepCommandTest, CsvIsTheEnginesCurveOverTheDefaultSpan)
{
    const StepCase &c = GetParam();
    std::vector<std::string> args{"step"};
    args.insert(args.end(), c.fields.begin(), c.fields.end());
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Finished run = runCalc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());

    std::vector<Section> stages;
    for (std::size_t i = 0; i < c.fields.size(); i += 4)
        stages.push_back(partsFromPageUnits(std::stod(c.fields[i]), std::stod(c.fields[i + 1]),
                                            std::stod(c.fields[i + 2]), std::stod(c.fields[i + 3])));
    const TimeFigures figures = timeFigures(stages, c.opamp);
    const double span = std::max(1.5 * figures.settle, 10 / figures.fm);
    const TimeCurves curves = timeCurves(stages, c.opamp, figures.fm, span, 2001);
    const std::vector<double> &expected = c.burst ? curves.burst : curves.step;
    const auto rows = csvRows(run.out, "t_s,v");
    ASSERT_EQ(rows.size(), 2001u);
    EXPECT_EQ(rows.front(), (std::vector<double>{0, 0}));
    EXPECT_EQ(rows.back()[0], span);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], curves.time[i]);
        EXPECT_NEAR(rows[i][1], expected[i], 1e-11 * std::abs(expected[i]) + 1e-300);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StepCommandTest, testing::ValuesIn(kStepCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A slow op-amp moves a fast stage's band far: step's burst, netlist's sine
// and noise's fm are all the middle of the band as built with it, the
// burst's tail swings at |H(fm)| with it, and the span covers its settling.
struct OpAmpBandCase {
    const char *name;
    std::vector<std::string> fields;
    std::string gbw;
    double gbwHz;
};

const OpAmpBandCase kOpAmpBands[] = {
    {"mhz_stage_slow_opamp", {"0.00334234", "2.38045e-05", "0.236362", "88.21"}, "6.82e6", 6.82e6},
    {"two_stages_slow_opamp", {"20", "0.5", "300", "10", "18", "0.45", "300", "10"}, "20e3", 20e3},
};

class OpAmpBandTest : public testing::TestWithParam<OpAmpBandCase> {};

TEST_P(OpAmpBandTest, BurstNetlistAndNoiseShareTheBuiltFm)
{
    const OpAmpBandCase &c = GetParam();
    const auto run = [&](std::vector<std::string> args, std::vector<std::string> options) {
        args.insert(args.end(), c.fields.begin(), c.fields.end());
        args.insert(args.end(), options.begin(), options.end());
        const Finished finished = runCalc(args);
        EXPECT_EQ(finished.status, 0) << finished.err;
        return finished.out;
    };
    const double fm = Json::parse(run({"noise"}, {"--gbw", c.gbw, "--json"})).at("fm").get<double>();
    std::vector<Section> stages;
    for (std::size_t i = 0; i < c.fields.size(); i += 4)
        stages.push_back(partsFromPageUnits(std::stod(c.fields[i]), std::stod(c.fields[i + 1]),
                                            std::stod(c.fields[i + 2]), std::stod(c.fields[i + 3])));
    const OpAmp opamp{c.gbwHz, kDefaultOpenLoopGain};
    const TimeFigures figures = timeFigures(stages, opamp);
    EXPECT_NEAR(figures.fm, fm, 1e-12 * fm);

    const std::string netlist = run({"netlist"}, {"--gbw", c.gbw, "--tran", "--burst"});
    const std::size_t sine = netlist.find("sin(0 1 ");
    ASSERT_NE(sine, std::string::npos) << netlist;
    EXPECT_NEAR(std::stod(netlist.substr(sine + 8)), fm, 1e-12 * fm);

    const auto rows = csvRows(run({"step"}, {"--gbw", c.gbw, "--burst"}), "t_s,v");
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.back()[0], 1.5 * figures.settle);
    const double atFm = std::abs(cascadeTransfer(stages, opamp, fm));
    double tail = 0;
    for (std::size_t i = rows.size() * 3 / 4; i < rows.size(); ++i)
        tail = std::max(tail, std::abs(rows[i][1]));
    EXPECT_NEAR(tail, atFm, 0.01 * atFm);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpAmpBandTest, testing::ValuesIn(kOpAmpBands),
                         [](const auto &info) { return std::string(info.param.name); });

// A first-order low- or high-pass word alone: step's and netlist --tran's
// span is 1.5 times the settling of e^(-t / tau) to 1 %, tau ln 100, and
// noise's fm is the corner 1 / (2 pi tau), a low-pass's band from 0 Hz.
struct WordCase {
    const char *name;
    std::string word;
    double tau;  // s, of the ideal section
    bool low;
};

const WordCase kWords[] = {
    {"first_order_low_pass", "lp1:10,20,10", 20e3 * 10e-9, true},
    {"first_order_high_pass", "hp1:10,20,100", 10e3 * 100e-9, false},
};

class WordSpanTest : public testing::TestWithParam<WordCase> {};

TEST_P(WordSpanTest, SpanAndBandFollowTheCorner)
{
    const WordCase &c = GetParam();
    const Finished step = runCalc({"step", c.word, "--points", "3"});
    ASSERT_EQ(step.status, 0) << step.err;
    const auto rows = csvRows(step.out, "t_s,v");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(rows.back()[0] / (1.5 * c.tau * std::log(100.0)), 1, 1e-4);

    const Finished tran = runCalc({"netlist", c.word, "--tran"});
    ASSERT_EQ(tran.status, 0) << tran.err;
    std::istringstream line(tran.out.substr(tran.out.find("\n.tran ") + 7));
    double timeStep = 0, to = 0;
    line >> timeStep >> to;
    // With the default 3 MHz op-amp.
    EXPECT_NEAR(to / (1.5 * c.tau * std::log(100.0)), 1, 2e-3);

    const Finished noise = runCalc({"noise", c.word, "--json"});
    ASSERT_EQ(noise.status, 0) << noise.err;
    const Json json = Json::parse(noise.out);
    const double corner = 1 / (2 * std::numbers::pi * c.tau);
    EXPECT_NEAR(json.at("fm").get<double>() / corner, 1, 2e-3);
    EXPECT_EQ(json.at("band").at(c.low ? "from" : "to").get<double>() == 0, c.low);
    EXPECT_NEAR(json.at("band").at(c.low ? "to" : "from").get<double>() / corner, 1, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordSpanTest, testing::ValuesIn(kWords),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StepCommandTest, ToAndPointsSetTheGrid)
{
    const Finished run = runCalc({"step", "10", "10", "10", "10", "--to", "2e-3", "--points", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = csvRows(run.out, "t_s,v");
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_DOUBLE_EQ(rows[i][0], 0.5e-3 * i);
}

TEST(ResponseGroupDelayTest, LastColumnIsTheStagesSummedDelay)
{
    const std::vector<Section> stages{partsFromPageUnits(20, 0.5, 300, 10), partsFromPageUnits(18, 0.45, 300, 10)};
    const Finished run = runCalc({"response", "20", "0.5", "300", "10", "18", "0.45", "300", "10", "--group-delay",
                                  "--points", "41", "--gbw", "1e6"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = csvRows(run.out, "f_hz,gain_db,phase_deg,group_delay_s");
    ASSERT_EQ(rows.size(), 41u);
    for (const auto &row : rows) {
        ASSERT_EQ(row.size(), 4u);
        const double expected = groupDelay(stages, OpAmp{1e6, kDefaultOpenLoopGain}, row[0]);
        EXPECT_NEAR(row[3], expected, 1e-11 * std::abs(expected)) << row[0] << " Hz";
    }
}

void expectTime(const Json &time, const TimeFigures &expected)
{
    EXPECT_NEAR(time.at("settle_s").get<double>(), expected.settle, 1e-12 * expected.settle);
    EXPECT_NEAR(time.at("burst_rise_s").get<double>(), expected.burstRise, 1e-12 * expected.burstRise);
    EXPECT_NEAR(time.at("group_delay_s").get<double>(), expected.groupDelay, 1e-12 * expected.groupDelay);
    EXPECT_NEAR(time.at("group_delay_variation_s").get<double>(), expected.groupDelayVariation,
                1e-12 * expected.groupDelayVariation);
}

// The textbook parts: R2's share of R1 + R2 is 80.381 / 8038.381.
TEST(TimeJsonTest, CheckGivesTheTimeFiguresAndTheClosedFormSensitivities)
{
    // An op-amp as good as ideal: the closed forms hold.
    const Finished run =
        runCalc({"check", "7.958", "0.080381", "31.831", "100", "--gbw", "1e15", "--a0", "1e15", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(run.out);
    const Section parts = partsFromPageUnits(7.958, 0.080381, 31.831, 100);
    expectTime(json.at("time"), timeFigures(std::span(&parts, 1), OpAmp{1e15, 1e15}));
    const double r2Share = 80.381 / (7958 + 80.381);
    const Json &s = json.at("sensitivity");
    ASSERT_EQ(s.size(), 5u);
    EXPECT_NEAR(s.at("r1").at("f0").get<double>(), -r2Share / 2, 1e-12);
    EXPECT_NEAR(s.at("r2").at("q").get<double>(), -(1 - r2Share) / 2, 1e-12);
    EXPECT_EQ(s.at("r1").at("g"), -1.0);
    EXPECT_EQ(s.at("r3"), (Json{{"f0", -0.5}, {"q", 0.5}, {"g", 1.0}}));
    EXPECT_EQ(s.at("c1"), (Json{{"f0", -0.5}, {"q", 0.0}, {"g", -0.5}}));
    EXPECT_EQ(s.at("c2"), (Json{{"f0", -0.5}, {"q", 0.0}, {"g", 0.5}}));
    // Group delay 2 Q / w0 at f0 = 1 kHz, Q = 10.
    EXPECT_NEAR(json.at("time").at("group_delay_s").get<double>(), 20 / (2 * M_PI * 1000), 1e-4 * 3.18e-3);
}

// The E24 parts of this design realise 1.84 dB of ripple for 0.1 dB asked:
// the time figures are the -3 dB band's as built, not the sliver between
// the edges at the 0.1 dB level (an op-amp as good as ideal).
TEST(TimeJsonTest, ABadlyRealisedChebyshevIsTimedOverItsHalfPowerBand)
{
    const Finished run = runCalc({"cascade", "chebyshev:0.1", "4", "13603.3", "17106.3", "2.47", "10.5", "--gbw",
                                  "1e15", "--a0", "1e15", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(run.out);
    const Json &realised = json.at("realised");
    ASSERT_LT(realised.at("fh").get<double>() - realised.at("fl").get<double>(), 300);
    std::vector<Section> stages;
    for (const Json &stage : json.at("stage")) {
        const Json &p = stage.at("parts");
        stages.push_back(equalCapacitors(p.at("r1"), p.at("r2"), p.at("r3"), p.at("c")));
    }
    const double fm = std::sqrt(realised.at("fl_3db").get<double>() * realised.at("fh_3db").get<double>());
    const double delay = groupDelay(stages, std::nullopt, fm);
    EXPECT_NEAR(json.at("time").at("group_delay_s").get<double>(), delay, 1e-6 * delay);
    EXPECT_NEAR(delay, 214e-6, 1e-6);
}

TEST(TimeJsonTest, PartsReportsTheChosenPartsTime)
{
    const Finished run = runCalc({"parts", "E24", "950", "1050", "-2", "100", "10", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(run.out);
    const Json &p = json.at("parts");
    const Section parts = equalCapacitors(p.at("r1"), p.at("r2"), p.at("r3"), p.at("c"));
    expectTime(json.at("time"), timeFigures(std::span(&parts, 1), OpAmp{}));
    EXPECT_EQ(json.at("sensitivity").at("r3").at("q"), 0.5);
}

TEST(TimeJsonTest, CascadeListsEachStagesPartsInSignalOrder)
{
    const Finished run = runCalc({"cascade", "chebyshev:0.5", "3", "9000", "11000", "1", "10", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(run.out);
    std::vector<Section> stages;
    for (const Json &stage : json.at("stage")) {
        const Json &p = stage.at("parts");
        stages.push_back(equalCapacitors(p.at("r1"), p.at("r2"), p.at("r3"), p.at("c")));
    }
    const Prototype prototype{Family::Chebyshev, 3, 0.5};
    expectTime(json.at("time"), timeFigures(stages, OpAmp{}));
    const auto expected = cascadeSensitivities(stages, prototype);
    const Json &list = json.at("sensitivity");
    ASSERT_EQ(list.size(), 3u);
    for (std::size_t s = 0; s < 3; ++s)
        for (std::size_t i = 0; i < kPartCount; ++i) {
            const Json &row = list[s].at(std::string(modelOf(stages[s]).parts[i].key));
            EXPECT_DOUBLE_EQ(row.at("fl").get<double>(), expected[s][i].fl);
            EXPECT_DOUBLE_EQ(row.at("fh").get<double>(), expected[s][i].fh);
            EXPECT_DOUBLE_EQ(row.at("g").get<double>(), expected[s][i].g);
        }
}

}  // namespace step_command_test
