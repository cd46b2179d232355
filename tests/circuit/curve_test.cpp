// Reading sampled curves: level crossings, gain between samples, finiteness.
#include "circuit/curve.h"

#include "circuit/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace curve_test {

using namespace zentavo::circuit;

// A triangle on the log axis: 0 dB at 1 kHz, falling 20 dB per decade.
std::vector<ResponsePoint> triangle()
{
    // Forty-one samples a tenth of a decade apart, from 10 Hz to 100 kHz. The 0 dB peak is sample
    // 20 and both ends sit at -40 dB.
    std::vector<ResponsePoint> points;
    for (int i = -20; i <= 20; ++i) {
        const double decades = i / 10.0;
        points.push_back({1e3 * std::pow(10.0, decades), -20 * std::abs(decades), 0});
    }
    return points;
}

TEST(Crossings, InterpolatedOnTheLogAxisEitherSideOfThePeak)
{
    const auto band = crossings(triangle(), -3);
    ASSERT_TRUE(band);
    // At 20 dB per decade, -3 dB lies 3 / 20 = 0.15 decade from the peak, halfway between the
    // samples at -2 and -4 dB. Interpolating linearly in f instead of log f would miss it.
    EXPECT_NEAR(std::log10(band->low), 3 - 0.15, 1e-12);
    EXPECT_NEAR(std::log10(band->high), 3 + 0.15, 1e-12);
    const auto half = halfPowerBand(triangle());
    ASSERT_TRUE(half);
    // Half power is 10 log10(2) = 3.0103 dB down, not 3, so the edge is 0.1505 decade out.
    EXPECT_NEAR(std::log10(half->high / 1e3), 10 * std::log10(2.0) / 20, 1e-12);
}

TEST(Crossings, NoneWhenTheCurveDoesNotReachTheLevel)
{
    EXPECT_FALSE(crossings(triangle(), 1));    // above the peak
    EXPECT_FALSE(crossings(triangle(), -50));  // beyond both ends
    EXPECT_FALSE(crossings({}, -3));
    EXPECT_FALSE(halfPowerBand({}));
}

TEST(GainAt, InterpolatesBetweenSamplesAndRefusesOutside)
{
    const auto curve = triangle();
    EXPECT_EQ(gainAt(curve, 1e3), 0);
    // A twentieth of a decade is midway between the samples at 0 and -2 dB.
    EXPECT_NEAR(*gainAt(curve, 1e3 * std::pow(10.0, 0.05)), -1, 1e-9);
    // The end samples belong to the curve; refusal starts beyond them.
    EXPECT_EQ(gainAt(curve, curve.front().frequency), curve.front().gainDb);
    EXPECT_FALSE(gainAt(curve, curve.front().frequency / 2));
    EXPECT_FALSE(gainAt(curve, curve.back().frequency * 2));
    EXPECT_FALSE(gainAt({}, 1e3));
}

TEST(AllFinite, AnyNanOrInfinityInAnyCoordinateFails)
{
    EXPECT_TRUE(allFinite(triangle()));
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        for (double ResponsePoint::*member :
             {&ResponsePoint::frequency, &ResponsePoint::gainDb, &ResponsePoint::phaseDeg}) {
            auto curve = triangle();
            // An inner sample, so checking the ends alone would not pass.
            curve[7].*member = bad;
            EXPECT_FALSE(allFinite(curve));
        }
    }
}

}  // namespace
