// The noise engine against ngspice's .noise on the program's own netlist:
// the output density at fm and the band's rms, op-amps and their noise included.
#include "circuit/cascade.h"
#include "circuit/netlist.h"
#include "circuit/noise.h"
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

namespace noise_spice_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;

// Both figures start as NaN in simulate(), so one that could not be read back fails the
// EXPECT_NEAR that uses it, since no comparison with NaN holds.
struct Simulated {
    double firstDensity;  // onoise_spectrum at the sweep's first point
    double total;         // onoise_total over the sweep
};

// Runs the netlist as written, with a control block that writes the
// spectrum and the integrated total.
Simulated simulate(const std::string &netlist)
{
    // mkdtemp replaces the six X's in place, so the path must be a mutable string. The unique
    // folder keeps tests that run at the same time from overwriting each other's files.
    std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zentavo-noise-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr)
        ADD_FAILURE() << "cannot create " << dir;
    const std::string cir = dir + "/filter.cir", spectrum = dir + "/spectrum.txt", log = dir + "/log.txt";
    const std::string end = ".end\n";
    // The control block has to stand before ".end", which is therefore cut off by its length and
    // written again after the block; the check makes sure that ".end" is what the cut removes.
    EXPECT_TRUE(netlist.ends_with(end));
    // The temporary stream closes at the end of this statement, so the netlist is complete on disk
    // before ngspice opens it. wrdata and print look names up in the current plot, so each needs
    // its setplot first: noise1 holds the spectrum, noise2 the integrated total.
    std::ofstream(cir) << netlist.substr(0, netlist.size() - end.size()) << ".control\nrun\nsetplot noise1\nwrdata "
                       << spectrum << " onoise_spectrum\nsetplot noise2\nprint onoise_total\n.endc\n"
                       << end;
    const int status = std::system((std::string(NGSPICE_PATH) + " -b " + cir + " > " + log + " 2>&1").c_str());
    const std::string output = zentavo::test::readText(log);
    // std::system returns a wait status and not the exit code, hence the two macros.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    Simulated result{NAN, NAN};
    double f = 0;
    // Each wrdata line holds the frequency and then the value, and one sscanf takes the first pair
    // only, which is the sweep's first point.
    std::sscanf(zentavo::test::readText(spectrum).c_str(), "%lf %lf", &f, &result.firstDensity);
    // The total comes from the printed log. The label is 15 characters long, so the number starts
    // at + 15, and strtod stops at the first character that cannot belong to it.
    const std::size_t at = output.find("onoise_total = ");
    if (at != std::string::npos)
        result.total = std::strtod(output.c_str() + at + 15, nullptr);
    // rmdir removes only an empty folder, so the files go first.
    for (const char *file : {cir.c_str(), spectrum.c_str(), log.c_str()})
        std::remove(file);
    ::rmdir(dir.c_str());
    return result;
}

struct NoiseSpiceCase {
    const char *name;
    std::vector<Section> stages;
    OpAmp opamp;  // with its noise
};

// In both idealDesign rows the last argument is the centre over the bandwidth: 1000 / (1100 - 900)
// = 5 and 1000 / (1010 - 990) = 50. Zero en and in leave the resistors as the only noise sources.
const NoiseSpiceCase kCases[] = {
    {"SingleStage", {*idealDesign(900, 1100, 2, 10e-9, 5)}, OpAmp{kDefaultGbw, kDefaultOpenLoopGain, 10e-9, 1e-12}},
    {"SingleStageHighQSlowOpAmp", {*idealDesign(990, 1010, 5, 10e-9, 50)}, OpAmp{1e6, 1e5, 5e-9, 3e-12}},
    {"SingleStageResistorsOnly",
     {equalCapacitors(8.2e3, 330, 68e3, 22e-9)},
     OpAmp{kDefaultGbw, kDefaultOpenLoopGain, 0, 0}},
    {"ThreeStageCascade", designCascade({{Family::Chebyshev, 3, 0.5}, 900, 1100, 4, 10e-9}).parts,
     OpAmp{kDefaultGbw, kDefaultOpenLoopGain, 10e-9, 1e-12}},
    {"ThreeStageCascadeFastOpAmp", designCascade({{Family::Butterworth, 3}, 9e3, 11e3, 1, 1e-9}).parts,
     OpAmp{100e6, 1e6, 4e-9, 0.5e-12}},
};

class NoiseSpice : public testing::TestWithParam<NoiseSpiceCase> {};

// The engine's own fm and band ends set ngspice's sweeps, so this compares noise levels at those
// frequencies, not the choice of the frequencies.
TEST_P(NoiseSpice, DensityAtFmAndBandRmsAgreeWithin1Percent)
{
    const NoiseSpiceCase &c = GetParam();
    const NoiseFigures engine = noiseFigures(c.stages, c.opamp, NoiseInputs{});

    // ngspice's sweep starts exactly at its first frequency.
    const Simulated atFm = simulate(noiseNetlist(c.stages, c.opamp, {engine.fm, engine.fm * 1.001, 2}));
    // Dividing by the engine's value makes the 0.01 a relative bound, whatever the noise level.
    EXPECT_NEAR(atFm.firstDensity / engine.atFm.total, 1, 0.01)
        << atFm.firstDensity << " against " << engine.atFm.total;

    // ngspice integrates over its own sweep points, so the band gets a fine grid of 2001 where the
    // run at fm needs only its first point.
    const Simulated band = simulate(noiseNetlist(c.stages, c.opamp, {engine.band.from, engine.band.to, 2001}));
    EXPECT_NEAR(band.total / engine.band.rms, 1, 0.01) << band.total << " against " << engine.band.rms;
}

INSTANTIATE_TEST_SUITE_P(Cases, NoiseSpice, testing::ValuesIn(kCases), zentavo::test::caseName);

// The netlist ngspice runs as it stands prints the spectrum over the sweep.
TEST(NoiseNetlist, RunsAsItStands)
{
    const Section stage = *idealDesign(900, 1100, 2, 10e-9, 5);
    const std::string text = noiseNetlist(std::span(&stage, 1), OpAmp{}, {10, 1e5, 41});
    // The 41 points span four decades from 10 Hz to 100 kHz, which makes (41 - 1) / 4 = 10 points
    // per decade.
    EXPECT_NE(text.find(".noise v(out) vin dec 10 10 1e+05\n"), std::string::npos) << text;
    char dir[] = "/tmp/zentavo-noise-netlist-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string cir = std::string(dir) + "/filter.cir", log = std::string(dir) + "/log.txt";
    std::ofstream(cir) << text;
    const int status = std::system((std::string(NGSPICE_PATH) + " -b " + cir + " > " + log + " 2>&1").c_str());
    const std::string output = zentavo::test::readText(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("onoise_spectrum"), std::string::npos) << output;
    EXPECT_NE(output.find("onoise_total"), std::string::npos) << output;
    // Leaving out the first letter matches both "Error" and "error", so a message in the log fails
    // the test even if the exit status is zero.
    EXPECT_EQ(output.find("rror"), std::string::npos) << output;
    std::remove(cir.c_str());
    std::remove(log.c_str());
    ::rmdir(dir);
}

}  // namespace noise_spice_test
