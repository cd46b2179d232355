// zentavo-calc opamps run as a program: the JSON's keys and SI values against
// the catalogue read directly, and the user's file beside a copy of the
// program, merged, refused or unreadable.
#include "circuit/opamp_catalogue.h"
#include "tests/cli/run_calc.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace opamps_command_test {

using testing::HasSubstr;
using testing::Not;
using zentavo::test::Finished;
using zentavo::test::keysOf;
using zentavo::test::runCalc;
using zentavo::test::TempFolder;
using Json = nlohmann::ordered_json;

const std::vector<std::string> kTopKeys{"name",   "gbw",   "a0",          "slew", "en",     "in",
                                        "supply", "swing", "input_range", "iq",   "sources"};

Json listing(const Finished &run)
{
    EXPECT_EQ(run.status, 0) << run.err;
    return Json::parse(run.out);
}

TEST(OpampsJson, EveryPartHasExactlyTheKeys)
{
    const Json parts = listing(runCalc({"opamps", "--json"}));
    ASSERT_TRUE(parts.is_array());
    ASSERT_EQ(parts.size(), zentavo::circuit::builtInCatalogue().size());
    for (const Json &part : parts) {
        EXPECT_EQ(keysOf(part), kTopKeys) << part["name"];
        EXPECT_EQ(keysOf(part["supply"]), std::vector<std::string>({"min", "max"}));
        EXPECT_EQ(keysOf(part["swing"]), std::vector<std::string>({"low", "high", "load"}));
        EXPECT_EQ(keysOf(part["input_range"]), std::vector<std::string>({"low", "high"}));
        // A source for each figure given, none for a figure unknown.
        std::vector<std::string> known;
        for (const std::string key : {"gbw", "a0", "slew", "en", "in", "iq"})
            if (!part[key].is_null())
                known.push_back(key);
        for (const std::string key : {"supply", "swing", "input_range"})
            if (std::ranges::any_of(part[key], [](const Json &v) { return !v.is_null(); }))
                known.push_back(key);
        std::vector<std::string> sourced = keysOf(part["sources"]);
        std::ranges::sort(known);
        std::ranges::sort(sourced);
        EXPECT_EQ(sourced, known) << part["name"];
    }
}

struct ValueCase {
    const char *name;
    const char *part;
    const char *pointer;  // a JSON pointer into the part
    Json value;
};

const ValueCase kValueCases[] = {
    {"Tl072Gbw", "TL072", "/gbw", 3e6},
    {"Tl072Slew", "TL072", "/slew", 13e6},
    {"Tl072En", "TL072", "/en", 18e-9},
    {"Tl072In", "TL072", "/in", 1e-14},
    {"Tl072SupplyMax", "TL072", "/supply/max", 30.0},
    {"Tl072SwingLoad", "TL072", "/swing/load", 1e4},
    {"Tl072InputLow", "TL072", "/input_range/low", 3.0},
    {"Tl072Iq", "TL072", "/iq", 1.4e-3},
    {"Ne5532In", "NE5532", "/in", 0.7e-12},
    {"Mcp6002BeyondTheRails", "MCP6002", "/input_range/high", -0.3},
    {"Lm358CurrentNoiseUnknown", "LM358", "/in", nullptr},
    {"Ad8066GbwUnknown", "AD8066", "/gbw", nullptr},
    {"Tl072GbwSource", "TL072", "/sources/gbw", "TI SLOS080N (2017); unity-gain bandwidth"},
};

class OpampsJsonValue : public testing::TestWithParam<ValueCase> {};

TEST_P(OpampsJsonValue, IsInSiUnits)
{
    static const Json parts = listing(runCalc({"opamps", "--json"}));
    const ValueCase &c = GetParam();
    const auto part = std::ranges::find_if(parts, [&](const Json &p) { return p["name"] == c.part; });
    ASSERT_NE(part, parts.end());
    EXPECT_EQ((*part)[Json::json_pointer(c.pointer)], c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpampsJsonValue, testing::ValuesIn(kValueCases),
                         [](const testing::TestParamInfo<ValueCase> &info) { return info.param.name; });

TEST(OpampsText, OneLinePerPartUnderTheHeader)
{
    const Finished run = runCalc({"opamps"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, testing::StartsWith("Név "));
    EXPECT_THAT(run.out, HasSubstr("\nTL072    3 MHz    200000   13 V/µs   18 nV/√Hz   10 fA/√Hz    10 … 30 V  "));
    for (const auto &part : zentavo::circuit::builtInCatalogue())
        EXPECT_THAT(run.out, HasSubstr("\n" + part.name + " ")) << part.name;
    EXPECT_THAT(run.out, Not(HasSubstr("*")));
}

TEST(OpampsUsage, TakesNoFields)
{
    const Finished run = runCalc({"opamps", "TL072"});
    EXPECT_EQ(run.status, 64);
    EXPECT_THAT(run.err, HasSubstr("opamps takes no field texts, got 1"));
}

const std::string kHeader = "name\tgbw_mhz\ta0\tslew_v_per_us\ten_nv\tin_pa\tsupply_min_v\tsupply_max_v\tswing_low_v\t"
                            "swing_high_v\tswing_load_ohm\tinput_low_v\tinput_high_v\tiq_ma\tsource\tnotes\n";

// zentavo-calc copied into a folder of its own, with the user's catalogue
// beside it where the window program would keep zentavo.ini.
class UserCatalogue : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QFile::copy(ZENTAVO_CALC_PATH, program()));
    }

    QString program() const { return m_folder.path("zentavo-calc"); }
    QString catalogue() const { return m_folder.path("opamps.tsv"); }
    Finished run(const std::vector<std::string> &args) const
    {
        return zentavo::test::runProgram(program().toStdString(), args);
    }

    TempFolder m_folder;
};

TEST_F(UserCatalogue, ReplacesABuiltInPartAndAddsItsOwn)
{
    ASSERT_TRUE(zentavo::test::writeFile(
        catalogue(), QByteArray::fromStdString("# mine\n" + kHeader
                                               + "tl072\t4\t\t\t\t\t\t\t\t\t\t\t\t\tbench test\t\n"
                                                 "MYAMP\t2\t\t\t\t\t\t\t\t\t\t\t\t\tnotebook\t\n")));
    const Json parts = listing(run({"opamps", "--json"}));
    const auto &builtIn = zentavo::circuit::builtInCatalogue();
    ASSERT_EQ(parts.size(), builtIn.size() + 1);
    EXPECT_EQ(parts[0]["name"], "tl072");  // in the built-in's place
    EXPECT_EQ(parts[0]["gbw"], 4e6);
    EXPECT_TRUE(parts[0]["a0"].is_null());
    EXPECT_EQ(parts[0]["sources"], Json({{"gbw", "bench test"}}));
    EXPECT_EQ(parts.back()["name"], "MYAMP");
    EXPECT_EQ(parts[1]["name"], builtIn[1].name);

    const Finished text = run({"opamps"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("\ntl072 **  4 MHz"));
    EXPECT_THAT(text.out, HasSubstr("\nMYAMP *   2 MHz"));
    EXPECT_THAT(text.out, HasSubstr("\n* a felhasználó alkatrésze (" + catalogue().toStdString() + ")\n"));
    EXPECT_THAT(text.out,
                HasSubstr("\n** a felhasználó alkatrésze a beépített helyett (" + catalogue().toStdString() + ")\n"));
}

TEST_F(UserCatalogue, MalformedIsRefusedWithItsPathAndLine)
{
    ASSERT_TRUE(zentavo::test::writeFile(
        catalogue(), QByteArray::fromStdString(kHeader + "MYAMP\tfast\t\t\t\t\t\t\t\t\t\t\t\t\tnotebook\t\n")));
    for (const char *form : {"--json", ""}) {
        const Finished refused =
            run(form[0] ? std::vector<std::string>{"opamps", form} : std::vector<std::string>{"opamps"});
        EXPECT_EQ(refused.status, 78);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err,
                  "zentavo-calc: " + catalogue().toStdString() + ": line 2: gbw_mhz: \"fast\" is not a number\n");
    }
}

TEST_F(UserCatalogue, UnreadableIsAnInputError)
{
    ASSERT_TRUE(QDir().mkdir(catalogue()));
    const Finished refused = run({"opamps"});
    EXPECT_EQ(refused.status, 74);
    EXPECT_THAT(refused.err, HasSubstr("zentavo-calc: cannot read " + catalogue().toStdString() + ": "));
}

}  // namespace opamps_command_test
