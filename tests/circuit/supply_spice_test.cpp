// The supply as the netlists model it, run by ngspice: on a single supply the
// output rests at Vref and the AC response is the dual supply's.
#include "circuit/netlist.h"
#include "circuit/supply.h"
#include "tests/circuit/case_table.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace supply_spice_test {

using namespace zentavo::circuit;

struct Point {
    double f, magnitude, phase;
};

struct Simulated {
    double outputDc = NAN;
    std::vector<Point> ac;
};

// The netlist as written with a control block: the operating point's v(out),
// then the netlist's .ac written point by point.
Simulated simulate(const std::string &netlist)
{
    zentavo::test::TempFolder folder;
    const std::string cir = folder.path("filter.cir").toStdString(), ac = folder.path("ac.txt").toStdString();
    const std::string end = ".end\n";
    EXPECT_TRUE(netlist.ends_with(end));
    const std::string control =
        ".control\nset numdgt=12\nop\nprint v(out)\nrun\nwrdata " + ac + " vm(out) vp(out)\n.endc\n";
    EXPECT_TRUE(zentavo::test::writeFile(
        QString::fromStdString(cir),
        QByteArray::fromStdString(netlist.substr(0, netlist.size() - end.size()) + control + end)));
    const std::string log = folder.path("log.txt").toStdString();
    const int status = std::system((std::string(NGSPICE_PATH) + " -b " + cir + " > " + log + " 2>&1").c_str());
    const std::string output = zentavo::test::readFile(QString::fromStdString(log)).toStdString();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    Simulated run;
    if (const std::size_t at = output.find("v(out) = "); at != std::string::npos)
        run.outputDc = std::strtod(output.c_str() + at + 9, nullptr);
    std::istringstream lines(zentavo::test::readFile(QString::fromStdString(ac)).toStdString());
    for (std::string line; std::getline(lines, line);) {
        Point p;
        double f2;
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &p.f, &p.magnitude, &f2, &p.phase) == 4)
            run.ac.push_back(p);
    }
    return run;
}

struct SupplyCase {
    const char *name;
    std::vector<Section> stages;
    OpAmp opamp;
    Supply single;
    double dual;  // the dual supply of the same span
};

OpAmp railToRail()
{
    OpAmp o{1e6, 4e5};
    o.swingLow = o.swingHigh = 0.025;
    return o;
}

const SupplyCase kCases[] = {
    {"OneStageFiveVolts", {*idealDesign(900, 1100, 2, 10e-9, 5)}, railToRail(), singleSupply(5), 2.5},
    {"HighQOffCentreReference", {*idealDesign(990, 1010, 1, 10e-9, 20)}, railToRail(), singleSupply(12, 4), 6},
    {"TwoStagesSwingUnknown",
     {*idealDesign(800, 1000, 1, 10e-9, 4), *idealDesign(1000, 1250, 1, 10e-9, 4)},
     OpAmp{},
     singleSupply(9),
     4.5},
};

class SupplyNetlist : public testing::TestWithParam<SupplyCase> {};

TEST_P(SupplyNetlist, RestsAtVrefAndRespondsAsOnADualSupply)
{
    const SupplyCase &c = GetParam();
    const SweepRange range{300, 3000, 81};
    const Simulated single = simulate(netlist(c.stages, c.opamp, range, c.single));
    const Simulated dual = simulate(netlist(c.stages, c.opamp, range, dualSupply(c.dual)));
    // A follower of Vref at DC (the capacitors open), short by the open-loop gain.
    const double rest = c.single.vref * c.opamp.a0 / (1 + c.opamp.a0);
    EXPECT_NEAR(single.outputDc, rest, 1e-9 * rest);
    EXPECT_NEAR(dual.outputDc, 0, 1e-6);
    ASSERT_EQ(single.ac.size(), dual.ac.size());
    ASSERT_GT(single.ac.size(), 80u);
    for (std::size_t i = 0; i < single.ac.size(); ++i) {
        EXPECT_DOUBLE_EQ(single.ac[i].f, dual.ac[i].f);
        EXPECT_NEAR(single.ac[i].magnitude, dual.ac[i].magnitude, 1e-9 * dual.ac[i].magnitude) << single.ac[i].f;
        EXPECT_NEAR(single.ac[i].phase, dual.ac[i].phase, 1e-9) << single.ac[i].f;
    }
    // And the response is the engine's, the supply left out.
    for (const Point &p : single.ac) {
        std::complex<double> h = 1;
        for (const Section &s : c.stages)
            h *= transfer(s, c.opamp, p.f);
        EXPECT_NEAR(p.magnitude, std::abs(h), 1e-6 * std::abs(h)) << p.f;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SupplyNetlist, testing::ValuesIn(kCases), zentavo::test::caseName);

struct LimitCase {
    const char *name;
    double above;  // V the non-inverting input is pulled above Vref
    double outputDc;
};

// At DC the stage follows its non-inverting input (R3 closes the loop, the
// capacitors are open): pulled up, the output follows it to the swing's
// limit and stops there.
const LimitCase kLimitCases[] = {
    {"InsideTheSwing", 2.4, 4.9},
    {"BeyondTheSwing", 2.49, 5 - 0.025},
};

class SupplyNetlistLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(SupplyNetlistLimits, OutputStopsAtTheSwing)
{
    const LimitCase &c = GetParam();
    const Section stage = *idealDesign(900, 1100, 2, 10e-9, 5);
    std::string text = netlist(std::span(&stage, 1), railToRail(), {300, 3000, 11}, singleSupply(5));
    const std::string pin = "xu1 ref inm out opamp\n";
    ASSERT_NE(text.find(pin), std::string::npos);
    text.replace(text.find(pin), pin.size(), "vup up ref dc " + shortestDecimal(c.above) + "\nxu1 up inm out opamp\n");
    EXPECT_NEAR(simulate(text).outputDc, c.outputDc, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, SupplyNetlistLimits, testing::ValuesIn(kLimitCases), zentavo::test::caseName);

}  // namespace supply_spice_test
