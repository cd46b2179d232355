// The transient netlist against the time response: ngspice runs it as it
// stands, and v(out) at every printed step is the library's step or burst.
#include "circuit/cascade.h"
#include "circuit/time_response.h"
#include "circuit/tran_netlist.h"
#include "tests/circuit/case_table.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace tran_spice_test {

using namespace zentavo::circuit;

struct TranCase {
    const char *name;
    Prototype prototype;
    double fl, fh;
    OpAmp opamp;
    bool burst;
};

// One stage is a first-order prototype; Q = fm / (fh - fl).
const TranCase kCases[] = {
    {"stage_q5_step", {Family::Butterworth, 1, 1}, 900, 1100, OpAmp{}, false},
    {"stage_q5_burst", {Family::Butterworth, 1, 1}, 900, 1100, OpAmp{}, true},
    {"stage_q50_slow_opamp_step", {Family::Butterworth, 1, 1}, 990, 1010, OpAmp{1e6, 1e5}, false},
    {"chebyshev_3_step", {Family::Chebyshev, 3, 0.5}, 9000, 11000, OpAmp{}, false},
    {"chebyshev_3_burst", {Family::Chebyshev, 3, 0.5}, 9000, 11000, OpAmp{}, true},
    {"bessel_2_slow_opamp_burst", {Family::Bessel, 2, 1}, 800, 1250, OpAmp{200e3, 1e5}, true},
};

class TranSpiceTest : public testing::TestWithParam<TranCase> {};

TEST_P(TranSpiceTest, SimulatedOutputMatchesTheTimeResponse)
{
    const TranCase &c = GetParam();
    const std::vector<Section> stages = designCascade({c.prototype, c.fl, c.fh, 1, 10e-9}).parts;
    ASSERT_FALSE(stages.empty());
    const TimeFigures figures = timeFigures(stages, c.opamp);
    const double to = defaultTimeSpan(figures);
    const int points = 2001;
    const TimeCurves curves = timeCurves(stages, c.opamp, figures.fm, to, points);
    const std::vector<double> &expected = c.burst ? curves.burst : curves.step;

    zentavo::test::TempFolder folder;
    const QString circuit = folder.path(QStringLiteral("filter.cir"));
    const TranRange range{to, points, c.burst ? std::optional(figures.fm) : std::nullopt};
    ASSERT_TRUE(zentavo::test::writeFile(circuit, QByteArray::fromStdString(tranNetlist(stages, c.opamp, range))));
    const zentavo::test::Finished run = zentavo::test::runProgram(NGSPICE_PATH, {"-b", circuit.toStdString()});
    ASSERT_EQ(run.status, 0) << run.err;

    double peak = 0;
    for (double v : expected)
        peak = std::max(peak, std::abs(v));
    std::istringstream lines(run.out);
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        int index;
        double t, v;
        if (std::sscanf(line.c_str(), "%d %lf %lf", &index, &t, &v) != 3)
            continue;
        ASSERT_LT(index, points);
        EXPECT_NEAR(t, curves.time[index], 1e-6 * to);
        EXPECT_NEAR(v, expected[index], 0.005 * peak) << "t = " << t;
        ++rows;
    }
    EXPECT_EQ(rows, points);
}

INSTANTIATE_TEST_SUITE_P(Cases, TranSpiceTest, testing::ValuesIn(kCases), zentavo::test::caseName);

}  // namespace tran_spice_test
