// The low- and high-pass kinds and the hp-lp design against ngspice on their
// own netlists: the AC transfer, the noise spectrum and its integral, and the
// step response are the engine's.
#include "circuit/cascade.h"
#include "circuit/netlist.h"
#include "circuit/noise.h"
#include "circuit/pass_section.h"
#include "circuit/time_response.h"
#include "circuit/tran_netlist.h"
#include "tests/circuit/case_table.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace kinds_spice_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;

constexpr double kTwoPi = 2 * std::numbers::pi;

struct KindCase {
    const char *name;
    std::vector<Section> stages;
    OpAmp opamp;  // with its noise
    double from, to;
};

std::vector<Section> hpLp(const Prototype &p, double fl, double fh, double gain)
{
    return designCascade({p, fl, fh, gain, 10e-9, Topology::HighPassLowPass}).parts;
}

const OpAmp kNoisyTl071{kDefaultGbw, kDefaultOpenLoopGain, 10e-9, 1e-12};
const OpAmp kSlowNoisy{100e3, 1e4, 20e-9, 5e-12};

const KindCase kCases[] = {
    {"MfbLowPass", {mfbLowPass({std::sqrt(2.0), 1}, kTwoPi * 1e3, 2, 10e-9, 100e-9)}, kNoisyTl071, 10, 1e5},
    {"MfbLowPassHighQSlowOpAmp", {mfbLowPass({0.1, 1}, kTwoPi * 5e3, 1, 1e-9, 1e-6)}, kSlowNoisy, 50, 5e5},
    {"MfbHighPass", {mfbHighPass({std::sqrt(2.0), 1}, kTwoPi * 300, 10e-9, 4.7e-9)}, kNoisyTl071, 3, 3e5},
    {"MfbHighPassSlowOpAmp", {mfbHighPass({0.765, 1}, kTwoPi * 2e3, 10e-9, 22e-9)}, kSlowNoisy, 20, 1e6},
    {"FirstOrderLowPass", {firstOrderLowPass({1, 0}, kTwoPi * 3400, 3, 10e-9)}, kNoisyTl071, 30, 1e6},
    {"FirstOrderLowPassSlowOpAmp", {firstOrderLowPass({1, 0}, kTwoPi * 3400, 3, 10e-9)}, kSlowNoisy, 30, 1e6},
    {"FirstOrderHighPass", {firstOrderHighPass({1, 0}, kTwoPi * 300, 2, 100e-9)}, kNoisyTl071, 3, 1e6},
    {"FirstOrderHighPassSlowOpAmp", {firstOrderHighPass({1, 0}, kTwoPi * 300, 2, 100e-9)}, kSlowNoisy, 3, 1e6},
    {"HpLpButterworth4", hpLp({Family::Butterworth, 4, 1}, 300, 3400, 1), kNoisyTl071, 10, 1e5},
    {"HpLpChebyshev3SlowOpAmp", hpLp({Family::Chebyshev, 3, 0.5}, 1e3, 10e3, 4), kSlowNoisy, 30, 3e5},
    {"HpLpBessel5", hpLp({Family::Bessel, 5, 1}, 1e3, 20e3, 2), kNoisyTl071, 30, 1e6},
};

// Runs the netlist, less its ".end", with `control` (a .control block) and
// returns ngspice's standard output.
std::string run(const std::string &netlist, const std::string &control, zentavo::test::TempFolder &folder)
{
    const std::string end = ".end\n";
    EXPECT_TRUE(netlist.ends_with(end));
    const QString circuit = folder.path(QStringLiteral("filter.cir"));
    const std::string text = netlist.substr(0, netlist.size() - end.size()) + control + end;
    EXPECT_TRUE(zentavo::test::writeFile(circuit, QByteArray::fromStdString(text)));
    const zentavo::test::Finished ran = zentavo::test::runProgram(NGSPICE_PATH, {"-b", circuit.toStdString()});
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_EQ(ran.out.find("rror"), std::string::npos) << ran.out;
    return ran.out;
}

// The rows of a wrdata file of `vectors` vectors on one scale: x, then each.
std::vector<std::vector<double>> rows(const std::string &text, std::size_t vectors)
{
    std::vector<std::vector<double>> result;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<double> row(1 + vectors);
        bool whole = true;
        for (double &v : row)
            whole = whole && static_cast<bool>(fields >> v);
        if (whole)
            result.push_back(row);
    }
    return result;
}

std::string wrdata(const QString &file, const std::string &vectors)
{
    return "set wr_singlescale\nset wr_vecnames\noption numdgt=12\nwrdata " + file.toStdString() + " " + vectors + "\n";
}

// ngspice's .tran of the case's netlist over `to` s in `points` steps: rows
// of time and v(out).
std::vector<std::vector<double>> ngspiceStep(const KindCase &c, double to, int points)
{
    zentavo::test::TempFolder folder;
    const QString data = folder.path(QStringLiteral("tran.txt"));
    run(tranNetlist(c.stages, c.opamp, {to, points, std::nullopt}),
        ".control\nrun\n" + wrdata(data, "v(out)") + ".endc\n", folder);
    return rows(zentavo::test::readFile(data).toStdString(), 1);
}

class KindSpice : public testing::TestWithParam<KindCase> {};

// The complex V(out) at every point of the sweep, op-amp included.
TEST_P(KindSpice, AcTransferIsTheEngines)
{
    const KindCase &c = GetParam();
    zentavo::test::TempFolder folder;
    const QString data = folder.path(QStringLiteral("ac.txt"));
    run(netlist(c.stages, c.opamp, {c.from, c.to, 401}),
        ".control\nrun\n" + wrdata(data, "vr(out) vi(out)") + ".endc\n", folder);
    const auto table = rows(zentavo::test::readFile(data).toStdString(), 2);
    ASSERT_GE(table.size(), 401u);
    for (const std::vector<double> &row : table) {
        const std::complex<double> simulated(row[1], row[2]);
        const std::complex<double> engine = cascadeTransfer(c.stages, c.opamp, row[0]);
        EXPECT_LT(std::abs(simulated - engine), 1e-9 * std::abs(engine)) << row[0] << " Hz";
    }
}

// The output's density at every point, and its integral over the sweep
// (ngspice's trapezoids on its log grid against the engine's quadrature).
TEST_P(KindSpice, NoiseSpectrumAndTotalAreTheEngines)
{
    const KindCase &c = GetParam();
    zentavo::test::TempFolder folder;
    const QString data = folder.path(QStringLiteral("noise.txt"));
    const std::string out = run(noiseNetlist(c.stages, c.opamp, {c.from, c.to, 801}),
                                ".control\nrun\nsetplot noise1\n" + wrdata(data, "onoise_spectrum")
                                    + "setplot noise2\nprint onoise_total\n.endc\n",
                                folder);
    const auto table = rows(zentavo::test::readFile(data).toStdString(), 1);
    ASSERT_GE(table.size(), 801u);
    for (const std::vector<double> &row : table) {
        const double engine = noiseDensity(c.stages, c.opamp, NoiseInputs{}, row[0]).total;
        EXPECT_NEAR(row[1] / engine, 1, 1e-4) << row[0] << " Hz";
    }
    const std::size_t at = out.find("onoise_total = ");
    ASSERT_NE(at, std::string::npos) << out;
    const double total = std::strtod(out.c_str() + at + 15, nullptr);
    // ngspice integrates its own points; the engine its own quadrature.
    const NoiseInputs band{kDefaultTemperatureC, kDefaultFullScale, table.front()[0], table.back()[0]};
    EXPECT_NEAR(total / noiseFigures(c.stages, c.opamp, band).band.rms, 1, 2e-3);
}

// The unit step's response at every printed step. ngspice's own step control
// (reltol 1e-3) is what limits the agreement, at the edge of a high-pass
// with a slow op-amp; elsewhere it is near 1e-5 of the peak.
TEST_P(KindSpice, StepResponseIsTheEngines)
{
    const KindCase &c = GetParam();
    double slowest = INFINITY;
    for (const Section &s : c.stages)
        slowest = std::min(slowest, modelOf(s).poles(s).f0);
    const double to = 20 / slowest;
    const int points = 2001;
    const TimeCurves curves = timeCurves(c.stages, c.opamp, slowest, to, points);
    double peak = 0;
    for (double v : curves.step)
        peak = std::max(peak, std::abs(v));
    const auto table = ngspiceStep(c, to, points);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(points));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_NEAR(table[i][0], curves.time[i], 1e-6 * to);
        EXPECT_NEAR(table[i][1], curves.step[i], 2e-3 * peak) << "t = " << table[i][0];
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KindSpice, testing::ValuesIn(kCases), zentavo::test::caseName);

// The hp-lp designs' step settles where ngspice's does: the last time |v(out)|
// is 1 % of its largest, found between ngspice's printed steps, and v(out)
// ends at the engine's final value, zero for a band that blocks DC.
class HpLpSettle : public testing::TestWithParam<KindCase> {};

TEST_P(HpLpSettle, SettlingAndFinalValueAreNgspices)
{
    const KindCase &c = GetParam();
    const TimeFigures figures = timeFigures(c.stages, c.opamp);
    const double to = defaultTimeSpan(figures);
    const int points = 20001;
    const auto table = ngspiceStep(c, to, points);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(points));
    double peak = 0;
    for (const std::vector<double> &row : table)
        peak = std::max(peak, std::abs(row[1]));
    std::size_t last = table.size() - 1;
    while (last > 0 && std::abs(table[last][1]) < 0.01 * peak)
        --last;
    ASSERT_LT(last + 1, table.size()) << "the step has not settled by the span's end";
    const double step = to / (points - 1);
    EXPECT_NEAR(figures.settle, table[last][0], 1.5 * step) << "settling";
    const TimeCurves curves = timeCurves(c.stages, c.opamp, figures.fm, to, 2);
    EXPECT_NEAR(table.back()[1], curves.step.back(), 1e-3 * peak) << "final value";
    EXPECT_LT(std::abs(curves.step.back()), 0.01 * peak);
}

INSTANTIATE_TEST_SUITE_P(Designs, HpLpSettle, testing::ValuesIn(std::span(kCases).last(3)), zentavo::test::caseName);

}  // namespace kinds_spice_test
