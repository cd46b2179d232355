// zentavo-calc --compensate: ideal parts designed for the op-amp, standard
// parts chosen with it, and the reason and the GBW that would do when none
// reach the target; parts no shop sells in a cascade's JSON.
#include "circuit/cascade.h"
#include "circuit/compensation.h"
#include "circuit/opamp.h"
#include "tests/cli/run_calc.h"
#include "tests/support/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace compensate_command_test {

using zentavo::test::runCalc;

using namespace zentavo::circuit;
using testing::HasSubstr;
using Json = nlohmann::ordered_json;

Json jsonOf(const std::vector<std::string> &args)
{
    const zentavo::test::Finished run = runCalc(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.status == 0 ? Json::parse(run.out) : Json();
}

// The book's fourth-order example on a 3 MHz op-amp.
const std::vector<std::string> kBook{"cascade", "butterworth", "2", "9500", "10500", "-1", "10", "--gbw", "3e6"};

TEST(CompensateCommandTest, CascadeIdealPartsLandOnTheBandWithTheOpAmp)
{
    std::vector<std::string> args = kBook;
    args.insert(args.end(), {"--compensate", "--json"});
    const Json json = jsonOf(args);
    ASSERT_FALSE(json.is_null());
    EXPECT_EQ(json.at("compensated"), true);
    const OpAmp opamp{3e6, kDefaultOpenLoopGain};
    const CascadeDesign design = designCascade({{Family::Butterworth, 2}, 9500, 10500, -1, 10e-9});
    const CascadeDesign compensated = compensateCascade(design, opamp).design;
    std::vector<Section> ideal;
    for (std::size_t i = 0; i < 2; ++i) {
        const Json &stage = json.at("stage")[i];
        EXPECT_DOUBLE_EQ(stage.at("ideal").at("r1").get<double>(), compensated.parts[i]["R1"]) << i;
        EXPECT_DOUBLE_EQ(stage.at("ideal").at("r3").get<double>(), compensated.parts[i]["R3"]) << i;
        ideal.push_back(
            equalCapacitors(stage.at("ideal").at("r1"), stage.at("ideal").at("r2"), stage.at("ideal").at("r3"), 10e-9));
    }
    // The op-amp's figures of the ideal parts are the targets.
    const Json &withOpAmp = json.at("opamp").at("ideal");
    EXPECT_NEAR(withOpAmp.at("fl_3db").get<double>(), 9500, 1e-6 * 1000);
    EXPECT_NEAR(withOpAmp.at("fh_3db").get<double>(), 10500, 1e-6 * 1000);
    EXPECT_NEAR(withOpAmp.at("g").get<double>(), 1, 1e-6);
    // The whole's errors are its op-amp's figures against the target.
    const Json &whole = json.at("opamp"), &error = json.at("error_percent");
    EXPECT_NEAR(error.at("fl").get<double>(), 100 * (whole.at("fl").get<double>() - 9500) / 1000, 1e-9);
    EXPECT_NEAR(error.at("g").get<double>(), 100 * (whole.at("g").get<double>() - 1), 1e-9);
    // As the transfer function with the op-amp has them at the band's edges.
    const double peak = withOpAmp.at("g").get<double>();
    for (double edge : {9500.0, 10500.0})
        EXPECT_NEAR(std::abs(cascadeTransfer(ideal, opamp, edge)) / peak, std::sqrt(0.5), 1e-6) << edge;
}

TEST(CompensateCommandTest, WithoutTheOptionNothingChanges)
{
    std::vector<std::string> args = kBook;
    args.push_back("--json");
    const Json json = jsonOf(args);
    ASSERT_FALSE(json.is_null());
    EXPECT_FALSE(json.contains("compensated"));
    EXPECT_FALSE(json.at("opamp").contains("ideal"));
    const CascadeDesign design = designCascade({{Family::Butterworth, 2}, 9500, 10500, -1, 10e-9});
    EXPECT_DOUBLE_EQ(json.at("stage")[0].at("ideal").at("r2").get<double>(), design.parts[0]["R2"]);
}

TEST(CompensateCommandTest, PartsIdealPartsMeetTheTargetWithTheOpAmp)
{
    const Json json =
        jsonOf({"parts", "E96", "9500", "10500", "-1", "10", "10", "--gbw", "3e6", "--compensate", "--json"});
    ASSERT_FALSE(json.is_null());
    EXPECT_EQ(json.at("compensated"), true);
    const Json &ideal = json.at("opamp").at("ideal");
    EXPECT_NEAR(ideal.at("f0").get<double>(), 10000, 1e-6 * 10000);
    EXPECT_NEAR(ideal.at("q").get<double>(), 10, 1e-6 * 10);
    EXPECT_NEAR(ideal.at("g").get<double>(), 1, 1e-6);
    // The errors are the op-amp's figures of the chosen parts against the target.
    const Json &opamp = json.at("opamp"), &error = json.at("error_percent");
    EXPECT_NEAR(error.at("f0").get<double>(), 100 * (opamp.at("f0").get<double>() / 10000 - 1), 1e-9);
    EXPECT_NEAR(error.at("q").get<double>(), 100 * (opamp.at("q").get<double>() / 10 - 1), 1e-9);
}

struct RefusalCase {
    const char *name;
    std::vector<std::string> args;
    const char *reason;
};

const RefusalCase kRefusals[] = {
    {"CascadeOpAmpTooSlow",
     {"cascade", "butterworth", "2", "95e3", "105e3", "1", "1", "--gbw", "1e6", "--compensate"},
     "reach its target with this op-amp; a GBW of "},
    {"PartsOpAmpTooSlow",
     {"parts", "E24", "97.5e3", "102.5e3", "1", "1", "20", "--gbw", "1e6", "--compensate"},
     "no parts reach the target with this op-amp; a GBW of "},
    {"PartsOpenLoopGainTooLow",
     {"parts", "E24", "950", "1050", "-50", "10", "10", "--a0", "20", "--compensate"},
     "no GBW is enough with this open-loop gain"},
};

class CompensateRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(CompensateRefusalTest, ExitsOneWithTheReason)
{
    const RefusalCase &c = GetParam();
    const zentavo::test::Finished run = runCalc(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(c.reason));
}

INSTANTIATE_TEST_SUITE_P(Cases, CompensateRefusalTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase> &info) { return info.param.name; });

TEST(CascadeWarningsTest, NamesTheStageAndThePart)
{
    const Json json = jsonOf({"cascade", "bessel", "1", "100", "300", "1.49999999", "10", "--json"});
    ASSERT_FALSE(json.is_null());
    const Json &warnings = json.at("warnings");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].at("stage"), 1);
    EXPECT_EQ(warnings[0].at("part"), "r2");
    EXPECT_EQ(warnings[0].at("value").get<double>(), json.at("stage")[0].at("parts").at("r2").get<double>());
    EXPECT_EQ(warnings[0].at("reason"), "no resistor above 10 Mohm is sold");
}

}  // namespace compensate_command_test
