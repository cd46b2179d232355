// The noise engine against the closed forms of the equal-capacitor stage,
// kT/C, the cascade's sum over later stages, and a fine numeric integral.
#include "circuit/cascade.h"
#include "circuit/nodal.h"
#include "circuit/noise.h"
#include "circuit/section_kind.h"
#include "tests/circuit/case_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace noise_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;
using Complex = std::complex<double>;

constexpr double kBoltzmann = 1.380649e-23;
// This is 27 °C, the temperature that the expected values below assume for a default NoiseInputs.
constexpr double kRoomKelvin = 300.15;
const OpAmp kIdeal{INFINITY, INFINITY};

// The equal-C stage's paths as the textbook writes them, with the op-amp's
// loop 1 / (1 + NG / A) on every path.
struct ClosedForm {
    Section p;
    OpAmp opamp;
    NoiseInputs inputs;

    // Output densities in V/sqrt(Hz), in the order R1, R2, R3, op-amp voltage noise, op-amp
    // current noise. The tests index the result by these positions. It holds for equal capacitors,
    // of which only C1 is read, and at kRoomKelvin.
    PerSource at(double f) const
    {
        // With the input source at zero, R1 and R2 both lead from the same node to ground, so only
        // their parallel value sets w0 and Q. For example, 100 ohm here with R3 = 10 kohm and 10
        // nF gives Q = 0.5 sqrt(100) = 5 and w0 = 1e5 rad/s.
        const double rp = p["R1"] * p["R2"] / (p["R1"] + p["R2"]);
        const double w0 = 1 / (p["C1"] * std::sqrt(rp * p["R3"])), q = 0.5 * std::sqrt(p["R3"] / rp);
        const Complex s(0, 2 * std::numbers::pi * f);
        const Complex d = s * s + w0 / q * s + w0 * w0;
        // At w0 the band-pass term is exactly 1 and the low-pass term is -jQ.
        const Complex bp = w0 / q * s / d, lp = w0 * w0 / d;
        // The noise gain is 1 far from the centre and 1 + 2 Q^2 at it, so 51 for Q = 5.
        const Complex noiseGain = 1.0 + 2 * q * q * bp;
        // Working with 1 / A lets an ideal op-amp through without a special case: infinite a0 and
        // gbw make both terms zero and the loop factor 1.
        const Complex invA = 1 / opamp.a0 + s / (2 * std::numbers::pi * opamp.gbw);
        const double loop = std::abs(1.0 / (1.0 + noiseGain * invA));
        const double g = p["R3"] / (2 * p["R1"]), fourKT = 4 * kBoltzmann * kRoomKelvin;
        const double signal = g * std::abs(bp) * loop, transimpedance = p["R3"] * std::abs(lp + bp) * loop;
        // R2's noise enters the same node as R1's, so it takes the signal path scaled by R1 / R2.
        // R3's noise is taken as a current, sqrt(4 k T / R3), and shares its transimpedance with
        // the op-amp's current noise.
        return {std::sqrt(fourKT * p["R1"]) * signal, std::sqrt(fourKT * p["R2"]) * signal * p["R1"] / p["R2"],
                std::sqrt(fourKT / p["R3"]) * transimpedance, opamp.en * std::abs(noiseGain) * loop,
                opamp.in * transimpedance};
    }
};

struct StageCase {
    const char *name;
    double q, c, gbw;  // a GBW of infinity is the ideal op-amp
    double en, in;
};

// Centre 1 kHz and a peak gain of 0.5 (below 2 Q^2 for every Q here); C sets the resistors' level.
Section stageOf(const StageCase &c)
{
    // The edges lie 500 / Q either side of 1 kHz, which makes the bandwidth 1000 / Q: 900 to 1100
    // Hz for Q = 5. A gain of 2 Q^2 would need R1 alone to equal R1 || R2 and so an infinite R2;
    // for Q = 0.7 that limit is 0.98.
    return *idealDesign(1000 - 500 / c.q, 1000 + 500 / c.q, 0.5, c.c, c.q);
}

// Rows with en or in at zero isolate one kind of source, so a term that leaks into another
// source's slot shows up there.
const StageCase kStages[] = {
    {"LowQIdeal", 0.7, 10e-9, INFINITY, 10e-9, 1e-12},  {"LowQSlowOpAmp", 0.7, 10e-9, 100e3, 10e-9, 1e-12},
    {"Q2HighImpedance", 2, 100e-12, 3e6, 10e-9, 1e-12}, {"Q5ResistorsOnly", 5, 10e-9, 3e6, 0, 0},
    {"Q5VoltageNoiseOnly", 5, 10e-9, 3e6, 20e-9, 0},    {"Q5CurrentNoiseOnly", 5, 10e-9, 10e6, 0, 5e-12},
    {"Q10LowImpedance", 10, 1e-6, 1e9, 3e-9, 2e-12},    {"Q30FastOpAmp", 30, 10e-9, 1e9, 10e-9, 1e-12},
    {"Q30SlowOpAmp", 30, 10e-9, 100e3, 10e-9, 1e-12},   {"Q30Ideal", 30, 10e-9, INFINITY, 10e-9, 1e-12},
};

class StageNoiseTest : public testing::TestWithParam<StageCase> {};

TEST_P(StageNoiseTest, EverySourceFollowsItsClosedForm)
{
    const StageCase &c = GetParam();
    const Section parts = stageOf(c);
    const NoiseInputs inputs;
    // An infinite GBW is paired with an infinite open-loop gain; with a finite one the 1 / a0 term
    // would remain and the op-amp would not be ideal.
    const OpAmp opamp{c.gbw, std::isfinite(c.gbw) ? kDefaultOpenLoopGain : INFINITY, c.en, c.in};
    const ClosedForm expected{parts, opamp, inputs};
    // The points cover both skirts and the peak. At Q = 30 the band is only 1000 / 30 = 33 Hz
    // wide, so 990 and 1013 Hz still fall inside it.
    for (double f : {3.0, 300.0, 990.0, 1000.0, 1013.0, 4000.0, 1e6}) {
        const NoiseDensity density = noiseDensity(std::span(&parts, 1), opamp, inputs, f);
        const PerSource want = expected.at(f);
        double total = 0;
        for (std::size_t s = 0; s < kMaxNoiseSources; ++s) {
            // A source set to zero makes the relative bound zero as well; the 1e-30 keeps the
            // tolerance above zero.
            EXPECT_NEAR(density.stages[0][s], want[s], 1e-9 * want[s] + 1e-30)
                << noiseSources(parts.kind)[s] << " at " << f << " Hz";
            // The sources are uncorrelated, so their powers add and the total is the root of the
            // sum of squares.
            total += want[s] * want[s];
        }
        EXPECT_NEAR(density.total, std::sqrt(total), 1e-9 * std::sqrt(total)) << f << " Hz";
        // R1's noise is an input in series with R1: it sees the signal's own transfer.
        EXPECT_NEAR(density.stages[0][0],
                    std::sqrt(4 * kBoltzmann * kRoomKelvin * parts["R1"]) * std::abs(transfer(parts, opamp, f)),
                    1e-9 * density.stages[0][0]);
    }
}

// The nodal equations' paths, which every kind but the band-pass takes its
// noise from, are the band-pass's closed forms too.
TEST_P(StageNoiseTest, NodalPathsAreTheClosedForms)
{
    const StageCase &c = GetParam();
    const Section parts = stageOf(c);
    const OpAmp opamp{c.gbw, std::isfinite(c.gbw) ? kDefaultOpenLoopGain : INFINITY, c.en, c.in};
    const ClosedForm expected{parts, opamp, NoiseInputs{}};
    const SectionModel &model = modelOf(parts);
    for (double f : {3.0, 990.0, 1000.0, 4000.0}) {
        const detail::NodalSolve solve(parts, opamp, f);
        const PerSource want = expected.at(f);
        for (const Element &e : model.elements) {
            // Capacitors have no thermal noise, so only the resistors among the elements are
            // compared.
            if (model.parts[e.part].type != PartType::Resistor)
                continue;
            const double r = parts.values[e.part];
            // A resistor's noise is a current of sqrt(4 k T / R) across it, and solve.current(e)
            // serves as the output per ampere of that current. For R1 this equals the closed
            // form's sqrt(4 k T R1) times the signal gain, as the gain per ampere is R1 times
            // larger.
            const double got =
                std::sqrt(4 * kBoltzmann * kRoomKelvin / r) * static_cast<double>(std::abs(solve.current(e)));
            // The part index doubles as the index into the closed form, which relies on R1, R2 and
            // R3 being the model's first three parts in that order.
            EXPECT_NEAR(got, want[e.part], 1e-9 * want[e.part]) << model.parts[e.part].name << " at " << f << " Hz";
        }
        // The op-amp's two sources follow the three resistors, at 3 and 4. The first is scaled by
        // a voltage gain, the second by a transimpedance.
        EXPECT_NEAR(c.en * static_cast<double>(std::abs(solve.voltageNoise())), want[3], 1e-9 * want[3] + 1e-30);
        EXPECT_NEAR(c.in * static_cast<double>(std::abs(solve.currentNoise())), want[4], 1e-9 * want[4] + 1e-30);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StageNoiseTest, testing::ValuesIn(kStages), zentavo::test::caseName);

// Over all frequencies the three resistors give sqrt(2 (1 + 2 Q^2) k T / C),
// whatever R and f0 are.
struct FloorCase {
    const char *name;
    double fl, fh, gain, c, q;
};

// The rows spread f0 from about 10 Hz to 100 kHz and the capacitor from 100 pF to 10 uF, while the
// expected floor uses only Q and C.
const FloorCase kFloors[] = {
    {"TenNanofaradQ5", 900, 1100, 2, 10e-9, 5},
    {"LowQ", 100, 10e3, 0.5, 1e-9, 0.7},
    {"HighQHighFrequency", 99e3, 101e3, 10, 100e-12, 50},
    {"LargeCapacitorLowFrequency", 9, 11, 1, 10e-6, 5},
};

class FloorTest : public testing::TestWithParam<FloorCase> {};

TEST_P(FloorTest, ResistorsGiveKTOverC)
{
    const FloorCase &c = GetParam();
    const Section parts = *idealDesign(c.fl, c.fh, c.gain, c.c, c.q);
    // Q is read back from the parts, because the formula describes the stage as built.
    const double q = idealFigures(parts).q;
    const double expected = std::sqrt(2 * (1 + 2 * q * q) * kBoltzmann * kRoomKelvin / c.c);
    // The expected value has no op-amp term, so the floor has to come from the resistors alone
    // whatever op-amp is passed.
    EXPECT_NEAR(noiseFigures(std::span(&parts, 1), OpAmp{}, NoiseInputs{}).resistorFloor, expected, 1e-6 * expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloorTest, testing::ValuesIn(kFloors), zentavo::test::caseName);

// The first-order low-pass: both resistors' currents meet R2 || C1, whose
// |Z|^2 integrates to R2 / 4 C, so all frequencies give k T / C (1 + R2 / R1).
TEST(NoiseFigures, FirstOrderLowPassFloorIsKTOverCTimesNoiseGain)
{
    // k is R2 / R1 with R2 held at 10 kohm, so R1 runs through 20, 10 and 1 kohm. For k = 1 the
    // floor is sqrt(2 k T / C), about 0.91 uV with 10 nF.
    for (const double k : {0.5, 1.0, 10.0}) {
        const Section s{{10e3 / k, 10e3, 10e-9}, SectionKind::FirstOrderLowPass};
        const double expected = std::sqrt(kBoltzmann * kRoomKelvin / 10e-9 * (1 + k));
        const NoiseFigures f = noiseFigures(std::span(&s, 1), std::nullopt, NoiseInputs{});
        EXPECT_NEAR(f.resistorFloor, expected, 1e-6 * expected) << k;
        // Two resistors and the op-amp's two sources make four keys, one fewer than the band-pass
        // has, and they are listed even when no op-amp is given.
        EXPECT_EQ(f.sourceKeys.front().size(), 4u);
    }
}

TEST(NoiseFigures, TenNanofaradQFiveFloorIsSixPointFiveMicrovolts)
{
    const Section parts = *idealDesign(900, 1100, 2, 10e-9, 5);
    EXPECT_NEAR(noiseFigures(std::span(&parts, 1), OpAmp{}, NoiseInputs{}).resistorFloor, 6.50e-6, 0.005e-6);
}

// Each stage's output noise passes through every later stage.
TEST(CascadeNoise, EachStagePassesThroughTheLaterOnes)
{
    const CascadeDesign design = designCascade({{Family::Chebyshev, 3, 0.5}, 900, 1100, 4, 10e-9});
    const OpAmp opamp{1e6, 1e5};
    const NoiseInputs inputs;
    for (double f : {50.0, 870.0, 1000.0, 1090.0, 20e3}) {
        const NoiseDensity whole = noiseDensity(design.parts, opamp, inputs, f);
        double total = 0;
        for (std::size_t k = 0; k < design.parts.size(); ++k) {
            // The product of the magnitudes of the stages after k. For the last stage the loop
            // does not run and the factor stays 1.
            double later = 1;
            for (std::size_t j = k + 1; j < design.parts.size(); ++j)
                later *= std::abs(transfer(design.parts[j], opamp, f));
            // A one-stage span gives the noise at that stage's own output, before the later stages
            // shape it.
            const NoiseDensity alone = noiseDensity(std::span(&design.parts[k], 1), opamp, inputs, f);
            for (std::size_t s = 0; s < kMaxNoiseSources; ++s) {
                const double expected = alone.stages[0][s] * later;
                EXPECT_NEAR(whole.stages[k][s], expected, 1e-9 * expected) << "stage " << k << " at " << f << " Hz";
            }
            // The total adds powers, so the later stages' gain enters squared.
            total += alone.total * alone.total * later * later;
        }
        EXPECT_NEAR(whole.total, std::sqrt(total), 1e-9 * std::sqrt(total));
    }
}

// The band and wideband totals against a plain trapezoid over a million
// points of the closed form.
TEST(NoiseFigures, TotalsMatchAFineNumericIntegral)
{
    const StageCase c{"", 5, 10e-9, 3e6, 10e-9, 1e-12};
    const Section parts = stageOf(c);
    const OpAmp opamp{c.gbw, kDefaultOpenLoopGain};
    NoiseInputs inputs;
    const ClosedForm model{parts, opamp, inputs};
    // Integrates power over x = ln f, where df = f dx; this is why each term carries f * step.
    // Equal steps in ln f resolve a narrow peak even over a wide range: from 1 Hz to 30 MHz a step
    // is about 1.7e-5, which puts more than eleven thousand steps between 900 and 1100 Hz.
    const auto integral = [&](double from, double to) {
        constexpr int kPoints = 1000000;
        const double step = std::log(to / from) / kPoints;
        double sum = 0;
        for (int i = 0; i <= kPoints; ++i) {
            const double f = from * std::exp(i * step);
            double power = 0;
            for (double d : model.at(f))
                power += d * d;
            // The trapezoid rule gives the two end points half weight.
            sum += (i == 0 || i == kPoints ? 0.5 : 1) * power * f * step;
        }
        return std::sqrt(sum);
    };
    const NoiseFigures figures = noiseFigures(std::span(&parts, 1), opamp, inputs);
    const double band = integral(figures.band.from, figures.band.to);
    EXPECT_NEAR(figures.band.rms, band, 1e-6 * band);
    EXPECT_EQ(figures.wideband.from, 1);
    // The wideband figure runs from 1 Hz to ten times the gain-bandwidth product, 30 MHz here.
    EXPECT_EQ(figures.wideband.to, 10 * c.gbw);
    const double wideband = integral(1, 10 * c.gbw);
    EXPECT_NEAR(figures.wideband.rms, wideband, 1e-5 * wideband);
    // Both are voltages, hence 20 log10. The 1e-5 dB bound matches the rms tolerance above, since
    // a relative error of 1e-6 is about 8.7e-6 dB.
    EXPECT_NEAR(figures.snrDb, 20 * std::log10(inputs.fullScale / band), 1e-5);
    // The band is the -3 dB band: |H| there is the peak over sqrt(2).
    const double peak = std::abs(transfer(parts, opamp, realisedFigures(parts, opamp).f0));
    for (double edge : {figures.band.from, figures.band.to})
        EXPECT_NEAR(std::abs(transfer(parts, opamp, edge)), peak / std::sqrt(2.0), 1e-6 * peak);
    const double atFm = std::abs(transfer(parts, opamp, figures.fm));
    // Referring the noise to the input divides the output density by the filter's own gain at fm,
    // op-amp included.
    EXPECT_NEAR(figures.inputReferredAtFm, figures.atFm.total / atFm, 1e-9 * figures.inputReferredAtFm);
}

TEST(NoiseFigures, BandFollowsTheEndsGiven)
{
    const Section parts = *idealDesign(900, 1100, 2, 10e-9, 5);
    NoiseInputs inputs;
    inputs.from = 20;
    inputs.to = 20e3;
    const NoiseFigures audio = noiseFigures(std::span(&parts, 1), OpAmp{}, inputs);
    EXPECT_EQ(audio.band.from, 20);
    EXPECT_EQ(audio.band.to, 20e3);
    const NoiseFigures halfPower = noiseFigures(std::span(&parts, 1), OpAmp{}, NoiseInputs{});
    // Noise power is positive at every frequency, so a wider range must give a larger rms. 20 Hz
    // to 20 kHz contains the half-power band, which is what the default inputs select.
    EXPECT_GT(audio.band.rms, halfPower.band.rms);
    EXPECT_LT(audio.band.rms, audio.wideband.rms);
}

// In a warmer room the resistors are noisier by sqrt(T); the op-amp is not.
TEST(NoiseFigures, ResistorsScaleWithTheTemperature)
{
    const Section parts = *idealDesign(900, 1100, 2, 10e-9, 5);
    NoiseInputs hot;
    // 127 °C is 400.15 K, exactly 100 K above the default, so the floor should grow by sqrt(400.15
    // / 300.15), about 1.155.
    hot.temperatureC = 127;
    const double ratio = noiseFigures(std::span(&parts, 1), OpAmp{}, hot).resistorFloor
                         / noiseFigures(std::span(&parts, 1), OpAmp{}, NoiseInputs{}).resistorFloor;
    EXPECT_NEAR(ratio, std::sqrt(400.15 / 300.15), 1e-9);
}

TEST(NoiseCurves, PointsAreTheDensities)
{
    const CascadeDesign design = designCascade({{Family::Butterworth, 2}, 900, 1100, 1, 10e-9});
    const NoiseInputs inputs;
    const NoiseCurves curves = noiseCurves(design.parts, OpAmp{}, inputs, {10, 1e5, 9});
    ASSERT_EQ(curves.frequency.size(), 9u);
    ASSERT_EQ(curves.sources.size(), 2u);
    for (std::size_t p = 0; p < curves.frequency.size(); ++p) {
        const NoiseDensity d = noiseDensity(design.parts, OpAmp{}, inputs, curves.frequency[p]);
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the curves must follow
        // the same calculation as noiseDensity.
        EXPECT_DOUBLE_EQ(curves.total[p], d.total);
        for (std::size_t k = 0; k < 2; ++k) {
            double stage = 0;
            for (std::size_t s = 0; s < kMaxNoiseSources; ++s) {
                // The curves are indexed by stage, source and then point, while a single density
                // has only stage and source.
                EXPECT_DOUBLE_EQ(curves.sources[k][s][p], d.stages[k][s]);
                stage += d.stages[k][s] * d.stages[k][s];
            }
            // The test forms this sum itself, and its rounding may differ from the engine's, hence
            // a relative bound in place of near equality.
            EXPECT_NEAR(curves.stageTotal[k][p], std::sqrt(stage), 1e-12 * std::sqrt(stage));
        }
    }
}

// Parts at the ends of the double range still give finite, positive figures.
TEST(NoiseFigures, ExtremePartsStayFinite)
{
    // By the closed form the first set puts w0 near 1e18 rad/s and the second near 1e-9 rad/s, so
    // intermediate products and the search for the band are strained in both directions.
    for (const Section &parts : {equalCapacitors(1e-3, 1e-5, 1e-1, 1e-15), equalCapacitors(1e12, 1e10, 1e14, 1e-3)}) {
        const NoiseFigures f = noiseFigures(std::span(&parts, 1), OpAmp{}, NoiseInputs{});
        // Testing for a value above zero as well as a finite one catches a figure that underflowed
        // to zero, not only an overflow or a NaN.
        for (double value : {f.fm, f.atFm.total, f.band.rms, f.wideband.rms, f.resistorFloor, f.inputReferredAtFm})
            EXPECT_TRUE(std::isfinite(value) && value > 0) << value;
    }
}

}  // namespace noise_test
