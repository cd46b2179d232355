// The one analysis against the engine's parts it gathers: a typed stage, the
// page's design, a cascade in either order (which moves only the order),
// what is computed only when asked, a joint choice made elsewhere, and the
// supply's room and the catalogue's fit.
#include "circuit/analysis.h"
#include "tests/circuit/case_table.h"

#include "circuit/opamp.h"
#include "circuit/opamp_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace analysis_test {

using namespace zentavo::circuit;

TEST(AnalysisTest, TypedPartsGatherEveryFigureOfTheStage)
{
    const Section parts{8.2e3, 82, 33e3, 100e-9, 110e-9};
    AnalysisRequest request;
    request.tolerance = {2, 10};
    request.opamp = {1e6, 1e5};
    const Analysis a = analyseBuilt(std::span(&parts, 1), request);
    ASSERT_EQ(a.stages.size(), 1u);
    const StageResult &stage = a.stages.front();
    EXPECT_FALSE(stage.choice);
    EXPECT_FALSE(a.cascade);
    EXPECT_EQ(stage.realised.f0, idealFigures(parts).f0);
    EXPECT_EQ(stage.withOpAmp.q, realisedFigures(parts, request.opamp).q);
    EXPECT_EQ(a.worstCase.g.high, worstCase(parts, request.tolerance).g.high);
    EXPECT_EQ(a.spread.f0.low, spread(parts, request.tolerance).f0.low);
    EXPECT_EQ(a.gbwNeeded, gbwNeeded(parts, request.opamp.a0));
    EXPECT_EQ(a.time->fm, timeFigures(std::span(&parts, 1), request.opamp).fm);
    EXPECT_EQ(a.stageSensitivity[2].q, stageSensitivities(parts)[2].q);
    EXPECT_EQ(a.noise->band.rms, noiseFigures(std::span(&parts, 1), request.opamp, request.noise).band.rms);
}

// fm 1 kHz, Q 10, gain -2, C 100 nF: band edges 950 and 1050 Hz.
TEST(AnalysisTest, ThePagesDesignIsItsStandardPartsForThePagesQ)
{
    AnalysisRequest request;
    request.tolerance = {5, 5};
    const AnalysisOutcome outcome = analyseDesign(pageDesign(950, 1050, -2, 100e-9, 10), request);
    ASSERT_TRUE(outcome.analysis);
    const StageResult &stage = outcome.analysis->stages.front();
    const StandardChoice expected =
        chooseStandardParts(Series::E24, *idealDesign(950, 1050, -2, 100e-9, 10), designTargets(950, 1050, -2, 10));
    ASSERT_TRUE(stage.choice);
    EXPECT_EQ(stage.parts["R1"], expected.chosen["R1"]);
    EXPECT_EQ(stage.parts["R2"], expected.chosen["R2"]);
    EXPECT_EQ(stage.parts["R3"], expected.chosen["R3"]);
    EXPECT_EQ(stage.realised.f0, expected.realised.f0);
    EXPECT_NEAR(stage.choice->ideal["R3"], 31830.989, 1e-3);
    EXPECT_TRUE(outcome.analysis->gbwNeeded);
    EXPECT_FALSE(pageDesign(950, 1050, 200, 100e-9, 10).design.exists()) << "|G| beyond 2 Q^2";
}

struct AnalysisOrderCase {
    const char *name;
    CascadeRequest request;
    Series series;
};

const AnalysisOrderCase kOrderCases[] = {
    {"chebyshev_1db_five_stages", {{Family::Chebyshev, 5, 1}, 900, 1100, 1, 10e-9}, Series::E24},
    {"chebyshev_3db_five_stages", {{Family::Chebyshev, 5, 3}, 900, 1100, 1, 10e-9}, Series::E24},
    {"butterworth_four_stages", {{Family::Butterworth, 4, 1}, 800, 1250, 1, 10e-9}, Series::E96},
};

class AnalysisOrderTest : public testing::TestWithParam<AnalysisOrderCase> {};

// The order permutes the chosen parts: the whole's parts, figures, spread and
// GBW are the ascending order's; the order is the best for the parts chosen.
TEST_P(AnalysisOrderTest, TheOrderForHeadroomMovesOnlyTheOrder)
{
    const AnalysisOrderCase &c = GetParam();
    const DesignInput input{designCascade(c.request), std::nullopt};
    AnalysisRequest request;
    request.series = c.series;
    request.tolerance = {5, 5};
    const Analysis ascending = *analyseDesign(input, request).analysis;
    request.ordering = StageOrdering::Headroom;
    const Analysis best = *analyseDesign(input, request).analysis;

    const std::vector<Section> chosen = ascending.ascendingParts();
    EXPECT_EQ(best.order, bestOrder(chosen, request.opamp, request.noise).order);
    EXPECT_NE(best.order, ascending.order) << "a case where the order matters";
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        EXPECT_EQ(best.ascendingParts()[i]["R1"], chosen[i]["R1"]) << i;
        EXPECT_EQ(best.ascendingParts()[i]["R3"], chosen[i]["R3"]) << i;
        EXPECT_EQ(best.stages[i].index, best.order[i]);
    }
    for (const auto figures : {&Analysis::realised, &Analysis::withOpAmp}) {
        EXPECT_EQ((best.*figures).fl, (ascending.*figures).fl);
        EXPECT_EQ((best.*figures).b, (ascending.*figures).b);
        EXPECT_EQ((best.*figures).rippleDb, (ascending.*figures).rippleDb);
    }
    EXPECT_EQ(best.cascadeSpread->g.low, ascending.cascadeSpread->g.low);
    EXPECT_EQ(best.gbwNeeded, ascending.gbwNeeded);
    // Only the nodes see the order: the worst inner peak comes down.
    const auto worst = [](const Analysis &a) {
        double least = 0;
        for (const StageResult &s : a.stages)
            least = std::min(least, s.headroom.peak.headroomDb);
        return least;
    };
    EXPECT_GE(worst(best), worst(ascending));
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalysisOrderTest, testing::ValuesIn(kOrderCases), zentavo::test::caseName);

TEST(AnalysisTest, CostlyFiguresOnlyWhenAsked)
{
    const DesignInput input{designCascade({{Family::Butterworth, 3, 1}, 900, 1100, 1, 10e-9}), std::nullopt};
    AnalysisRequest request;
    request.costly = {false, false, false, false, std::nullopt, false};
    const Analysis a = *analyseDesign(input, request).analysis;
    EXPECT_FALSE(a.time);
    EXPECT_FALSE(a.noise);
    EXPECT_FALSE(a.noiseCurves);
    EXPECT_TRUE(a.bandSensitivity.empty());
    EXPECT_FALSE(a.exhaustive) << "each stage's own best, not the joint choice";
    EXPECT_FALSE(a.cascadeSpread);
    EXPECT_FALSE(a.gbwNeeded);
    for (const StageResult &s : a.stages) {
        const Stage &stage = input.design.stages[s.index];
        const StandardChoice own = chooseStandardParts(request.series, input.design.parts[s.index],
                                                       {stage.f0, stage.f0 / stage.q, stage.gain, stage.q});
        EXPECT_EQ(s.parts["R2"], own.chosen["R2"]);
        EXPECT_TRUE(s.gbwNeeded) << "each stage's own GBW unless told otherwise";
    }
    request.costly.stageGbw = false;
    const Analysis withoutStageGbw = *analyseDesign(input, request).analysis;
    for (const StageResult &s : withoutStageGbw.stages)
        EXPECT_FALSE(s.gbwNeeded);
    request.costly.stageGbw = true;
    request.costly.noiseCurves = SweepRange{500, 2000, 11};
    request.costly.timeCurves = true;
    const Analysis curves = *analyseDesign(input, request).analysis;
    ASSERT_TRUE(curves.noiseCurves);
    EXPECT_EQ(curves.noiseCurves->frequency.size(), 11u);
    ASSERT_TRUE(curves.timeCurves);
    ASSERT_FALSE(curves.timeCurves->time.empty());
    EXPECT_EQ(curves.timeCurves->time.back(), defaultTimeSpan(*curves.time));
}

// The worker's choice, handed back, is the same analysis as one made in place;
// with another a0 only what needs the op-amp moves.
TEST(AnalysisTest, AJointChoiceMadeElsewhereIsTheSameAnalysis)
{
    const DesignInput input{designCascade({{Family::Chebyshev, 4, 0.5}, 9000, 11000, 1, 10e-9}), std::nullopt};
    AnalysisRequest request;
    AnalysisProblem problem;
    const std::optional<JointChoice> joint = chooseJointly(input, request, nullptr, problem);
    ASSERT_TRUE(joint);
    const Analysis inPlace = *analyseDesign(input, request).analysis;
    const Analysis handed = *analyseDesign(input, request, nullptr, &*joint).analysis;
    EXPECT_EQ(handed.realised.fh, inPlace.realised.fh);
    EXPECT_EQ(handed.cascadeSpread->fl.high, inPlace.cascadeSpread->fl.high);
    EXPECT_EQ(handed.gbwNeeded, inPlace.gbwNeeded);
    EXPECT_EQ(handed.evaluated, inPlace.evaluated);
    request.opamp.a0 = 1e3;
    const Analysis lowGain = *analyseDesign(input, request, nullptr, &*joint).analysis;
    const std::vector<Section> parts = lowGain.ascendingParts();
    EXPECT_EQ(lowGain.gbwNeeded, cascadeGbwNeeded(parts, 1e3, input.design.request.prototype));
    EXPECT_EQ(lowGain.realised.fh, inPlace.realised.fh);
}

struct CompensationCase {
    const char *name;
    DesignInput (*input)();
    int stage;
};

const CompensationCase kCompensationCases[] = {
    {"page_stage", [] { return pageDesign(9500, 10500, -1, 10e-9, 10); }, 0},
    {"cascade",
     [] {
         return DesignInput{designCascade({{Family::Chebyshev, 3, 1}, 9000, 11000, 1, 10e-9}), std::nullopt};
     },
     0},
};

class AnalysisCompensationTest : public testing::TestWithParam<CompensationCase> {};

// An op-amp far too slow: no parts reach the target, and the analysis says
// which stage and what GBW would.
TEST_P(AnalysisCompensationTest, NoPartsForASlowOpAmpSaysWhatWouldDo)
{
    AnalysisRequest request;
    request.compensate = true;
    request.opamp = {20e3, 2e5};
    const DesignInput input = GetParam().input();
    const AnalysisOutcome outcome = analyseDesign(input, request);
    EXPECT_FALSE(outcome.analysis);
    EXPECT_EQ(outcome.problem.kind, AnalysisProblem::Kind::NoCompensation);
    EXPECT_EQ(outcome.problem.stage, GetParam().stage);
    ASSERT_TRUE(outcome.problem.gbwNeeded);
    request.opamp.gbw = *outcome.problem.gbwNeeded * 1.05;
    const AnalysisOutcome enough = analyseDesign(input, request);
    ASSERT_TRUE(enough.analysis);
    EXPECT_TRUE(enough.analysis->compensated());
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalysisCompensationTest, testing::ValuesIn(kCompensationCases),
                         zentavo::test::caseName);

struct SupplyFitCase {
    const char *name;
    bool cascade;  // else one typed stage
    std::optional<Supply> supply;
    std::optional<double> snrDb;
};

const SupplyFitCase kSupplyFitCases[] = {
    {"typed_stage_dual_15", false, dualSupply(15), std::nullopt},
    {"typed_stage_single_5_snr_90", false, singleSupply(5), 90},
    {"typed_stage_without_supply", false, std::nullopt, 90},
    {"cascade_single_5_vref_2", true, singleSupply(5, 2), std::nullopt},
    {"cascade_without_supply", true, std::nullopt, std::nullopt},
};

class AnalysisSupplyFitTest : public testing::TestWithParam<SupplyFitCase> {};

// The supply's limits and each output's room are the engine's for the parts
// in signal order at the request's full scale, and the fit is the catalogue
// judged with the whole's own GBW search.
TEST_P(AnalysisSupplyFitTest, SupplyAndFitAreTheEnginesForThePartsInSignalOrder)
{
    const SupplyFitCase &c = GetParam();
    const std::vector<ListedOpAmp> catalogue = mergeCatalogues(builtInCatalogue(), {});
    AnalysisRequest request;
    request.opamp = opAmpOf(findOpAmp(catalogue, "MCP6002")->part).opamp;
    request.noise.fullScale = 0.5;
    request.supply = c.supply;
    request.fit = FitRequest{catalogue, c.snrDb};
    const Prototype prototype{Family::Butterworth, 2, 1};
    const Section typed{15e3, 15e3, 30e3, 10e-9, 10e-9};
    const Analysis a =
        c.cascade ? *analyseDesign({designCascade({prototype, 300, 3400, 0.25, 10e-9}), std::nullopt}, request).analysis
                  : analyseBuilt(std::span(&typed, 1), request);
    const std::vector<Section> signal = a.parts();

    ASSERT_EQ(a.supply.has_value(), c.supply.has_value());
    const std::vector<StageHeadroom> nodes = stageHeadroom(signal, request.opamp, request.noise.fullScale);
    for (std::size_t i = 0; i < a.stages.size(); ++i) {
        if (!c.supply) {
            EXPECT_FALSE(a.stages[i].swingHeadroomDb);
            continue;
        }
        const SupplyLimits limits = supplyLimits(request.opamp, *c.supply);
        EXPECT_EQ(a.supply->outputPeak, limits.outputPeak);
        EXPECT_EQ(a.stages[i].headroom.peakVoltage, nodes[i].peakVoltage) << "stage " << i;
        EXPECT_EQ(a.stages[i].swingHeadroomDb, swingHeadroomDb(nodes[i], limits)) << "stage " << i;
    }

    const auto gbw = [&](double a0) {
        return c.cascade ? cascadeGbwNeeded(signal, a0, prototype) : gbwNeeded(signal.front(), a0);
    };
    const std::vector<PartFit> expected = fitParts(catalogue, {signal, gbw, request.noise, c.supply, c.snrDb});
    ASSERT_EQ(a.fit.size(), catalogue.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(a.fit[i].name, expected[i].name);
        EXPECT_EQ(a.fit[i].fits, expected[i].fits) << a.fit[i].name;
        EXPECT_EQ(a.fit[i].snrDb, expected[i].snrDb) << a.fit[i].name;
        ASSERT_EQ(a.fit[i].checks.size(), expected[i].checks.size()) << a.fit[i].name;
        for (std::size_t k = 0; k < expected[i].checks.size(); ++k) {
            EXPECT_EQ(a.fit[i].checks[k].ok, expected[i].checks[k].ok) << a.fit[i].name << " check " << k;
            EXPECT_EQ(a.fit[i].checks[k].need, expected[i].checks[k].need) << a.fit[i].name << " check " << k;
        }
    }
    // Without a supply nothing is judged against rails; without an SNR, no noise.
    const std::size_t checks = 3 + (c.supply ? 3 : 0) + (c.snrDb ? 1 : 0);
    EXPECT_EQ(a.fit.front().checks.size(), checks);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalysisSupplyFitTest, testing::ValuesIn(kSupplyFitCases), zentavo::test::caseName);

}  // namespace analysis_test
