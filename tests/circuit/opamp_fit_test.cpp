// The fit of catalogue parts to a design: a part that meets every need
// fits; moved just under one need it fails on that check alone, just over
// it passes; a figure not stated leaves its check open; the needs are the
// closed forms of one stage at full scale.
#include "circuit/headroom.h"
#include "circuit/opamp_fit.h"
#include "tests/circuit/case_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace opamp_fit_test {

using namespace zentavo::circuit;

const Section kStage = *idealDesign(900, 1100, 2, 10e-9, 10);
constexpr double kFullScale = 1;
const Supply kSupply = singleSupply(5);

FitRequirements requirements(std::optional<double> snrDb = {})
{
    NoiseInputs noise;
    noise.fullScale = kFullScale;
    return {std::span(&kStage, 1), [](double a0) { return gbwNeeded(kStage, a0); }, noise, kSupply, snrDb};
}

// A part with room on every need: a0 and GBW well above, rail-to-rail,
// inputs beyond both rails, 2 ... 36 V.
CatalogueOpAmp roomy()
{
    CatalogueOpAmp p;
    p.name = "ROOMY";
    p.a0 = 1e7;
    p.gbw = 100e6;
    p.slew = 50e6;
    p.en = 5e-9;
    p.in = 1e-13;
    p.supplyMin = 2;
    p.supplyMax = 36;
    p.swingLow = p.swingHigh = 0.01;
    p.swingLoad = 1e4;
    p.inputLow = p.inputHigh = -0.1;
    return p;
}

double slewNeed()
{
    return stageHeadroom(std::span(&kStage, 1), opAmpOf(roomy()).opamp, kFullScale).front().slewNeeded;
}

const FitVerdict &checkOf(const PartFit &fit, FitCheck what)
{
    return *std::ranges::find(fit.checks, what, &FitVerdict::what);
}

TEST(FitNeeds, AreTheStagesClosedForms)
{
    const PartFit fit = fitParts(std::vector<ListedOpAmp>{{roomy(), PartOrigin::User}}, requirements()).front();
    EXPECT_TRUE(fit.fits);
    EXPECT_DOUBLE_EQ(*checkOf(fit, FitCheck::A0).need, a0Needed(kStage));
    EXPECT_DOUBLE_EQ(*checkOf(fit, FitCheck::Gbw).need, *gbwNeeded(kStage, 1e7));
    // A sine at f0 (the steepest point for Q = 10, within 1 / Q^2) at the
    // output's full-scale amplitude.
    const double f0 = idealFigures(kStage).f0;
    EXPECT_NEAR(*checkOf(fit, FitCheck::Slew).need, 2 * std::numbers::pi * f0 * std::numbers::sqrt2 * kFullScale,
                0.01 * *checkOf(fit, FitCheck::Slew).need);
    EXPECT_NEAR(*checkOf(fit, FitCheck::Swing).need, std::numbers::sqrt2 * kFullScale, 1e-9);
    EXPECT_NEAR(*checkOf(fit, FitCheck::Swing).have, 2.49, 1e-12);
    EXPECT_EQ(*checkOf(fit, FitCheck::InputRange).need, 2.5);
    EXPECT_EQ(*checkOf(fit, FitCheck::Supply).need, 5);
}

struct EdgeCase {
    const char *name;
    FitCheck what;
    void (*set)(CatalogueOpAmp &, double factor);  // the figure at factor times its need
    // A check that follows it: short of A0, no GBW is enough.
    std::optional<FitCheck> follows = std::nullopt;
};

const EdgeCase kEdges[] = {
    {"Gbw", FitCheck::Gbw, [](CatalogueOpAmp &p, double k) { p.gbw = k * *gbwNeeded(kStage, *p.a0); }},
    {"A0", FitCheck::A0,
     [](CatalogueOpAmp &p, double k) {
         p.a0 = k * a0Needed(kStage);
         p.gbw = 1e12;  // so that only the A0 decides whether any GBW is enough
     },
     FitCheck::Gbw},
    {"Slew", FitCheck::Slew, [](CatalogueOpAmp &p, double k) { p.slew = k * slewNeed(); }},
    // The room around 2.5 V: 2.5 - swing against the peak, sqrt 2 V.
    {"Swing", FitCheck::Swing,
     [](CatalogueOpAmp &p, double k) { p.swingHigh = 2.5 - k * std::numbers::sqrt2 * kFullScale; }},
    // The input's top end, 5 V - inputHigh, against Vref.
    {"InputRange", FitCheck::InputRange, [](CatalogueOpAmp &p, double k) { p.inputHigh = 5 - k * 2.5; }},
    // The part's largest supply against 5 V.
    {"Supply", FitCheck::Supply, [](CatalogueOpAmp &p, double k) { p.supplyMax = k * 5; }},
};

struct EdgeRun {
    EdgeCase edge;
    double factor;
    bool fits;
};

class FitEdge : public testing::TestWithParam<EdgeRun> {};

TEST_P(FitEdge, FailsOnlyOnTheCheckJustMissed)
{
    const EdgeRun &run = GetParam();
    CatalogueOpAmp part = roomy();
    run.edge.set(part, run.factor);
    const PartFit fit = fitParts(std::vector<ListedOpAmp>{{part, PartOrigin::User}}, requirements()).front();
    EXPECT_EQ(fit.fits, run.fits);
    for (const FitVerdict &v : fit.checks)
        EXPECT_EQ(v.ok, v.what == run.edge.what || v.what == run.edge.follows ? run.fits : true) << fitCheckKey(v.what);
}

std::vector<EdgeRun> edgeRuns()
{
    std::vector<EdgeRun> runs;
    for (const EdgeCase &edge : kEdges) {
        runs.push_back({edge, 0.99, false});
        runs.push_back({edge, 1.01, true});
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Cases, FitEdge, testing::ValuesIn(edgeRuns()),
                         [](const testing::TestParamInfo<EdgeRun> &info) {
                             return std::string(info.param.edge.name) + (info.param.fits ? "JustOver" : "JustUnder");
                         });

struct SnrCase {
    const char *name;
    double below;  // dB the requirement lies below the part's own SNR
    bool fits;
};

const SnrCase kSnrCases[] = {{"JustUnderTheRequirement", -0.01, false}, {"JustOverIt", 0.01, true}};

class FitNoise : public testing::TestWithParam<SnrCase> {};

TEST_P(FitNoise, AgainstTheSnrAskedFor)
{
    const SnrCase &c = GetParam();
    const std::vector<ListedOpAmp> parts{{roomy(), PartOrigin::User}};
    const double snr = noiseFigures(std::span(&kStage, 1), opAmpOf(roomy()).opamp, requirements().noise).snrDb;
    const PartFit fit = fitParts(parts, requirements(snr - c.below)).front();
    EXPECT_DOUBLE_EQ(fit.snrDb, snr);
    EXPECT_EQ(fit.fits, c.fits);
    EXPECT_EQ(checkOf(fit, FitCheck::Noise).ok, c.fits);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitNoise, testing::ValuesIn(kSnrCases), zentavo::test::caseName);

TEST(FitUnknown, AFigureNotStatedLeavesItsCheckOpenAndTheNoiseCheckOut)
{
    CatalogueOpAmp part = roomy();
    part.slew.reset();
    part.swingHigh.reset();
    part.a0.reset();
    const PartFit fit = fitParts(std::vector<ListedOpAmp>{{part, PartOrigin::User}}, requirements()).front();
    EXPECT_FALSE(fit.fits);
    EXPECT_EQ(checkOf(fit, FitCheck::Slew).ok, std::nullopt);
    EXPECT_EQ(checkOf(fit, FitCheck::Swing).ok, std::nullopt);
    EXPECT_EQ(checkOf(fit, FitCheck::A0).ok, std::nullopt);
    EXPECT_EQ(checkOf(fit, FitCheck::Gbw).ok, std::nullopt);  // the GBW needed depends on the A0
    EXPECT_EQ(checkOf(fit, FitCheck::Supply).ok, true);
    EXPECT_EQ(fit.defaulted, std::vector<std::string_view>{"a0"});
    EXPECT_EQ(std::ranges::count(fit.checks, FitCheck::Noise, &FitVerdict::what), 0);
}

TEST(FitOrder, FittingFirstThenFewerFailuresThenTheQuieter)
{
    CatalogueOpAmp quiet = roomy(), noisy = roomy(), slow = roomy(), slowAndLow = roomy();
    quiet.name = "QUIET";
    noisy.name = "NOISY";
    noisy.en = 50e-9;
    slow.name = "SLOW";
    slow.gbw = 1e3;
    slowAndLow.name = "SLOWLOW";
    slowAndLow.gbw = 1e3;
    slowAndLow.supplyMax = 4;
    const std::vector<ListedOpAmp> parts{
        {slowAndLow, PartOrigin::User}, {slow, PartOrigin::User}, {noisy, PartOrigin::User}, {quiet, PartOrigin::User}};
    std::vector<std::string> order;
    for (const PartFit &fit : fitParts(parts, requirements()))
        order.push_back(fit.name);
    EXPECT_EQ(order, (std::vector<std::string>{"QUIET", "NOISY", "SLOW", "SLOWLOW"}));
}

TEST(FitWithoutSupply, HasNoSupplyChecks)
{
    FitRequirements r = requirements();
    r.supply.reset();
    const PartFit fit = fitParts(std::vector<ListedOpAmp>{{roomy(), PartOrigin::User}}, r).front();
    std::vector<std::string_view> keys;
    for (const FitVerdict &v : fit.checks)
        keys.push_back(fitCheckKey(v.what));
    EXPECT_EQ(keys, (std::vector<std::string_view>{"gbw", "a0", "slew"}));
}

}  // namespace opamp_fit_test
