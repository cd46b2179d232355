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
std::int64_t Ulps(double a, double b) {
    return std::abs(std::bit_cast<std::int64_t>(a) - std::bit_cast<std::int64_t>(b));
}

struct Worst {
    std::int64_t bandwidth = 0, gain = 0, quality = 0, centre = 0;
};

void Record(const Worst &w) {
    testing::Test::RecordProperty("worst_ulps_bandwidth_gain_quality_centre",
                                  std::to_string(w.bandwidth) + " " + std::to_string(w.gain) + " " +
                                      std::to_string(w.quality) + " " + std::to_string(w.centre));
}

class RoundTrip : public testing::Test {
protected:
    std::mt19937_64 random_{20240601};

    double LogUniform(double low, double high) {
        return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random_));
    }

    // Enters a resistance on the Frequency page: as kohm, scaled back by 1000.
    static double ThroughKiloOhms(double ohms, bool viaKilo) {
        return viaKilo ? KiloToUnit(ohms / 1000) : ohms;
    }

    Worst Run(int designs, bool viaKilo) {
        Worst worst;
        for (int i = 0; i < designs; ++i) {
            const double fl = LogUniform(1, 1e6);
            const double fh = fl * (1 + LogUniform(0.001, 2));
            const double gain = LogUniform(0.1, 1000) * (random_() % 2 ? 1 : -1);
            const double q = LogUniform(std::max(0.5, std::sqrt(std::fabs(gain) / 2) * 1.01), 200);
            const double c = NanoToUnit(LogUniform(0.01, 1e5));
            const double b = BandWidthOfEdges(fl, fh);
            EXPECT_TRUE(DesignExists(gain, q));

            const double r3 = FeedbackResistor(b, c);
            const double r1 = InputResistor(r3, gain);
            const double r2 = ShuntResistor(gain, r1, q);

            const double a1 = ThroughKiloOhms(r1, viaKilo);
            const double a2 = ThroughKiloOhms(r2, viaKilo);
            const double a3 = ThroughKiloOhms(r3, viaKilo);
            const double f0 = CentreFrequency(a1, a2, a3, c);
            worst.bandwidth = std::max(worst.bandwidth, Ulps(Bandwidth(a3, c), b));
            worst.gain = std::max(worst.gain, Ulps(Gain(a1, a3), std::fabs(gain)));
            worst.quality = std::max(worst.quality, Ulps(QualityFactor(a3, c, f0), q));
            worst.centre = std::max(worst.centre, Ulps(f0, q * b));
        }
        return worst;
    }
};

TEST_F(RoundTrip, GivesBackBandwidthGainAndQuality) {
    const Worst worst = Run(20000, false);
    Record(worst);
    EXPECT_LE(worst.bandwidth, 2);
    EXPECT_LE(worst.gain, 2);
    EXPECT_LE(worst.quality, 2);
    EXPECT_LE(worst.centre, 2);
}

// As typed on the page: each resistor in kohm, scaled back by 1000, which may
// move it by an ulp.
TEST_F(RoundTrip, GivesThemBackThroughKiloOhms) {
    const Worst worst = Run(20000, true);
    Record(worst);
    EXPECT_LE(worst.bandwidth, 3);
    EXPECT_LE(worst.gain, 3);
    EXPECT_LE(worst.quality, 3);
    EXPECT_LE(worst.centre, 3);
}

} // namespace
} // namespace zentavo::formulas
