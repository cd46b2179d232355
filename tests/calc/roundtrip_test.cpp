// Designs made by the Components formulas, analysed by the Frequency formulas
// with the same capacitor, give back what was asked for.
#include "calc/formulas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace zentavo::formulas {
namespace {

// Distance in units of the last place between two positive doubles.
std::int64_t ulps(double a, double b)
{
    return std::abs(std::bit_cast<std::int64_t>(a) - std::bit_cast<std::int64_t>(b));
}

struct Worst {
    std::int64_t bandwidth = 0, gain = 0, quality = 0, centre = 0;
};

// Records the worst distances, then holds each to `ulps`.
void expectWithin(const Worst &w, std::int64_t ulps)
{
    testing::Test::RecordProperty("worst_ulps_bandwidth_gain_quality_centre",
                                  std::to_string(w.bandwidth) + " " + std::to_string(w.gain) + " "
                                      + std::to_string(w.quality) + " " + std::to_string(w.centre));
    EXPECT_LE(w.bandwidth, ulps);
    EXPECT_LE(w.gain, ulps);
    EXPECT_LE(w.quality, ulps);
    EXPECT_LE(w.centre, ulps);
}

class RoundTrip : public testing::Test {
protected:
    std::mt19937_64 m_random{20240601};

    double logUniform(double low, double high)
    {
        return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(m_random));
    }

    // Enters a resistance on the Frequency page: as kohm, scaled back by 1000.
    static double throughKiloOhms(double ohms, bool viaKilo) { return viaKilo ? kiloToUnit(ohms / 1000) : ohms; }

    Worst Run(int designs, bool viaKilo)
    {
        Worst worst;
        for (int i = 0; i < designs; ++i) {
            const double fl = logUniform(1, 1e6);
            const double fh = fl * (1 + logUniform(0.001, 2));
            const double gain = logUniform(0.1, 1000) * (m_random() % 2 ? 1 : -1);
            const double q = logUniform(std::max(0.5, std::sqrt(std::fabs(gain) / 2) * 1.01), 200);
            const double c = nanoToUnit(logUniform(0.01, 1e5));
            const double b = bandWidthOfEdges(fl, fh);
            EXPECT_TRUE(designExists(gain, q));

            const double r3 = feedbackResistor(b, c);
            const double r1 = inputResistor(r3, gain);
            const double r2 = shuntResistor(gain, r1, q);

            const double a1 = throughKiloOhms(r1, viaKilo);
            const double a2 = throughKiloOhms(r2, viaKilo);
            const double a3 = throughKiloOhms(r3, viaKilo);
            const double f0 = centreFrequency(a1, a2, a3, c);
            worst.bandwidth = std::max(worst.bandwidth, ulps(bandwidth(a3, c), b));
            worst.gain = std::max(worst.gain, ulps(formulas::gain(a1, a3), std::fabs(gain)));
            worst.quality = std::max(worst.quality, ulps(qualityFactor(a3, c, f0), q));
            worst.centre = std::max(worst.centre, ulps(f0, q * b));
        }
        return worst;
    }
};

TEST_F(RoundTrip, GivesBackBandwidthGainAndQuality)
{
    expectWithin(Run(20000, false), 2);
}

// As typed on the page: each resistor in kohm, scaled back by 1000, which may
// move it by an ulp.
TEST_F(RoundTrip, GivesThemBackThroughKiloOhms)
{
    expectWithin(Run(20000, true), 3);
}

}  // namespace
}  // namespace zentavo::formulas
