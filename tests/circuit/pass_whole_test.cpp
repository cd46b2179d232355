// A whole of low-passes or high-passes alone: its band from its corner, the
// step's settling against the closed-form step of its poles, the default span
// and the band noise against a fine quadrature of the density.
#include "circuit/cascade.h"
#include "circuit/noise.h"
#include "circuit/section_kind.h"
#include "circuit/time_response.h"
#include "tests/circuit/case_table.h"
#include "tests/support/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace pass_whole_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;

struct PassCase {
    const char *name;
    SectionKind kind;
    std::vector<double> values;  // ohm and farad in the kind's order
    std::optional<OpAmp> opamp;
};

const PassCase kCases[] = {
    {"LowPass", SectionKind::MfbLowPass, {8.2e3, 8.2e3, 11e3, 2.2e-9, 10e-9}, std::nullopt},
    {"LowPassOpAmp", SectionKind::MfbLowPass, {8.2e3, 8.2e3, 11e3, 2.2e-9, 10e-9}, OpAmp{}},
    {"HighPass", SectionKind::MfbHighPass, {47e3, 240e3, 4.7e-9, 4.7e-9, 4.7e-9}, std::nullopt},
    {"HighPassOpAmp", SectionKind::MfbHighPass, {47e3, 240e3, 4.7e-9, 4.7e-9, 4.7e-9}, OpAmp{}},
    {"FirstOrderLowPass", SectionKind::FirstOrderLowPass, {10e3, 20e3, 10e-9}, std::nullopt},
    {"FirstOrderLowPassOpAmp", SectionKind::FirstOrderLowPass, {10e3, 20e3, 10e-9}, OpAmp{}},
    {"FirstOrderHighPass", SectionKind::FirstOrderHighPass, {10e3, 20e3, 100e-9}, std::nullopt},
    {"FirstOrderHighPassOpAmp", SectionKind::FirstOrderHighPass, {10e3, 20e3, 100e-9}, OpAmp{}},
};

Section sectionOf(const PassCase &c)
{
    Section s;
    s.kind = c.kind;
    std::ranges::copy(c.values, s.values.begin());
    return s;
}

// The step of the ideal section's poles in closed form, relative to its gain:
// one real pole at 1 / tau, or a pair of natural frequency w0 and Q.
double closedFormStep(const Section &s, double t)
{
    const Figures p = modelOf(s).poles(s);
    const double w0 = 2 * std::numbers::pi * p.f0;
    const bool low = modelOf(s).response == Response::LowPass;
    if (modelOf(s).order == 1)
        return low ? 1 - std::exp(-w0 * t) : std::exp(-w0 * t);
    const double alpha = w0 / (2 * p.q), wd = w0 * std::sqrt(1 - 1 / (4 * p.q * p.q));
    const double e = std::exp(-alpha * t);
    return low ? 1 - e * (std::cos(wd * t) + alpha / wd * std::sin(wd * t))
               : e * (std::cos(wd * t) - alpha / wd * std::sin(wd * t));
}

// The last of a million samples whose distance from the final value is 1 %
// of the largest |step|.
double closedFormSettle(const Section &s)
{
    const bool low = modelOf(s).response == Response::LowPass;
    const double end = 20 / (2 * std::numbers::pi * modelOf(s).poles(s).f0);
    constexpr int kSamples = 1'000'000;
    std::vector<double> y(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i)
        y[static_cast<std::size_t>(i)] = closedFormStep(s, end * i / kSamples);
    const double peak = std::ranges::max(y, {}, [](double v) { return std::abs(v); });
    for (int i = kSamples; i >= 0; --i)
        if (std::abs(y[static_cast<std::size_t>(i)] - (low ? 1 : 0)) >= 0.01 * std::abs(peak))
            return end * i / kSamples;
    return 0;
}

class PassWhole : public testing::TestWithParam<PassCase> {
protected:
    std::vector<Section> m_stages{sectionOf(GetParam())};
};

// The corner is where |H| falls 3 dB under its peak, bisected on the
// response; a low-pass's band starts at 0 Hz, a high-pass's at the corner,
// and fm is the corner.
TEST_P(PassWhole, BandRunsFromItsCorner)
{
    const std::optional<OpAmp> &opamp = GetParam().opamp;
    const bool low = modelOf(m_stages.front()).response == Response::LowPass;
    const double f0 = modelOf(m_stages.front()).poles(m_stages.front()).f0;
    const auto magnitude = [&](double x) { return std::abs(cascadeTransfer(m_stages, opamp, std::exp(x))); };
    std::vector<double> x, v;
    // Far enough up for a high-pass's gain to reach its limit, or the op-amp's roll-off.
    for (double at = std::log(f0 / 1e3); at < std::log(f0 * 1e5); at += 1e-3) {
        x.push_back(at);
        v.push_back(magnitude(at));
    }
    const double level = std::sqrt(0.5) * std::ranges::max(v);
    const auto [first, last] = zentavo::test::outermostAtOrAbove(v, level);
    const double corner = low ? zentavo::test::lnCrossing(magnitude, x[last + 1], x[last], level)
                              : zentavo::test::lnCrossing(magnitude, x[first - 1], x[first], level);
    const BuiltBand band = builtBand(m_stages, opamp);
    EXPECT_NEAR(band.fm / corner, 1, 1e-5);
    if (low) {
        EXPECT_EQ(band.fl, 0);
        EXPECT_EQ(band.fh, band.fm);
    } else {
        EXPECT_EQ(band.fl, band.fm);
        EXPECT_GT(band.fh, 30 * band.fm);
    }
    EXPECT_EQ(wholeResponse(m_stages), low ? Response::LowPass : Response::HighPass);
}

// Settling is to the step's final value (a low-pass's DC gain, a
// high-pass's 0), and the default span is 1.5 times it: no periods of a
// centre it does not have.
TEST_P(PassWhole, StepSettlesAsItsPolesDoAndTheSpanFollows)
{
    const TimeFigures figures = timeFigures(m_stages, GetParam().opamp);
    EXPECT_NEAR(figures.settle / closedFormSettle(m_stages.front()), 1, GetParam().opamp ? 2e-3 : 1e-4);
    EXPECT_EQ(defaultTimeSpan(figures), 1.5 * figures.settle);
    EXPECT_NEAR(figures.fm, builtBand(m_stages, GetParam().opamp).fm, 0);
}

// Simpson's rule in ln f over the band, from far below a low-pass's corner,
// against the band's noise.
TEST_P(PassWhole, BandNoiseIsAFineQuadratureOfTheDensity)
{
    const OpAmp opamp = GetParam().opamp.value_or(OpAmp{});
    const NoiseInputs inputs;
    const NoiseFigures figures = noiseFigures(m_stages, opamp, inputs);
    const BuiltBand band = builtBand(m_stages, opamp);
    EXPECT_EQ(figures.band.from, band.fl);
    EXPECT_EQ(figures.band.to, band.fh);
    EXPECT_EQ(figures.fm, band.fm);
    const double from = band.fl > 0 ? band.fl : band.fh * 1e-9;
    constexpr int kIntervals = 40000;
    const double h = std::log(band.fh / from) / kIntervals;
    double sum = 0;
    for (int i = 0; i <= kIntervals; ++i) {
        const double f = from * std::exp(i * h);
        const double d = noiseDensity(m_stages, opamp, inputs, f).total;
        sum += (i == 0 || i == kIntervals ? 1 : i % 2 == 1 ? 4 : 2) * d * d * f;
    }
    EXPECT_NEAR(figures.band.rms / std::sqrt(sum * h / 3), 1, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PassWhole, testing::ValuesIn(kCases), zentavo::test::caseName);

// A band-pass, or a high-pass side followed by a low-pass side, is a band-pass whole.
TEST(PassWholeResponse, MixedStagesPassABand)
{
    const Section low = sectionOf(kCases[0]), high = sectionOf(kCases[2]);
    Section band;
    band.values = {39.79e3, 1.658e3, 159.2e3, 10e-9};
    EXPECT_EQ(wholeResponse(std::vector{high, low}), Response::BandPass);
    EXPECT_EQ(wholeResponse(std::vector{band}), Response::BandPass);
    EXPECT_EQ(wholeResponse(std::vector{low, low}), Response::LowPass);
}

}  // namespace pass_whole_test
