// Parts designed for the op-amp, simulated by ngspice with the netlist's own
// op-amp: the book's fourth-order example on a 3 MHz op-amp peaks at gain 1
// and is 3 dB down at 9,500 and 10,500 Hz, as designed.
#include "circuit/cascade.h"
#include "circuit/compensation.h"
#include "circuit/netlist.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace compensation_spice_test {

using namespace zentavo::circuit;

std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// |V(out)| by frequency, simulated from `stages` with `opamp`.
std::map<double, double> simulate(const std::vector<Section> &stages, const OpAmp &opamp, const SweepRange &range)
{
    std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zentavo-comp-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr)
        return {};
    const std::string circuit = dir + "/cascade.cir", data = dir + "/response.txt", log = dir + "/log.txt";
    std::string text = netlist(std::span<const Section>(stages), opamp, range);
    text.resize(text.size() - std::string(".end\n").size());
    std::ofstream(circuit) << text << ".control\nrun\nwrdata " << data << " vm(out)\n.endc\n.end\n";
    const int status = std::system((std::string(NGSPICE_PATH) + " -b " + circuit + " > " + log + " 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(log);
    std::map<double, double> response;
    std::istringstream lines(readFile(data));
    for (std::string line; std::getline(lines, line);) {
        double f, magnitude;
        if (std::sscanf(line.c_str(), "%lf %lf", &f, &magnitude) == 2)
            response[f] = magnitude;
    }
    for (const std::string &path : {circuit, data, log})
        std::remove(path.c_str());
    ::rmdir(dir.c_str());
    return response;
}

// |V(out)| at `f` between the two simulated points around it, linear in f.
double at(const std::map<double, double> &response, double f)
{
    const auto above = response.lower_bound(f);
    if (above == response.begin() || above == response.end())
        return NAN;
    const auto below = std::prev(above);
    const double t = (f - below->first) / (above->first - below->first);
    return below->second + t * (above->second - below->second);
}

TEST(CompensationSpice, BookExampleLandsOnItsBandInNgspice)
{
    const OpAmp opamp{3e6, 2e5};
    const CascadeDesign design = designCascade({{Family::Butterworth, 2}, 9500, 10500, -1, 10e-9});
    const CascadeCompensation compensation = compensateCascade(design, opamp);
    ASSERT_TRUE(compensation.exists());
    const std::map<double, double> built = simulate(compensation.design.parts, opamp, {9000, 11000, 20001});
    const std::map<double, double> plain = simulate(design.parts, opamp, {9000, 11000, 20001});
    ASSERT_GT(built.size(), 10000u);
    double peak = 0;
    for (const auto &[f, magnitude] : built)
        peak = std::max(peak, magnitude);
    EXPECT_NEAR(peak, 1, 1e-4);
    EXPECT_NEAR(at(built, 9500) / peak, std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(at(built, 10500) / peak, std::sqrt(0.5), 1e-4);
    // The ideal op-amp's parts on the same op-amp miss the band.
    EXPECT_LT(at(plain, 10500), 0.5);
}

}  // namespace compensation_spice_test
