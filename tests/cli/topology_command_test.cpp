// zentavo-calc cascade's topologies and the section words of the built-parts
// commands: the design auto chooses, each topology's refusals, the JSON's
// kinds and parts against the engine, and the text's netlist line simulated
// by ngspice against the cascade's own figures.
#include "circuit/cascade.h"
#include "circuit/filter.h"
#include "circuit/hp_lp.h"
#include "circuit/response.h"
#include "circuit/section_kind.h"
#include "circuit/units.h"
#include "tests/cli/run_calc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace topology_command_test {

using namespace zentavo::test;
using namespace zentavo::circuit;
using Json = nlohmann::ordered_json;

std::vector<std::string> withJson(std::vector<std::string> args)
{
    args.push_back("--json");
    return args;
}

// ---- the design chosen ------------------------------------------------------

struct StageKind {
    const char *kind;
    int order;
};

struct TopologyCase {
    const char *name;
    std::vector<std::string> args;
    CascadeRequest request;  // what the engine is asked for the design chosen
    std::vector<StageKind> stages;
};

std::ostream &operator<<(std::ostream &os, const TopologyCase &c)
{
    return os << c.name;
}

// A command line and the name its case is known by.
struct CommandCase {
    const char *name;
    std::vector<std::string> args;
};

std::ostream &operator<<(std::ostream &os, const CommandCase &c)
{
    return os << c.name;
}

const Prototype kButterworth2{Family::Butterworth, 2};
const Prototype kChebyshev3{Family::Chebyshev, 3, 0.5};
const StageKind kBand{"band-pass", 2}, kHigh{"high-pass", 2}, kLow{"low-pass", 2}, kHigh1{"high-pass", 1},
    kLow1{"low-pass", 1};

const TopologyCase kTopologyCases[] = {
    {"AutoWideIsHpLp",
     {"cascade", "butterworth", "2", "300", "3400", "1", "4.7"},
     {kButterworth2, 300, 3400, 1, 4.7e-9, Topology::HighPassLowPass},
     {kHigh, kLow}},
    {"AutoWideOddOrderHasFirstOrderSections",
     {"cascade", "bessel", "3", "20", "20000", "10", "10"},
     {{Family::Bessel, 3}, 20, 20000, 10, 10e-9, Topology::HighPassLowPass},
     {kHigh1, kHigh, kLow1, kLow}},
    {"AutoNarrowIsStaggered",
     {"cascade", "butterworth", "2", "900", "1100", "1", "10"},
     {kButterworth2, 900, 1100, 1, 10e-9},
     {kBand, kBand}},
    {"AutoAtAnOctaveIsStaggered",
     {"cascade", "butterworth", "2", "1000", "2000", "1", "10"},
     {kButterworth2, 1000, 2000, 1, 10e-9},
     {kBand, kBand}},
    // Bessel's hp-lp needs FH/FL of 5.8 at one stage a side.
    {"AutoWideButTooNarrowForHpLpIsStaggered",
     {"cascade", "bessel", "1", "100", "300", "1.4", "10"},
     {{Family::Bessel, 1}, 100, 300, 1.4, 10e-9},
     {kBand}},
    {"AutoGainBeyondStaggeredIsHpLp",
     {"cascade", "chebyshev:0.5", "3", "900", "1100", "1e9", "10"},
     {kChebyshev3, 900, 1100, 1e9, 10e-9, Topology::HighPassLowPass},
     {kHigh1, kHigh, kLow1, kLow}},
    {"StaggeredOnAWideBand",
     {"cascade", "butterworth", "1", "100", "300", "1", "10", "--topology", "staggered"},
     {{Family::Butterworth, 1}, 100, 300, 1, 10e-9},
     {kBand}},
    {"HpLpOnANarrowBand",
     {"cascade", "chebyshev:0.5", "3", "900", "1100", "1", "10", "--topology", "HP-LP"},
     {kChebyshev3, 900, 1100, 1, 10e-9, Topology::HighPassLowPass},
     {kHigh1, kHigh, kLow1, kLow}},
    {"HpLpWithE24Capacitors",
     {"cascade", "butterworth", "2", "300", "3400", "1", "4.7", "--cseries", "e24"},
     {kButterworth2, 300, 3400, 1, 4.7e-9, Topology::HighPassLowPass, Series::E24},
     {kHigh, kLow}},
};

class TopologyTest : public testing::TestWithParam<TopologyCase> {};

// Each stage's kind and order are its section's, its ideal parts the
// engine's design by their keys (a band-pass's resistors; every part of the
// others), and its chosen parts have the same keys.
TEST_P(TopologyTest, JsonIsTheChosenDesignsByKind)
{
    const TopologyCase &c = GetParam();
    const Finished run = runCalc(withJson(c.args));
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(run.out);
    const CascadeDesign design = designCascade(c.request);
    ASSERT_TRUE(design.exists());
    const bool hpLp = c.request.topology == Topology::HighPassLowPass;
    EXPECT_EQ(json.at("topology"), hpLp ? "hp-lp" : "staggered");
    EXPECT_EQ(json.contains("capacitor_series"), hpLp);
    if (hpLp) {
        EXPECT_EQ(json.at("capacitor_series"), std::string(seriesName(c.request.capacitors)));
    }
    const Json &stages = json.at("stage");
    ASSERT_EQ(stages.size(), c.stages.size());
    ASSERT_EQ(design.parts.size(), c.stages.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const Json &s = stages[i];
        EXPECT_EQ(s.at("kind"), c.stages[i].kind) << i;
        EXPECT_EQ(s.at("order"), c.stages[i].order) << i;
        const Section &ideal = design.parts[i];
        const SectionModel &model = modelOf(ideal);
        std::vector<std::string> idealKeys, partKeys;
        for (std::size_t p = 0; p < ideal.size(); ++p) {
            const bool shared = model.sharedCapacitor && model.parts[p].type == PartType::Capacitor;
            if (!shared) {
                idealKeys.emplace_back(model.parts[p].key);
                partKeys.emplace_back(model.parts[p].key);
                EXPECT_EQ(s.at("ideal").at(std::string(model.parts[p].key)).get<double>(), ideal.values[p]);
            } else if (std::ranges::find(partKeys, "c") == partKeys.end()) {
                partKeys.emplace_back("c");
            }
        }
        EXPECT_EQ(keysOf(s.at("ideal")), idealKeys) << i;
        EXPECT_EQ(keysOf(s.at("parts")), partKeys) << i;
        EXPECT_DOUBLE_EQ(s.at("f0").get<double>(), design.stages[i].f0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TopologyTest, testing::ValuesIn(kTopologyCases),
                         [](const testing::TestParamInfo<TopologyCase> &info) { return info.param.name; });

// Within an octave auto is the staggered design, output for output (where
// staggered refuses, auto says what hp-lp would need too).
const CommandCase kCommandCases[] = {
    {"ButterworthText", {"cascade", "butterworth", "2", "900", "1100", "1", "10"}},
    {"ChebyshevJson", {"cascade", "chebyshev:1", "4", "9500", "10500", "-1", "10", "--json"}},
    {"BesselBestOrder", {"cascade", "bessel", "3", "1000", "1999", "2", "4.7", "--order", "best"}},
};

class AutoWithinAnOctave : public testing::TestWithParam<CommandCase> {};

TEST_P(AutoWithinAnOctave, IsStaggered)
{
    std::vector<std::string> staggered = GetParam().args;
    staggered.insert(staggered.end(), {"--topology", "staggered"});
    const Finished automatic = runCalc(GetParam().args), forced = runCalc(staggered);
    EXPECT_EQ(automatic.status, forced.status);
    EXPECT_EQ(automatic.out, forced.out);
    EXPECT_EQ(automatic.err, forced.err);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoWithinAnOctave, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<CommandCase> &info) { return info.param.name; });

// ---- refusals ---------------------------------------------------------------

std::string tooNarrow(const Prototype &prototype, const char *shape, double fl, double fh)
{
    return "No such filter: FH/FL is " + numberText(fh / fl) + ", and a high-pass and a low-pass of " + shape
           + " order " + std::to_string(2 * prototype.order) + " need at least "
           + numberText(narrowestRatio(prototype));
}

const StatusCase kRefusals[] = {
    {"StaggeredGainPointsToHpLp",
     {"cascade", "butterworth", "2", "1000", "1900", "1e4", "10", "--topology", "staggered"},
     1,
     AllOf(HasSubstr("|GAIN| must stay below"),
           testing::EndsWith("; a wide band can be built as a high-pass and a low-pass: --topology hp-lp.\n"))},
    {"HpLpTooNarrowNamesTheNarrowestRatio",
     {"cascade", "butterworth", "2", "900", "1100", "1", "10", "--topology", "hp-lp"},
     1,
     Eq(tooNarrow(kButterworth2, "butterworth", 900, 1100)
        + "; a narrow band is built from band-pass stages: --topology staggered.\n")},
    {"HpLpTooNarrowChebyshev",
     {"cascade", "chebyshev:0.01", "1", "900", "1100", "1", "10", "--topology", "hp-lp"},
     1,
     HasSubstr(tooNarrow({Family::Chebyshev, 1, 0.01}, "chebyshev:0.01", 900, 1100))},
    {"AutoGivesBothReasons",
     {"cascade", "butterworth", "2", "1000", "1900", "1e4", "10"},
     1,
     AllOf(HasSubstr("|GAIN| must stay below"),
           testing::EndsWith("; as a high-pass and a low-pass, "
                             + tooNarrow(kButterworth2, "butterworth", 1000, 1900).substr(16) + ".\n"))},
    {"HpLpIsNotCompensated",
     {"cascade", "butterworth", "2", "300", "3400", "1", "4.7", "--compensate"},
     1,
     AllOf(HasSubstr("compensation is not offered for hp-lp"), HasSubstr("--topology staggered"))},
    {"UnknownTopology",
     {"cascade", "butterworth", "2", "300", "3400", "1", "4.7", "--topology", "ladder"},
     64,
     AllOf(HasSubstr("unknown topology \"ladder\" (auto, staggered or hp-lp)"), kTryHelp)},
    {"CapacitorSeriesFinerThanE24",
     {"cascade", "butterworth", "2", "300", "3400", "1", "4.7", "--cseries", "E48"},
     64,
     AllOf(HasSubstr("unknown capacitor series \"E48\" (E6, E12 or E24)"), kTryHelp)},
};

class TopologyRefusal : public testing::TestWithParam<StatusCase> {};

TEST_P(TopologyRefusal, SaysWhy)
{
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, TopologyRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<StatusCase> &info) { return info.param.name; });

// ---- the netlist line, simulated --------------------------------------------

std::vector<std::string> splitWords(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string readAll(const std::string &path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Sample {
    double lnF, db;
};

// ngspice's |V(out)| of the netlist, one sample a line.
std::vector<Sample> simulate(const std::string &netlist)
{
    std::string dir = "/tmp/zentavo-topology-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) {
        ADD_FAILURE() << "cannot create " << dir;
        return {};
    }
    const std::string circuit = dir + "/filter.cir", data = dir + "/response.txt";
    const std::string end = ".end\n";
    EXPECT_TRUE(netlist.ends_with(end));
    std::ofstream(circuit) << netlist.substr(0, netlist.size() - end.size())
                           << ".control\nrun\nwrdata " + data + " vm(out)\n.endc\n" + end;
    const Finished run = runProgram(NGSPICE_PATH, {"-b", circuit});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::vector<Sample> samples;
    std::istringstream lines(readAll(data));
    for (std::string line; std::getline(lines, line);) {
        double f, magnitude;
        if (std::sscanf(line.c_str(), "%lf %lf", &f, &magnitude) == 2)
            samples.push_back({std::log(f), 20 * std::log10(magnitude)});
    }
    std::remove(circuit.c_str());
    std::remove(data.c_str());
    ::rmdir(dir.c_str());
    return samples;
}

struct Measured {
    double fl3, fh3, g;
};

// The highest sample for the peak (a flat top: its neighbours differ by far
// less than the tolerance), the outermost half-power crossings by linear
// interpolation in ln f.
Measured measure(const std::vector<Sample> &s)
{
    const auto top = std::ranges::max_element(s, {}, &Sample::db);
    const double half = top->db - 10 * std::log10(2.0);
    const auto cross = [&](std::size_t i) {
        return std::exp(s[i].lnF + (half - s[i].db) * (s[i + 1].lnF - s[i].lnF) / (s[i + 1].db - s[i].db));
    };
    std::size_t low = 0, high = s.size() - 1;
    while (low + 1 < s.size() && s[low + 1].db < half)
        ++low;
    while (high > 0 && s[high - 1].db < half)
        --high;
    return {cross(low), cross(high - 1), std::pow(10, top->db / 20)};
}

const CommandCase kRoundTrips[] = {
    {"VoiceBand", {"cascade", "butterworth", "2", "300", "3400", "1", "4.7"}},
    {"AudioBesselGainTen", {"cascade", "bessel", "3", "20", "20000", "10", "100"}},
    {"ChebyshevNarrowHpLp", {"cascade", "chebyshev:0.5", "3", "900", "1100", "2", "10", "--topology", "hp-lp"}},
    {"StaggeredBestOrder", {"cascade", "butterworth", "3", "900", "1100", "1", "10", "--order", "best"}},
};

class NetlistLine : public testing::TestWithParam<CommandCase> {};

// The text's last line, run, is a netlist of the chosen parts with the same
// op-amp: ngspice's -3 dB edges and peak are the cascade's with it.
TEST_P(NetlistLine, SimulatesToTheCascadesFigures)
{
    const Finished text = runCalc(GetParam().args), json = runCalc(withJson(GetParam().args));
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string body = text.out.substr(0, text.out.size() - 1);
    const std::string last = body.substr(body.rfind('\n') + 1);
    const std::string prefix = "Netlista: zentavo-calc ";
    ASSERT_TRUE(last.starts_with(prefix)) << last;
    const Finished netlist = runCalc(splitWords(last.substr(prefix.size())));
    ASSERT_EQ(netlist.status, 0) << netlist.err;
    const Measured m = measure(simulate(netlist.out));
    const Json opamp = Json::parse(json.out).at("opamp");
    EXPECT_NEAR(m.fl3 / opamp.at("fl_3db").get<double>(), 1, 2e-3);
    EXPECT_NEAR(m.fh3 / opamp.at("fh_3db").get<double>(), 1, 2e-3);
    EXPECT_NEAR(m.g / opamp.at("g").get<double>(), 1, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetlistLine, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<CommandCase> &info) { return info.param.name; });

}  // namespace topology_command_test
