// zentavo-calc's --opamp, --supply and --fit run as a program: a part by
// name gives what its figures typed give, the supply's rows at and beyond
// the limits, the fit of parts built just under and over a need in a user
// catalogue, and the usage errors.
#include "circuit/headroom.h"
#include "circuit/opamp.h"
#include "circuit/units.h"
#include "tests/cli/run_calc.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace supply_command_test {

using testing::HasSubstr;
using testing::Not;
using zentavo::test::Finished;
using zentavo::test::runCalc;
using Json = nlohmann::ordered_json;

const std::vector<std::string> kStage{"15", "15", "30", "10"};  // R1 R2 R3 C, Q = 1.22 at 1.3 kHz
const std::vector<std::string> kHighQ{"820", "0.16", "1600", "10"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Json parsed(const Finished &run)
{
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? Json::parse(run.out) : Json();
}

// The JSON without what only naming the part adds.
Json withoutName(Json json, const std::vector<std::string> &pointers)
{
    for (const std::string &pointer : pointers) {
        const Json::json_pointer at(pointer);
        json[at.parent_pointer()].erase(at.back());
    }
    return json;
}

struct SameCase {
    const char *name;
    std::vector<std::string> byName, typed;
    std::vector<std::string> nameKeys;  // JSON pointers to drop from byName; none: compare the bytes
};

const SameCase kSameCases[] = {
    {"Check",
     joined(joined({"check"}, kStage), {"--opamp", "TL072", "--json"}),
     joined(joined({"check"}, kStage), {"--gbw", "3e6", "--a0", "200000", "--json"}),
     {"/opamp/name", "/opamp/defaulted"}},
    {"PartsHighQ",
     {"parts", "E24", "990", "1010", "1", "10", "50", "--opamp", "tl072", "--json"},
     {"parts", "E24", "990", "1010", "1", "10", "50", "--gbw", "3e6", "--a0", "2e5", "--json"},
     {"/opamp/name", "/opamp/defaulted"}},
    {"PartsCompensated",
     {"parts", "E24", "900", "1100", "2", "10", "5", "--opamp", "NE5532", "--compensate", "--json"},
     {"parts", "E24", "900", "1100", "2", "10", "5", "--gbw", "10e6", "--a0", "100000", "--compensate", "--json"},
     {"/opamp/name", "/opamp/defaulted"}},
    {"Noise",
     joined(joined({"noise"}, kHighQ), {"--opamp", "TL072", "--json"}),
     joined(joined({"noise"}, kHighQ), {"--gbw", "3e6", "--a0", "200000", "--en", "18", "--in", "0.01", "--json"}),
     {"/opamp"}},
    {"NoiseTypedOverTheName",
     joined(joined({"noise"}, kHighQ), {"--opamp", "TL072", "--en", "5", "--json"}),
     joined(joined({"noise"}, kHighQ), {"--gbw", "3e6", "--a0", "200000", "--en", "5", "--in", "0.01", "--json"}),
     {"/opamp"}},
    {"CheckGbwOverTheName",
     joined(joined({"check"}, kStage), {"--opamp", "TL072", "--gbw", "1e6", "--json"}),
     joined(joined({"check"}, kStage), {"--gbw", "1e6", "--a0", "200000", "--json"}),
     {"/opamp/name", "/opamp/defaulted"}},
    {"Response",
     joined(joined({"response"}, kHighQ), {"--opamp", "LM358"}),
     joined(joined({"response"}, kHighQ), {"--gbw", "0.7e6", "--a0", "100000"}),
     {}},
    {"Step",
     joined(joined({"step"}, kStage), {"--opamp", "MCP6002", "--points", "50"}),
     joined(joined({"step"}, kStage), {"--gbw", "1e6", "--a0", "398000", "--points", "50"}),
     {}},
    {"Netlist",
     joined(joined({"netlist"}, kStage), {"--opamp", "OPA1612", "--noise"}),
     joined(joined({"netlist"}, kStage), {"--gbw", "40e6", "--a0", "3160000", "--noise", "--en", "1.1", "--in", "1.7"}),
     {}},
};

class SameAsTyped : public testing::TestWithParam<SameCase> {};

TEST_P(SameAsTyped, GivesTheSameFigures)
{
    const SameCase &c = GetParam();
    const Finished byName = runCalc(c.byName), typed = runCalc(c.typed);
    ASSERT_EQ(byName.status, 0) << byName.err;
    ASSERT_EQ(typed.status, 0) << typed.err;
    if (c.nameKeys.empty())
        EXPECT_EQ(byName.out, typed.out);
    else
        EXPECT_EQ(withoutName(Json::parse(byName.out), c.nameKeys), Json::parse(typed.out));
}

INSTANTIATE_TEST_SUITE_P(Cases, SameAsTyped, testing::ValuesIn(kSameCases),
                         [](const testing::TestParamInfo<SameCase> &info) { return info.param.name; });

// A cascade takes no --en or --in: the part's own noise is its noise.
TEST(OpAmpByName, CascadeNoiseIsThePartsOwn)
{
    const std::vector<std::string> design{"cascade", "butterworth", "2", "900", "1100", "1", "10"};
    const Json byName = parsed(runCalc(joined(design, {"--opamp", "TL072", "--json"})));
    const Json typed = parsed(runCalc(joined(design, {"--gbw", "3e6", "--a0", "200000", "--json"})));
    EXPECT_EQ(byName["noise"]["en"], 18e-9);
    EXPECT_EQ(byName["noise"]["in"], 1e-14);
    EXPECT_EQ(byName["opamp"]["name"], "TL072");
    EXPECT_EQ(withoutName(byName, {"/opamp/name", "/opamp/defaulted", "/noise"}), withoutName(typed, {"/noise"}));
}

struct DefaultedCase {
    const char *name;
    std::vector<std::string> args;
    Json defaulted;
    std::string line;  // in the text; empty: no such line
};

const DefaultedCase kDefaultedCases[] = {
    {"EveryFigureStated", {"--opamp", "TL072"}, Json::array(), ""},
    {"CurrentNoiseMissing", {"--opamp", "LM358"}, {"in"}, "A katalógus nem adja meg, alapértéken: in\n"},
    {"SpeedMissingTyped",
     {"--opamp", "OP07D", "--gbw", "600e3"},
     {"a0", "en", "in"},
     "A katalógus nem adja meg, alapértéken: a0, en, in\n"},
};

class DefaultedFigures : public testing::TestWithParam<DefaultedCase> {};

TEST_P(DefaultedFigures, AreNamed)
{
    const DefaultedCase &c = GetParam();
    const Json json = parsed(runCalc(joined(joined(joined({"check"}, kStage), c.args), {"--json"})));
    EXPECT_EQ(json["opamp"]["defaulted"], c.defaulted);
    const Finished text = runCalc(joined(joined({"check"}, kStage), c.args));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("Műveleti erősítő: " + json["opamp"]["name"].get<std::string>() + "\n"));
    if (c.line.empty())
        EXPECT_THAT(text.out, Not(HasSubstr("A katalógus nem adja meg")));
    else
        EXPECT_THAT(text.out, HasSubstr(c.line));
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultedFigures, testing::ValuesIn(kDefaultedCases),
                         [](const testing::TestParamInfo<DefaultedCase> &info) { return info.param.name; });

struct SupplyCase {
    const char *name;
    std::vector<std::string> args;
    double vPlus, vMinus, vref;
    double room;  // V peak around Vref
    std::vector<std::string> warnings;
};

const SupplyCase kSupplyCases[] = {
    {"Tl072Dual", {"--opamp", "TL072", "--supply", "±15"}, 15, -15, 0, 13.5, {}},
    {"Tl072DualAscii", {"--opamp", "TL072", "--supply", "+-15"}, 15, -15, 0, 13.5, {}},
    {"Tl072SingleFive",
     {"--opamp", "TL072", "--supply", "5"},
     5,
     0,
     2.5,
     1,
     {"the supply of 5 V lies outside the op-amp's range (10 V … 30 V)",
      "Vref (2.5 V) lies outside the op-amp's common-mode input range (3 V … 5 V)"}},
    {"RailToRailFive", {"--opamp", "MCP6002", "--supply", "5"}, 5, 0, 2.5, 2.475, {}},
    {"RailToRailLowVref", {"--opamp", "MCP6002", "--supply", "5", "--vref", "1.5"}, 5, 0, 1.5, 1.475, {}},
    {"RailToRailBeyondItsSupply",
     {"--opamp", "MCP6002", "--supply", "±5"},
     5,
     -5,
     0,
     4.975,
     {"the supply of 10 V lies outside the op-amp's range (1.8 V … 6 V)"}},
    {"DefaultOpAmpToTheRails", {"--supply", "12"}, 12, 0, 6, 6, {}},
};

class SupplyRows : public testing::TestWithParam<SupplyCase> {};

// One stage: its output's peak is sqrt 2 times --full-scale.
TEST_P(SupplyRows, RoomAtFullScale)
{
    const SupplyCase &c = GetParam();
    for (const double fullScale : {1.0, c.room / std::numbers::sqrt2, 2 * c.room / std::numbers::sqrt2}) {
        std::array<char, 32> text;
        const auto end = std::to_chars(text.data(), text.data() + text.size(), fullScale).ptr;
        const Json json = parsed(runCalc(joined(joined(joined({"check"}, kStage), c.args),
                                                {"--full-scale", std::string(text.data(), end), "--json"})));
        const Json &supply = json["supply"];
        EXPECT_EQ(supply["v_plus"], c.vPlus);
        EXPECT_EQ(supply["v_minus"], c.vMinus);
        EXPECT_EQ(supply["vref"], c.vref);
        EXPECT_NEAR(supply["peak_voltage"].get<double>(), std::numbers::sqrt2 * fullScale, 1e-9);
        EXPECT_NEAR(supply["swing_headroom_db"].get<double>(),
                    20 * std::log10(c.room / (std::numbers::sqrt2 * fullScale)), 1e-6)
            << fullScale;
        EXPECT_EQ(supply["warnings"], Json(c.warnings));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SupplyRows, testing::ValuesIn(kSupplyCases),
                         [](const testing::TestParamInfo<SupplyCase> &info) { return info.param.name; });

// A cascade's every node against the same room: the inner node clips first
// by its headroom to the output's peak.
TEST(SupplyRowsCascade, EachNodeAgainstTheRoom)
{
    const Json json = parsed(runCalc({"cascade", "chebyshev:1", "3", "900", "1100", "1", "10", "--opamp", "MCP6002",
                                      "--supply", "5", "--full-scale", "0.5", "--json"}));
    ASSERT_EQ(json["stage"].size(), 3u);
    for (const Json &stage : json["stage"]) {
        const Json &node = stage["node_peak"];
        EXPECT_NEAR(node["peak_voltage"].get<double>(),
                    std::numbers::sqrt2 * 0.5 * std::pow(10, -node["headroom_db"].get<double>() / 20), 1e-9);
        EXPECT_NEAR(node["swing_headroom_db"].get<double>(),
                    20 * std::log10(2.475 / node["peak_voltage"].get<double>()), 1e-9);
    }
    EXPECT_EQ(json["supply"]["full_scale"], 0.5);
}

TEST(SupplyText, NamesTheRoomAndTheWarnings)
{
    const Finished run = runCalc(joined(joined({"check"}, kStage), {"--opamp", "TL072", "--supply", "5"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Tápfeszültség: 5 V, Vref 2.5 V\n"));
    EXPECT_THAT(run.out, HasSubstr("A kimenet tartománya: 1.5 V … 3.5 V\n"));
    EXPECT_THAT(run.out, HasSubstr("Tartalék a kivezérlésig: -3.010 dB\n"));
    EXPECT_THAT(run.out, HasSubstr("Figyelem: a 5 V táp kívül esik a műveleti erősítő tartományán (10 V … 30 V).\n"));
}

struct UsageCase {
    const char *name;
    std::vector<std::string> args;
    std::string problem;
};

const UsageCase kUsageCases[] = {
    {"UnknownNameWithCloseOnes", joined(joined({"check"}, kStage), {"--opamp", "TL07"}),
     "unknown op-amp \"TL07\" (close: TL072); 'zentavo-calc opamps' lists them"},
    {"UnknownNameNothingClose", joined(joined({"response"}, kStage), {"--opamp", "XR4558Q"}),
     "unknown op-amp \"XR4558Q\"; 'zentavo-calc opamps' lists them"},
    {"BadGbwBeforeTheName", joined(joined({"check"}, kStage), {"--opamp", "TL07", "--gbw", "fast"}),
     "--gbw \"fast\" is not a usable number"},
    {"SupplyNotANumber", joined(joined({"check"}, kStage), {"--supply", "five"}),
     "--supply \"five\" is not a supply (±15, +-15 or 5)"},
    {"SupplyZero", joined(joined({"check"}, kStage), {"--supply", "0"}),
     "--supply \"0\" is not a supply (±15, +-15 or 5)"},
    {"SupplyNegative", joined(joined({"check"}, kStage), {"--supply", "-5"}),
     "--supply \"-5\" is not a supply (±15, +-15 or 5)"},
    {"DualWithoutVolts", joined(joined({"check"}, kStage), {"--supply", "±"}),
     "--supply \"±\" is not a supply (±15, +-15 or 5)"},
    {"VrefWithoutSupply", joined(joined({"check"}, kStage), {"--vref", "2"}), "--vref needs --supply"},
    {"VrefOnADualSupply", joined(joined({"check"}, kStage), {"--supply", "±15", "--vref", "2"}),
     "--vref belongs to a single supply: a dual one's reference is its ground"},
    {"VrefAtTheRail", joined(joined({"check"}, kStage), {"--supply", "5", "--vref", "5"}),
     "--vref \"5\" does not lie between 0 and 5 V"},
    {"VrefNotANumber", joined(joined({"netlist"}, kStage), {"--supply", "5", "--vref", "half"}),
     "--vref \"half\" does not lie between 0 and 5 V"},
    {"SnrWithoutFit", joined(joined({"check"}, kStage), {"--snr", "80"}), "--snr belongs to --fit"},
    {"FitOnResponse", joined(joined({"response"}, kStage), {"--fit"}), "response has no option \"--fit\""},
    {"SupplyOnNoise", joined(joined({"noise"}, kStage), {"--supply", "5"}), "noise has no option \"--supply\""},
};

class SupplyUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(SupplyUsage, IsAUsageError)
{
    const UsageCase &c = GetParam();
    const Finished run = runCalc(c.args);
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zentavo-calc: " + c.problem + "\nTry 'zentavo-calc --help'.\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, SupplyUsage, testing::ValuesIn(kUsageCases),
                         [](const testing::TestParamInfo<UsageCase> &info) { return info.param.name; });

// ---- the fit, on parts built at the edge of a need ----------------------------------

std::string decimal(double value)
{
    std::array<char, 32> text;
    return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr};
}

const std::string kHeader = "name\tgbw_mhz\ta0\tslew_v_per_us\ten_nv\tin_pa\tsupply_min_v\tsupply_max_v\tswing_low_v\t"
                            "swing_high_v\tswing_load_ohm\tinput_low_v\tinput_high_v\tiq_ma\tsource\tnotes\n";

struct EdgePart {
    std::string name;
    double gbwMhz, a0, slewVPerUs;
    double supplyMax, swingHigh;
};

std::string row(const EdgePart &p)
{
    return p.name + "\t" + decimal(p.gbwMhz) + "\t" + decimal(p.a0) + "\t" + decimal(p.slewVPerUs) + "\t5\t0.1\t2\t"
           + decimal(p.supplyMax) + "\t0.01\t" + decimal(p.swingHigh) + "\t10000\t-0.1\t-0.1\t1\tbench\t\n";
}

// zentavo-calc beside a user catalogue of parts made for kStage.
class FitUserParts : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QFile::copy(ZENTAVO_CALC_PATH, m_folder.path("zentavo-calc")));
    }

    void writeParts(const std::vector<EdgePart> &parts) const
    {
        std::string text = kHeader;
        for (const EdgePart &p : parts)
            text += row(p);
        ASSERT_TRUE(zentavo::test::writeFile(m_folder.path("opamps.tsv"), QByteArray::fromStdString(text)));
    }

    Json fitOf(const std::vector<std::string> &options) const
    {
        const Finished run = zentavo::test::runProgram(m_folder.path("zentavo-calc").toStdString(),
                                                       joined(joined({"check"}, kStage), joined(options, {"--json"})));
        return parsed(run)["fit"];
    }

    zentavo::test::TempFolder m_folder;
};

const Json &partOf(const Json &fit, const std::string &name)
{
    static const Json kMissing;
    for (const Json &p : fit)
        if (p["name"] == name)
            return p;
    ADD_FAILURE() << name << " is not in the fit";
    return kMissing;
}

const Json &checkOf(const Json &part, const std::string &what)
{
    static const Json kMissing;
    for (const Json &c : part["checks"])
        if (c["what"] == what)
            return c;
    ADD_FAILURE() << what << " is not among the checks";
    return kMissing;
}

TEST_F(FitUserParts, GbwJustUnderFailsJustOverFits)
{
    using namespace zentavo::circuit;
    const Section stage = partsFromPageUnits(15, 15, 30, 10);
    const double a0 = 1e6;
    const double need = *gbwNeeded(stage, a0);
    writeParts({{"UNDER", 0.99 * need / 1e6, a0, 10, 30, 0.01}, {"OVER", 1.01 * need / 1e6, a0, 10, 30, 0.01}});
    const Json fit = fitOf({"--fit"});
    const Json &under = partOf(fit, "UNDER"), &over = partOf(fit, "OVER");
    EXPECT_EQ(under["fits"], false);
    EXPECT_EQ(checkOf(under, "gbw")["ok"], false);
    EXPECT_EQ(checkOf(under, "gbw")["need"], need);
    EXPECT_EQ(checkOf(under, "a0")["ok"], true);
    EXPECT_EQ(over["fits"], true);
    EXPECT_EQ(checkOf(over, "gbw")["ok"], true);
    // The fitting parts come first.
    EXPECT_EQ(fit[0]["fits"], true);
    EXPECT_EQ(fit.back()["fits"], false);
}

TEST_F(FitUserParts, SupplyAndSwingAtTheirEdges)
{
    // On 5 V the output's room is 2.5 - swing_high; the peak is sqrt 2 V.
    const double peak = std::numbers::sqrt2;
    writeParts({{"LOWMAX", 100, 1e7, 10, 4.95, 0.01},
                {"HIGHMAX", 100, 1e7, 10, 5.05, 0.01},
                {"TIGHT", 100, 1e7, 10, 30, 2.5 - 0.99 * peak},
                {"LOOSE", 100, 1e7, 10, 30, 2.5 - 1.01 * peak}});
    const Json fit = fitOf({"--fit", "--supply", "5"});
    EXPECT_EQ(checkOf(partOf(fit, "LOWMAX"), "supply")["ok"], false);
    EXPECT_EQ(checkOf(partOf(fit, "LOWMAX"), "supply")["have"], Json::array({2.0, 4.95}));
    EXPECT_EQ(checkOf(partOf(fit, "HIGHMAX"), "supply")["ok"], true);
    EXPECT_EQ(checkOf(partOf(fit, "TIGHT"), "swing")["ok"], false);
    EXPECT_EQ(checkOf(partOf(fit, "LOOSE"), "swing")["ok"], true);
    EXPECT_NEAR(checkOf(partOf(fit, "LOOSE"), "swing")["need"].get<double>(), peak, 1e-9);
    for (const char *name : {"HIGHMAX", "LOOSE"})
        EXPECT_EQ(partOf(fit, name)["fits"], true) << name;
    EXPECT_EQ(checkOf(partOf(fit, "HIGHMAX"), "input_range")["ok"], true);
}

TEST_F(FitUserParts, TextNamesTheCriteria)
{
    writeParts({});
    const Finished run = zentavo::test::runProgram(m_folder.path("zentavo-calc").toStdString(),
                                                   joined(joined({"check"}, kStage), {"--fit", "--snr", "90"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Műveleti erősítők a katalógusból\n"));
    EXPECT_THAT(run.out, HasSubstr("legalább a kért 90.000 dB."));
    EXPECT_THAT(run.out, HasSubstr("Táp nélkül (--supply)"));
}

}  // namespace supply_command_test
