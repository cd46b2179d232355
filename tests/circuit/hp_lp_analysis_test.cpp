// The analyses on hp-lp designs, each against a reference of the test's own:
// the tolerance spread against a Monte Carlo of scanned responses, the GBW
// needed against the scanned figures on either side of it, headroom against
// sampled node responses, noise against a fine quadrature of the nodal
// densities, group delay against a difference of the phase, sensitivities
// against differences of the scanned figures.
#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/headroom.h"
#include "circuit/noise.h"
#include "circuit/section_kind.h"
#include "circuit/sensitivity.h"
#include "circuit/time_response.h"
#include "circuit/tolerance.h"
#include "tests/circuit/case_table.h"
#include "tests/support/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace hp_lp_analysis_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;

struct DesignCase {
    const char *name;
    Prototype prototype;
    double fl, fh, gain;
};

const DesignCase kDesigns[] = {
    {"Butterworth4Telephone", {Family::Butterworth, 4}, 300, 3400, 2},
    {"Chebyshev3HalfDecibel", {Family::Chebyshev, 3, 0.5}, 1e3, 10e3, 4},
    {"Bessel5Audio", {Family::Bessel, 5}, 100, 20e3, 1},
};

// The band's edges (|H| at `level` times the peak) and peak: |H| every `step`
// in ln f, the highest sample refined by golden section, the outermost
// crossings by bisection.
struct Scanned {
    double fl, fh, g;
};

Scanned scan(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double level, double from, double to,
             double step = 0.002)
{
    const auto magnitude = [&](double x) { return std::abs(cascadeTransfer(stages, opamp, std::exp(x))); };
    std::vector<double> x, v;
    for (double at = std::log(from); at < std::log(to); at += step) {
        x.push_back(at);
        v.push_back(magnitude(at));
    }
    const auto top = static_cast<std::size_t>(std::ranges::max_element(v) - v.begin());
    double a = x[top - 1], b = x[top + 1];
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    for (int step = 0; step < 80; ++step) {
        const double c = b - ratio * (b - a), d = a + ratio * (b - a);
        (magnitude(c) < magnitude(d) ? a : b) = magnitude(c) < magnitude(d) ? c : d;
    }
    const double peak = std::max(v[top], magnitude((a + b) / 2));
    const auto [first, last] = zentavo::test::outermostAtOrAbove(v, level * peak);
    return {zentavo::test::lnCrossing(magnitude, x[first - 1], x[first], level * peak),
            zentavo::test::lnCrossing(magnitude, x[last + 1], x[last], level * peak), peak};
}

class HpLpAnalysis : public testing::TestWithParam<DesignCase> {
protected:
    void SetUp() override
    {
        const DesignCase &c = GetParam();
        const CascadeDesign design = designCascade({c.prototype, c.fl, c.fh, c.gain, 10e-9, Topology::HighPassLowPass});
        ASSERT_TRUE(design.exists());
        m_stages = design.parts;
        m_level = edgeLevel(c.prototype);
    }

    Scanned scanned(std::span<const Section> stages, const std::optional<OpAmp> &opamp = std::nullopt,
                    double step = 0.002) const
    {
        return scan(stages, opamp, m_level, GetParam().fl / 20, GetParam().fh * 20, step);
    }

    std::vector<Section> m_stages;
    double m_level = 0;
};

double percentile(std::vector<double> values, double fraction)
{
    std::ranges::sort(values);
    const double rank = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    return values[below] + (rank - static_cast<double>(below)) * (values[below + 1] - values[below]);
}

// 4,000 samples of the test's own: each percentile within 10 % of the range's
// width, about four times the two estimates' sampling error.
TEST_P(HpLpAnalysis, SpreadIsAMonteCarloOfTheScannedResponses)
{
    const Tolerance tolerance{1, 5};
    const std::optional<CascadeDeviations> spread = cascadeSpread(m_stages, GetParam().prototype, tolerance);
    ASSERT_TRUE(spread);
    const Scanned nominal = scanned(m_stages);
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<double> fl, fh, g;
    for (int sample = 0; sample < 4000; ++sample) {
        std::vector<Section> moved = m_stages;
        for (Section &s : moved)
            for (std::size_t i = 0; i < s.size(); ++i) {
                const bool resistor = modelOf(s).parts[i].type == PartType::Resistor;
                s.values[i] *=
                    1 + unit(generator) * (resistor ? tolerance.resistorPercent : tolerance.capacitorPercent) / 100;
            }
        // Coarser: a sampled peak off by ~1e-5 is far below the spread.
        const Scanned m = scanned(moved, std::nullopt, 0.01);
        fl.push_back(100 * (m.fl / nominal.fl - 1));
        fh.push_back(100 * (m.fh / nominal.fh - 1));
        g.push_back(100 * (m.g / nominal.g - 1));
    }
    const auto expectRange = [](const Range &engine, const std::vector<double> &values, const char *figure) {
        const double low = percentile(values, 0.005), high = percentile(values, 0.995);
        EXPECT_LT(low, 0) << figure;
        EXPECT_GT(high, 0) << figure;
        EXPECT_NEAR(engine.low, low, 0.1 * (high - low)) << figure;
        EXPECT_NEAR(engine.high, high, 0.1 * (high - low)) << figure;
    };
    expectRange(spread->fl, fl, "FL");
    expectRange(spread->fh, fh, "FH");
    expectRange(spread->g, g, "G");
}

// The largest |change| of fm, B and G with this op-amp, percent of the ideal's.
double worstPercent(const Scanned &ideal, const Scanned &real)
{
    const double fm = std::sqrt(real.fl * real.fh) / std::sqrt(ideal.fl * ideal.fh);
    const double b = (real.fh - real.fl) / (ideal.fh - ideal.fl), g = real.g / ideal.g;
    return 100 * std::max({std::abs(fm - 1), std::abs(b - 1), std::abs(g - 1)});
}

// Within 1 % at the GBW found, and not 2 % below it.
TEST_P(HpLpAnalysis, GbwNeededIsWhereTheScannedFiguresReachOnePercent)
{
    constexpr double kA0 = 2e5;
    const std::optional<double> gbw = cascadeGbwNeeded(m_stages, kA0, GetParam().prototype);
    ASSERT_TRUE(gbw);
    const Scanned ideal = scanned(m_stages);
    EXPECT_LE(worstPercent(ideal, scanned(m_stages, OpAmp{*gbw, kA0})), 1.0 + 1e-3);
    EXPECT_GT(worstPercent(ideal, scanned(m_stages, OpAmp{*gbw / 1.02, kA0})), 1.0);
}

// Each node's peak, where it lies, its headroom and the slew its op-amp needs
// against |H| from the input to that node sampled every 1e-4 in ln f, from
// far below the band to far beyond the op-amps' roll-off. The slew is the
// largest 2 pi f |V(f)| of a sine the whole passes: f within the scanned
// -3 dB band, its edges included, where a high-pass node's f |H| is still
// rising.
TEST_P(HpLpAnalysis, HeadroomIsTheSampledNodesPeaks)
{
    const OpAmp opamp{};
    constexpr double kFullScale = 1.5;
    const std::vector<StageHeadroom> headroom = stageHeadroom(m_stages, opamp, kFullScale);
    ASSERT_EQ(headroom.size(), m_stages.size());
    const Scanned band = scan(m_stages, opamp, std::sqrt(0.5), GetParam().fl / 100, 1e4 * opamp.gbw);
    std::vector<double> frequency{band.fl, band.fh}, chained;
    for (double x = std::log(GetParam().fl / 100); x < std::log(1e4 * opamp.gbw); x += 1e-4)
        frequency.push_back(std::exp(x));
    chained.assign(frequency.size(), 1);
    std::vector<double> peak(m_stages.size()), at(m_stages.size()), slope(m_stages.size());
    for (std::size_t k = 0; k < m_stages.size(); ++k)
        for (std::size_t i = 0; i < frequency.size(); ++i) {
            chained[i] *= std::abs(transfer(m_stages[k], opamp, frequency[i]));
            if (chained[i] > peak[k])
                std::tie(peak[k], at[k]) = std::pair(chained[i], frequency[i]);
            if (frequency[i] >= band.fl && frequency[i] <= band.fh)
                slope[k] = std::max(slope[k], frequency[i] * chained[i]);
        }
    const double amplitude = std::numbers::sqrt2 * kFullScale / peak.back();
    for (std::size_t k = 0; k < m_stages.size(); ++k) {
        const std::string where = "node " + std::to_string(k + 1);
        EXPECT_NEAR(headroom[k].peak.gain / peak[k], 1, 1e-6) << where;
        EXPECT_NEAR(std::log(headroom[k].peak.frequency / at[k]), 0, 2e-3) << where;
        EXPECT_NEAR(headroom[k].peak.headroomDb, 20 * std::log10(peak.back() / peak[k]), 1e-5) << where;
        EXPECT_NEAR(headroom[k].slewNeeded / (2 * std::numbers::pi * slope[k] * amplitude), 1, 1e-6) << where;
    }
    EXPECT_EQ(headroom.back().peak.headroomDb, 0);
    // The first (high-pass) node's need is its full-scale sine at the band's top.
    EXPECT_NEAR(
        headroom.front().slewNeeded
            / (2 * std::numbers::pi * band.fh * std::abs(transfer(m_stages.front(), opamp, band.fh)) * amplitude),
        1, 1e-6);
}

// Simpson's rule in ln f over 20,000 intervals of the squared density.
double integratedRms(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double from, double to,
                     bool resistorsOnly = false)
{
    constexpr int kIntervals = 20000;
    const double h = std::log(to / from) / kIntervals;
    double sum = 0;
    for (int i = 0; i <= kIntervals; ++i) {
        const double f = from * std::exp(i * h);
        const NoiseDensity d = noiseDensity(stages, opamp, NoiseInputs{}, f);
        double power = d.total * d.total;
        if (resistorsOnly) {
            power = 0;
            for (std::size_t s = 0; s < stages.size(); ++s)
                for (std::size_t k = 0; k + 2 < noiseSources(stages[s].kind).size(); ++k)
                    power += d.stages[s][k] * d.stages[s][k];
        }
        sum += power * f * (i == 0 || i == kIntervals ? 1 : i % 2 == 1 ? 4 : 2);
    }
    return std::sqrt(sum * h / 3);
}

TEST_P(HpLpAnalysis, NoiseIsAFineQuadratureOfTheNodalDensities)
{
    const OpAmp opamp{kDefaultGbw, kDefaultOpenLoopGain, kDefaultVoltageNoise, kDefaultCurrentNoise};
    const NoiseFigures figures = noiseFigures(m_stages, opamp, NoiseInputs{});
    // The band is the whole's -3 dB band with the op-amps.
    const Scanned halfPower = scan(m_stages, opamp, std::sqrt(0.5), GetParam().fl / 20, GetParam().fh * 20);
    EXPECT_NEAR(figures.band.from / halfPower.fl, 1, 1e-6);
    EXPECT_NEAR(figures.band.to / halfPower.fh, 1, 1e-6);
    EXPECT_NEAR(figures.band.rms / integratedRms(m_stages, opamp, figures.band.from, figures.band.to), 1, 1e-6);
    EXPECT_NEAR(figures.wideband.rms / integratedRms(m_stages, opamp, 1, 10 * opamp.gbw), 1, 1e-4);
    // Every source's share adds up to the band's power.
    double power = 0;
    for (const PerSource &stage : figures.band.sources)
        for (double rms : stage)
            power += rms * rms;
    EXPECT_NEAR(std::sqrt(power) / figures.band.rms, 1, 1e-9);
    // The resistors alone with the ideal op-amp: both sides roll off, so the
    // decades beyond hold nothing that shows.
    const double floor = integratedRms(m_stages, std::nullopt, GetParam().fl / 1e4, GetParam().fh * 1e4, true);
    EXPECT_NEAR(figures.resistorFloor / floor, 1, 1e-4);
}

// -d(phase)/d(omega) by a central difference of the unwrapped phase.
double differencedDelay(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double f)
{
    constexpr double kStep = 1e-6;
    const std::complex<double> up = cascadeTransfer(stages, opamp, f * (1 + kStep));
    const std::complex<double> down = cascadeTransfer(stages, opamp, f * (1 - kStep));
    return -std::arg(up / down) / (2 * std::numbers::pi * 2 * kStep * f);
}

TEST_P(HpLpAnalysis, GroupDelayIsTheDifferenceOfThePhase)
{
    const DesignCase &c = GetParam();
    for (const std::optional<OpAmp> &opamp : {std::optional<OpAmp>{}, std::optional(OpAmp{1e6, 1e5})})
        for (double f = c.fl / 10; f < c.fh * 10; f *= 1.1) {
            const double expected = differencedDelay(m_stages, opamp, f);
            EXPECT_NEAR(groupDelay(m_stages, opamp, f), expected, 1e-6 * std::abs(expected) + 1e-12) << f << " Hz";
        }
    // The figures' delay at fm and its variation between the -3 dB edges, ideal op-amp.
    const TimeFigures figures = timeFigures(m_stages);
    const Scanned edges = scan(m_stages, std::nullopt, std::sqrt(0.5), c.fl / 20, c.fh * 20);
    EXPECT_NEAR(figures.fm / std::sqrt(edges.fl * edges.fh), 1, 1e-6);
    EXPECT_NEAR(figures.groupDelay / differencedDelay(m_stages, std::nullopt, figures.fm), 1, 1e-6);
    double least = INFINITY, most = -INFINITY;
    for (int i = 0; i <= 20000; ++i) {
        const double delay =
            differencedDelay(m_stages, std::nullopt, edges.fl * std::pow(edges.fh / edges.fl, i / 2e4));
        least = std::min(least, delay);
        most = std::max(most, delay);
    }
    EXPECT_NEAR(figures.groupDelayVariation / (most - least), 1, 1e-4);
}

// Each part of each stage moved by +-1e-4 in ln, the scanned figures' slopes.
TEST_P(HpLpAnalysis, SensitivitiesAreDifferencesOfTheScannedFigures)
{
    constexpr double kStep = 1e-4;
    const auto sensitivities = cascadeSensitivities(m_stages, GetParam().prototype);
    ASSERT_EQ(sensitivities.size(), m_stages.size());
    for (std::size_t s = 0; s < m_stages.size(); ++s)
        for (std::size_t i = 0; i < kPartCount; ++i) {
            const std::string where = "stage " + std::to_string(s + 1) + " part " + std::to_string(i + 1);
            if (i >= m_stages[s].size()) {
                EXPECT_EQ(sensitivities[s][i].fl, 0) << where;
                continue;
            }
            std::array<Scanned, 2> moved;
            for (int side = 0; side < 2; ++side) {
                std::vector<Section> stages = m_stages;
                stages[s].values[i] *= std::exp(side == 0 ? kStep : -kStep);
                moved[side] = scanned(stages);
            }
            const auto slope = [&](double Scanned::*figure) {
                return std::log(moved[0].*figure / moved[1].*figure) / (2 * kStep);
            };
            const BandSensitivity &b = sensitivities[s][i];
            EXPECT_NEAR(b.fl, slope(&Scanned::fl), 1e-3 + 1e-3 * std::abs(b.fl)) << where;
            EXPECT_NEAR(b.fh, slope(&Scanned::fh), 1e-3 + 1e-3 * std::abs(b.fh)) << where;
            EXPECT_NEAR(b.g, slope(&Scanned::g), 1e-3 + 1e-3 * std::abs(b.g)) << where;
        }
}

INSTANTIATE_TEST_SUITE_P(Designs, HpLpAnalysis, testing::ValuesIn(kDesigns), zentavo::test::caseName);

}  // namespace hp_lp_analysis_test
