// The cascade's netlist against ngspice: the simulated |V(out)| of the chained
// stages, op-amps included, is the library's cascade response.
#include "circuit/cascade.h"
#include "circuit/netlist.h"
#include "tests/circuit/case_table.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace cascade_spice_test {

using namespace zentavo::circuit;

struct SpiceCase {
    const char *name;
    Prototype prototype;
    double fl, fh;
    OpAmp opamp;
};

const SpiceCase kCases[] = {
    {"butterworth_2", {Family::Butterworth, 2, 1}, 9512.49, 10512.49, OpAmp{}},
    {"chebyshev_3_fast_opamp", {Family::Chebyshev, 3, 0.5}, 900, 1100, OpAmp{100e6, 1e6}},
    {"bessel_5_slow_opamp", {Family::Bessel, 5, 1}, 800, 1250, OpAmp{1e6, 1e5}},
};

class CascadeSpice : public testing::TestWithParam<SpiceCase> {};

TEST_P(CascadeSpice, SimulatedGainMatchesTheLibraryAtEveryFrequency)
{
    const SpiceCase &c = GetParam();
    const std::vector<Section> stages = designCascade({c.prototype, c.fl, c.fh, 1, 10e-9}).parts;
    ASSERT_FALSE(stages.empty());
    std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zentavo-cascade-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string circuit = dir + "/cascade.cir", data = dir + "/response.txt", log = dir + "/log.txt";
    const SweepRange range{c.fl / 2, c.fh * 2, 301};
    std::string text = netlist(std::span<const Section>(stages), c.opamp, range);
    const std::string end = ".end\n";
    ASSERT_TRUE(text.ends_with(end));
    text.resize(text.size() - end.size());
    std::ofstream(circuit) << text << ".control\nrun\nwrdata " << data << " vm(out)\n.endc\n" << end;
    const int status = std::system((std::string(NGSPICE_PATH) + " -b " + circuit + " > " + log + " 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << zentavo::test::readText(log);

    std::istringstream lines(zentavo::test::readText(data));
    int compared = 0;
    for (std::string line; std::getline(lines, line);) {
        double f, magnitude;
        if (std::sscanf(line.c_str(), "%lf %lf", &f, &magnitude) != 2)
            continue;
        const double expected = 20 * std::log10(std::abs(cascadeTransfer(stages, c.opamp, f)));
        EXPECT_NEAR(20 * std::log10(magnitude), expected, 0.01) << f << " Hz";
        ++compared;
    }
    EXPECT_GT(compared, 250);
    for (const std::string &path : {circuit, data, log})
        std::remove(path.c_str());
    ::rmdir(dir.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeSpice, testing::ValuesIn(kCases), zentavo::test::caseName);

}  // namespace cascade_spice_test
