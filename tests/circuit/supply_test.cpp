// The supply against a part's limits (closed forms of the rails, swing and
// ranges), each node's room at full scale, and the catalogue's parts as the
// engine's op-amp, found by name.
#include "circuit/headroom.h"
#include "circuit/opamp_catalogue.h"
#include "circuit/supply.h"
#include "tests/circuit/case_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace supply_test {

using namespace zentavo::circuit;

OpAmp limited(double swing, std::optional<double> inputLow, std::optional<double> inputHigh,
              std::optional<double> supplyMin, std::optional<double> supplyMax)
{
    OpAmp o;
    o.swingLow = o.swingHigh = swing;
    o.inputLow = inputLow;
    o.inputHigh = inputHigh;
    o.supplyMin = supplyMin;
    o.supplyMax = supplyMax;
    return o;
}

struct LimitsCase {
    const char *name;
    OpAmp opamp;
    Supply supply;
    double outputLow, outputHigh, outputPeak;
    bool swingKnown;
    std::optional<bool> inputOk, supplyOk;
};

const OpAmp kTl072 = limited(1.5, 3, 0, 10, 30);
const OpAmp kRailToRail = limited(0.025, -0.3, -0.3, 1.8, 6);

OpAmp oneSided()
{
    OpAmp o;
    o.swingLow = 0.005;  // the high side not stated
    o.inputLow = -0.3;
    o.supplyMin = 2.5;
    return o;
}

const LimitsCase kLimitsCases[] = {
    {"Tl072Dual15", kTl072, dualSupply(15), -13.5, 13.5, 13.5, true, true, true},
    {"Tl072SingleFive", kTl072, singleSupply(5), 1.5, 3.5, 1, true, false, false},
    {"Tl072DualBeyondItsRange", kTl072, dualSupply(18), -16.5, 16.5, 16.5, true, true, false},
    {"RailToRailFive", kRailToRail, singleSupply(5), 0.025, 4.975, 2.475, true, true, true},
    {"RailToRailOffCentreVref", kRailToRail, singleSupply(5, 1), 0.025, 4.975, 0.975, true, true, true},
    {"RailToRailAtItsLeastSupply", kRailToRail, singleSupply(1.8), 0.025, 1.775, 0.875, true, true, true},
    {"RailToRailBelowItsLeastSupply", kRailToRail, singleSupply(1.7), 0.025, 1.675, 0.825, true, true, false},
    {"VrefBeyondTheOutput", kTl072, singleSupply(5, 1), 1.5, 3.5, -0.5, true, false, false},
    {"NothingStated", OpAmp{}, singleSupply(5), 0, 5, 2.5, false, std::nullopt, std::nullopt},
    {"OneSideStated", oneSided(), singleSupply(5), 0.005, 5, 2.495, false, std::nullopt, std::nullopt},
    {"OneSideStatedAndBroken", oneSided(), singleSupply(2), 0.005, 2, 0.995, false, std::nullopt, false},
};

class SupplyLimitsTest : public testing::TestWithParam<LimitsCase> {};

TEST_P(SupplyLimitsTest, FromTheRailsAndTheFigures)
{
    const LimitsCase &c = GetParam();
    const SupplyLimits limits = supplyLimits(c.opamp, c.supply);
    EXPECT_DOUBLE_EQ(limits.outputLow, c.outputLow);
    EXPECT_DOUBLE_EQ(limits.outputHigh, c.outputHigh);
    EXPECT_NEAR(limits.outputPeak, c.outputPeak, 1e-12);
    EXPECT_EQ(limits.swingKnown, c.swingKnown);
    EXPECT_EQ(limits.inputOk, c.inputOk);
    EXPECT_EQ(limits.supplyOk, c.supplyOk);
}

INSTANTIATE_TEST_SUITE_P(Cases, SupplyLimitsTest, testing::ValuesIn(kLimitsCases), zentavo::test::caseName);

TEST(SupplyForms, DualAndSingle)
{
    const Supply dual = dualSupply(15);
    EXPECT_EQ(dual.vPlus, 15);
    EXPECT_EQ(dual.vMinus, -15);
    EXPECT_EQ(dual.vref, 0);
    EXPECT_EQ(dual.total(), 30);
    EXPECT_EQ(singleSupply(5).vref, 2.5);
    EXPECT_EQ(singleSupply(5, 2).vref, 2);
    EXPECT_EQ(singleSupply(5).vMinus, 0);
}

struct SwingCase {
    const char *name;
    double fullScale;            // V rms at the output
    std::optional<double> room;  // dB expected, 20 log10(2.475 / (sqrt 2 * fullScale)); empty: no room
    Supply supply;
};

const double kRoom = 2.475;  // the rail-to-rail part's room around 2.5 V on 5 V

const SwingCase kSwingCases[] = {
    {"LineLevel", 1, 20 * std::log10(kRoom / std::numbers::sqrt2), singleSupply(5)},
    {"AtTheLimit", kRoom / std::numbers::sqrt2, 0, singleSupply(5)},
    {"TwiceBeyond", 2 * kRoom / std::numbers::sqrt2, -20 * std::log10(2.0), singleSupply(5)},
    {"NoRoom", 1, std::nullopt, singleSupply(5, 0.01)},
};

class SwingHeadroom : public testing::TestWithParam<SwingCase> {};

// One stage's output is the output: its peak is sqrt 2 times full scale,
// whatever the filter.
TEST_P(SwingHeadroom, OfTheOutputAgainstTheRoom)
{
    const SwingCase &c = GetParam();
    const Section stage = *idealDesign(900, 1100, 2, 10e-9, 5);
    const StageHeadroom node = stageHeadroom(std::span(&stage, 1), kRailToRail, c.fullScale).front();
    EXPECT_NEAR(node.peakVoltage, std::numbers::sqrt2 * c.fullScale, 1e-9 * c.fullScale);
    const std::optional<double> db = swingHeadroomDb(node, supplyLimits(kRailToRail, c.supply));
    ASSERT_EQ(db.has_value(), c.room.has_value());
    if (c.room) {
        EXPECT_NEAR(*db, *c.room, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SwingHeadroom, testing::ValuesIn(kSwingCases), zentavo::test::caseName);

// An inner node's peak is its gain over the output's times the output's peak.
TEST(SwingHeadroomCascade, InnerNodesScaleWithTheirGain)
{
    const std::vector<Section> stages{*idealDesign(800, 1000, 4, 10e-9, 4), *idealDesign(1000, 1250, 0.25, 10e-9, 4)};
    const std::vector<StageHeadroom> nodes = stageHeadroom(stages, kRailToRail, 1);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_NEAR(nodes[0].peakVoltage, std::numbers::sqrt2 * nodes[0].peak.gain / nodes[1].peak.gain, 1e-9);
    const std::vector<std::optional<double>> db = swingHeadroomDb(nodes, supplyLimits(kRailToRail, singleSupply(5)));
    // Against the same room, the two nodes differ by the inner node's headroom to the output's peak.
    EXPECT_NEAR(*db[0] - *db[1], nodes[0].peak.headroomDb, 1e-9);
}

struct ModelCase {
    const char *name;
    const char *part;
    std::vector<std::string_view> defaulted;
    double gbw, a0, en, in;
};

const ModelCase kModelCases[] = {
    {"EveryFigureStated", "TL072", {}, 3e6, 2e5, 18e-9, 1e-14},
    {"CurrentNoiseDefaulted", "LM358", {"in"}, 0.7e6, 1e5, 40e-9, kDefaultCurrentNoise},
    {"SpeedAndNoiseDefaulted",
     "OP07D",
     {"gbw", "a0", "en", "in"},
     kDefaultGbw,
     kDefaultOpenLoopGain,
     kDefaultVoltageNoise,
     kDefaultCurrentNoise},
};

class CatalogueModelTest : public testing::TestWithParam<ModelCase> {};

TEST_P(CatalogueModelTest, TakesTheRowAndNamesTheDefaults)
{
    const ModelCase &c = GetParam();
    const std::vector<ListedOpAmp> parts = mergeCatalogues(builtInCatalogue(), {});
    const ListedOpAmp *found = findOpAmp(parts, c.part);
    ASSERT_NE(found, nullptr);
    const CatalogueModel model = opAmpOf(found->part);
    EXPECT_EQ(model.defaulted, c.defaulted);
    EXPECT_DOUBLE_EQ(model.opamp.gbw, c.gbw);
    EXPECT_DOUBLE_EQ(model.opamp.a0, c.a0);
    EXPECT_DOUBLE_EQ(model.opamp.en, c.en);
    EXPECT_DOUBLE_EQ(model.opamp.in, c.in);
    EXPECT_EQ(model.opamp.slew, found->part.slew);
    EXPECT_EQ(model.opamp.swingHigh, found->part.swingHigh);
    EXPECT_EQ(model.opamp.inputLow, found->part.inputLow);
    EXPECT_EQ(model.opamp.supplyMax, found->part.supplyMax);
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueModelTest, testing::ValuesIn(kModelCases), zentavo::test::caseName);

struct NameCase {
    const char *name;
    const char *typed;
    std::vector<std::string> close;
};

const NameCase kNameCases[] = {
    {"OneLetterShort", "TL07", {"TL072"}},
    {"CaseIgnored", "tl073", {"TL072"}},
    {"TwoLettersSwapped", "NE5523", {"NE5532"}},
    {"APrefixOfSeveral", "LM35", {"LM358", "LM358B", "LM324", "LMV358"}},
    {"AFamily", "opa", {"OPA2134", "OPA1612", "OPA1656", "OPA2340"}},
    {"NothingLikeIt", "XR4558Q", {}},
};

class CloseNames : public testing::TestWithParam<NameCase> {};

TEST_P(CloseNames, InCatalogueOrder)
{
    const NameCase &c = GetParam();
    const std::vector<ListedOpAmp> parts = mergeCatalogues(builtInCatalogue(), {});
    EXPECT_EQ(findOpAmp(parts, c.typed), nullptr);
    EXPECT_EQ(closeNames(parts, c.typed), c.close);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseNames, testing::ValuesIn(kNameCases), zentavo::test::caseName);

TEST(FindOpAmp, IgnoresCase)
{
    const std::vector<ListedOpAmp> parts = mergeCatalogues(builtInCatalogue(), {});
    ASSERT_NE(findOpAmp(parts, "ne5532"), nullptr);
    EXPECT_EQ(findOpAmp(parts, "ne5532")->part.name, "NE5532");
}

}  // namespace supply_test
