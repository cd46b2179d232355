// Each stage output's peak and slew rate, and the order chooser, against a
// finely sampled response of every order.
#include "circuit/cascade.h"
#include "circuit/headroom.h"
#include "circuit/section_kind.h"
#include "tests/circuit/case_table.h"
#include "tests/support/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace headroom_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;

const OpAmp kIdeal{INFINITY, INFINITY};

// |H| of each stage on a fine log grid, and from the input to each stage's
// output in a given order.
struct Sampled {
    std::vector<double> frequency;
    std::vector<std::vector<double>> gain;  // [stage or node][point]

    Sampled(std::span<const Section> stages, const OpAmp &opamp, double from, double to, int points)
        : gain(stages.size())
    {
        for (int i = 0; i <= points; ++i)
            frequency.push_back(from * std::pow(to / from, static_cast<double>(i) / points));
        for (std::size_t k = 0; k < stages.size(); ++k)
            for (double f : frequency)
                gain[k].push_back(std::abs(transfer(stages[k], opamp, f)));
    }

    Sampled nodes(std::span<const std::size_t> order) const
    {
        Sampled chained = *this;
        for (std::size_t k = 0; k < order.size(); ++k)
            for (std::size_t i = 0; i < frequency.size(); ++i)
                chained.gain[k][i] = gain[order[k]][i] * (k == 0 ? 1 : chained.gain[k - 1][i]);
        return chained;
    }
};

std::vector<Section> inOrder(std::span<const Section> stages, std::span<const std::size_t> order)
{
    std::vector<Section> ordered;
    for (std::size_t i : order)
        ordered.push_back(stages[i]);
    return ordered;
}

// The largest inner node's peak over the output's, dB, from the samples.
double sampledInnerPeakDb(const Sampled &s)
{
    const double output = std::ranges::max(s.gain.back());
    double worst = -INFINITY;
    for (std::size_t k = 0; k + 1 < s.gain.size(); ++k)
        worst = std::max(worst, 20 * std::log10(std::ranges::max(s.gain[k]) / output));
    return worst;
}

struct OrderCase {
    const char *name;
    CascadeRequest request;
    OpAmp opamp;
};

const OrderCase kOrders[] = {
    {"Chebyshev3dBFiveStages", {{Family::Chebyshev, 5, 3}, 900, 1100, 1, 10e-9}, kIdeal},
    {"Chebyshev1dBFourStagesFastOpAmp", {{Family::Chebyshev, 4, 1}, 9e3, 11e3, 1, 1e-9}, OpAmp{100e6, 1e6}},
    {"Chebyshev0p5dBThreeStages", {{Family::Chebyshev, 3, 0.5}, 900, 1100, 1, 10e-9}, OpAmp{}},
    {"ButterworthFiveStagesWide", {{Family::Butterworth, 5}, 500, 2000, 0.5, 10e-9}, OpAmp{}},
    {"ButterworthFourStagesSlowOpAmp", {{Family::Butterworth, 4}, 900, 1100, 1, 10e-9}, OpAmp{1e6, 1e5}},
    {"BesselFourStages", {{Family::Bessel, 4}, 800, 1250, 1, 10e-9}, OpAmp{}},
};

// The case designed, and its sections' indices in the given order, where
// the permutations start.
class OrderFixture : public testing::TestWithParam<OrderCase> {
protected:
    void SetUp() override
    {
        m_design = designCascade(GetParam().request);
        ASSERT_TRUE(m_design.exists());
    }

    std::vector<std::size_t> givenIndices() const
    {
        std::vector<std::size_t> order(m_design.parts.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        return order;
    }

    CascadeDesign m_design;
};

class OrderTest : public OrderFixture {};

TEST_P(OrderTest, BestOrderIsTheLeastInnerPeakOfEveryOrder)
{
    const OrderCase &c = GetParam();
    const std::vector<Section> &parts = m_design.parts;
    const double fm = std::sqrt(c.request.fl * c.request.fh);
    const Sampled stages(parts, c.opamp, fm / 4, fm * 4, 40000);
    const auto sampledOf = [&](std::span<const std::size_t> order) { return sampledInnerPeakDb(stages.nodes(order)); };

    std::vector<std::size_t> order = givenIndices();
    const double ascending = sampledOf(order);
    ASSERT_GT(ascending, 0) << "the ascending order clips inside";
    double least = INFINITY;
    do
        least = std::min(least, sampledOf(order));
    while (std::ranges::next_permutation(order).found);

    const NoiseInputs inputs;
    const StageOrder given = givenOrder(parts, c.opamp, inputs);
    EXPECT_NEAR(given.innerPeakDb, ascending, 0.01);
    const StageOrder best = bestOrder(parts, c.opamp, inputs);
    ASSERT_EQ(best.order.size(), parts.size());
    EXPECT_TRUE(std::ranges::is_permutation(best.order, given.order));
    EXPECT_NEAR(best.innerPeakDb, sampledOf(best.order), 0.01);
    EXPECT_LE(best.innerPeakDb, least + kOrderTieDb + 0.01);
    EXPECT_LT(best.innerPeakDb, ascending);
    // Reordering leaves the whole's response alone.
    const std::vector<Section> reordered = inOrder(parts, best.order);
    for (double f : {fm / 2, fm, fm * 1.05})
        EXPECT_NEAR(std::abs(cascadeTransfer(reordered, c.opamp, f)), std::abs(cascadeTransfer(parts, c.opamp, f)),
                    1e-9 * std::abs(cascadeTransfer(parts, c.opamp, f)));
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderTest, testing::ValuesIn(kOrders), zentavo::test::caseName);

// Whether each response's sections form one run in the order.
bool sidesTogether(std::span<const Section> stages, std::span<const std::size_t> order)
{
    int runs = 1;
    for (std::size_t i = 1; i < order.size(); ++i)
        runs += modelOf(stages[order[i]]).response != modelOf(stages[order[i - 1]]).response ? 1 : 0;
    return runs <= 2;
}

// hp-lp designs: the chooser keeps the high-pass side and the low-pass side
// as blocks, and of those orders takes the least sampled inner peak.
const OrderCase kSideOrders[] = {
    {"HpLpButterworth4", {{Family::Butterworth, 4}, 300, 3400, 4, 10e-9, Topology::HighPassLowPass}, OpAmp{}},
    {"HpLpChebyshev3FastOpAmp",
     {{Family::Chebyshev, 3, 1}, 1e3, 5e3, 2, 10e-9, Topology::HighPassLowPass},
     OpAmp{100e6, 1e6}},
    {"HpLpChebyshev4Narrow",
     {{Family::Chebyshev, 4, 0.5}, 1e3, 2.5e3, 1, 10e-9, Topology::HighPassLowPass},
     OpAmp{10e6, 1e6}},
    // Five poles a side: six sections, of whose 720 orders 72 keep the sides together.
    {"HpLpButterworth5SixSections",
     {{Family::Butterworth, 5}, 300, 3400, 4, 10e-9, Topology::HighPassLowPass},
     OpAmp{}},
    {"HpLpBessel5SixSections", {{Family::Bessel, 5}, 100, 20e3, 2, 10e-9, Topology::HighPassLowPass}, OpAmp{}},
    {"HpLpChebyshev5Narrow",
     {{Family::Chebyshev, 5, 3}, 1e3, 2.5e3, 1, 10e-9, Topology::HighPassLowPass},
     OpAmp{10e6, 1e6}},
};

class SideOrderTest : public OrderFixture {};

TEST_P(SideOrderTest, BestOrderIsTheLeastInnerPeakOfTheOrdersKeepingEachSideTogether)
{
    const OrderCase &c = GetParam();
    const std::vector<Section> &parts = m_design.parts;
    ASSERT_GE(parts.size(), 3u);
    // Wide enough for a high-pass side's rise up to the op-amps' roll-off.
    const Sampled stages(parts, c.opamp, c.request.fl / 100, 10 * c.opamp.gbw, 60000);
    const auto sampledOf = [&](std::span<const std::size_t> order) { return sampledInnerPeakDb(stages.nodes(order)); };

    std::vector<std::size_t> order = givenIndices();
    double least = INFINITY;
    int together = 0;
    do
        if (sidesTogether(parts, order)) {
            least = std::min(least, sampledOf(order));
            ++together;
        }
    while (std::ranges::next_permutation(order).found);
    ASSERT_LT(together, static_cast<int>(std::tgamma(parts.size() + 1)));

    const StageOrder best = bestOrder(parts, c.opamp, NoiseInputs{});
    ASSERT_EQ(best.order.size(), parts.size());
    EXPECT_TRUE(std::ranges::is_permutation(best.order, givenOrder(parts, c.opamp, NoiseInputs{}).order));
    EXPECT_TRUE(sidesTogether(parts, best.order)) << testing::PrintToString(best.order);
    EXPECT_NEAR(best.innerPeakDb, sampledOf(best.order), 0.01);
    EXPECT_LE(best.innerPeakDb, least + kOrderTieDb + 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, SideOrderTest, testing::ValuesIn(kSideOrders), zentavo::test::caseName);

// Here an order that splits a side would peak 0.13 dB lower inside, beyond
// the tie: the chooser still keeps the sides together.
TEST(Order, HpLpSidesStayTogetherWhereSplittingOnePeaksLower)
{
    const CascadeDesign design =
        designCascade({{Family::Chebyshev, 4, 0.5}, 1e3, 2e3, 1, 10e-9, Topology::HighPassLowPass});
    ASSERT_TRUE(design.exists());
    const OpAmp opamp{10e6, 1e6};
    const Sampled stages(design.parts, opamp, 10, 100e6, 60000);
    std::vector<std::size_t> order(design.parts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    double together = INFINITY, split = INFINITY;
    do {
        double &least = sidesTogether(design.parts, order) ? together : split;
        least = std::min(least, sampledInnerPeakDb(stages.nodes(order)));
    } while (std::ranges::next_permutation(order).found);
    ASSERT_LT(split, together - kOrderTieDb);

    const StageOrder best = bestOrder(design.parts, opamp, NoiseInputs{});
    EXPECT_TRUE(sidesTogether(design.parts, best.order)) << testing::PrintToString(best.order);
    EXPECT_NEAR(best.innerPeakDb, together, kOrderTieDb + 0.01);
}

// The figures the order chooser was built for: 29 dB in ascending order, 6 dB at best.
TEST(Order, ChebyshevFiveStagesComesDownFromTwentyNineToSixDecibels)
{
    const CascadeDesign design = designCascade({{Family::Chebyshev, 5, 3}, 900, 1100, 1, 10e-9});
    EXPECT_NEAR(givenOrder(design.parts, kIdeal, NoiseInputs{}).innerPeakDb, 29, 0.5);
    EXPECT_NEAR(bestOrder(design.parts, kIdeal, NoiseInputs{}).innerPeakDb, 6, 0.5);
}

// Equal stages: every order ties, and the noise decides nothing either, so the given order stays.
TEST(Order, TiesKeepTheGivenOrder)
{
    const Section stage = *idealDesign(900, 1100, 2, 10e-9, 5);
    const std::vector<Section> parts(3, stage);
    const StageOrder best = bestOrder(parts, OpAmp{}, NoiseInputs{});
    EXPECT_EQ(best.order, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(Order, OneStageHasNoInnerNode)
{
    const Section stage = *idealDesign(900, 1100, 2, 10e-9, 5);
    const StageOrder best = bestOrder(std::span(&stage, 1), OpAmp{}, NoiseInputs{});
    EXPECT_EQ(best.order, std::vector<std::size_t>{0});
    EXPECT_EQ(best.innerPeakDb, -INFINITY);
    EXPECT_GT(best.bandNoise, 0);
}

TEST(Headroom, PeaksAndSlewRatesMatchTheSampledResponse)
{
    const CascadeDesign design = designCascade({{Family::Chebyshev, 3, 1}, 900, 1100, 4, 10e-9});
    const OpAmp opamp{10e6, 2e5};
    constexpr double kFullScale = 2;
    const std::vector<StageHeadroom> nodes = stageHeadroom(design.parts, opamp, kFullScale);
    std::vector<std::size_t> given(design.parts.size());
    std::iota(given.begin(), given.end(), std::size_t{0});
    const double fm = std::sqrt(900.0 * 1100.0);
    const Sampled s = Sampled(design.parts, opamp, fm / 4, fm * 4, 400000).nodes(given);
    const double output = std::ranges::max(s.gain.back());
    const double amplitude = std::numbers::sqrt2 * kFullScale / output;
    // The slew is asked of sines the whole passes: within its -3 dB band.
    const auto band = zentavo::test::outermostAtOrAbove(s.gain.back(), output * std::sqrt(0.5));
    ASSERT_EQ(nodes.size(), 3u);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const auto top = std::ranges::max_element(s.gain[k]);
        const double f = s.frequency[static_cast<std::size_t>(top - s.gain[k].begin())];
        EXPECT_NEAR(nodes[k].peak.gain, *top, 1e-5 * *top) << k;
        EXPECT_NEAR(nodes[k].peak.frequency, f, 1e-3 * f) << k;
        EXPECT_NEAR(nodes[k].peak.headroomDb, 20 * std::log10(output / *top), 1e-4) << k;
        double slope = 0;
        for (std::size_t i = band.first; i <= band.last; ++i)
            slope = std::max(slope, 2 * std::numbers::pi * s.frequency[i] * s.gain[k][i]);
        EXPECT_NEAR(nodes[k].slewNeeded, slope * amplitude, 1e-4 * slope * amplitude) << k;
    }
    EXPECT_EQ(nodes.back().peak.headroomDb, 0);
}

}  // namespace headroom_test
