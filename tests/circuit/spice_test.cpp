// The library against a circuit simulator: ngspice runs the netlist of each
// filter and its peak and half-power points must match realisedFigures.
#include "circuit/netlist.h"
#include "circuit/opamp.h"
#include "tests/circuit/case_table.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace spice_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;

// A temporary folder for one simulation, removed with its files afterwards.
class Scratch {
public:
    // mkdtemp replaces the trailing XXXXXX in place, hence the writable data() of the member
    // string. The name is unique, so simulations running at the same time do not share files.
    // ADD_FAILURE is used because a constructor cannot hold a fatal assertion.
    Scratch()
    {
        const char *dir = std::getenv("TMPDIR");
        m_path = std::string(dir != nullptr ? dir : "/tmp") + "/zentavo-spice-XXXXXX";
        if (::mkdtemp(m_path.data()) == nullptr)
            ADD_FAILURE() << "cannot create " << m_path;
    }
    // rmdir removes only an empty folder, so each file a simulation writes must be in this list.
    // Names that were not written, such as response.txt after a bare runNgspice, are simply not
    // found.
    ~Scratch()
    {
        for (const char *name : {"filter.cir", "response.txt", "log.txt"})
            std::remove(file(name).c_str());
        ::rmdir(m_path.c_str());
    }
    // A copy would delete the folder in its destructor while the other object still uses it.
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    std::string file(const char *name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Runs `ngspice -b` on the netlist; returns its exit status and its log.
std::pair<int, std::string> runNgspice(const Scratch &scratch, const std::string &netlist)
{
    // The temporary stream is closed at the end of this statement, so the netlist is complete on
    // disk before ngspice opens it.
    std::ofstream(scratch.file("filter.cir")) << netlist;
    const std::string command =
        std::string(NGSPICE_PATH) + " -b " + scratch.file("filter.cir") + " > " + scratch.file("log.txt") + " 2>&1";
    // system returns a wait status, not the exit code, so it is unpacked below; -1 stands for
    // anything but a normal exit.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, zentavo::test::readText(scratch.file("log.txt"))};
}

// Logarithmic on both axes, which is what the interpolations in crossing and measure work on.
struct Sample {
    double lnF, db;
};

// The netlist with a control block that writes |V(out)| per frequency.
std::vector<Sample> simulate(const Scratch &scratch, const std::string &netlist)
{
    const std::string end = ".end\n";
    EXPECT_TRUE(netlist.ends_with(end));
    const std::string control = ".control\nrun\nwrdata " + scratch.file("response.txt") + " vm(out)\n.endc\n";
    // The control block has to stand before .end, so the closing line is cut off and put back
    // after it.
    const auto [status, log] = runNgspice(scratch, netlist.substr(0, netlist.size() - end.size()) + control + end);
    EXPECT_EQ(status, 0) << log;
    std::vector<Sample> samples;
    std::istringstream lines(zentavo::test::readText(scratch.file("response.txt")));
    for (std::string line; std::getline(lines, line);) {
        double f, magnitude;
        // A wrdata row holds the frequency and then the value; lines that do not start with two
        // numbers are skipped.
        if (std::sscanf(line.c_str(), "%lf %lf", &f, &magnitude) == 2)
            samples.push_back({std::log(f), 20 * std::log10(magnitude)});
    }
    return samples;
}

// Where the simulated curve crosses `db` between samples i and i + 1, in ln f.
double crossing(const std::vector<Sample> &s, std::size_t i, double db)
{
    // Works on rising and falling slopes alike: from -2 dB to -4 dB, a level of -3 dB lies half
    // way. The two samples must differ in level.
    return s[i].lnF + (db - s[i].db) * (s[i + 1].lnF - s[i].lnF) / (s[i + 1].db - s[i].db);
}

// f0, low and high are in Hz; g is a plain factor, not dB.
struct Measured {
    double f0, g, low, high;
};

// Peak by a parabola through the highest sample and its neighbours; the
// half-power points by linear interpolation in ln f.
Measured measure(const std::vector<Sample> &s)
{
    const auto top = static_cast<std::size_t>(std::ranges::max_element(s, {}, &Sample::db) - s.begin());
    // The parabola needs a neighbour on each side, so the peak may not be the first or last
    // sample.
    EXPECT_GT(top, 0u);
    EXPECT_LT(top + 1, s.size());
    const double y0 = s[top - 1].db, y1 = s[top].db, y2 = s[top + 1].db, h = s[top + 1].lnF - s[top].lnF;
    // Vertex of the parabola through three equally spaced points, relative to the middle one. For
    // levels -1, 0, -3 the offset is -0.25 h and the peak 0.125 dB above the middle sample.
    const double offset = 0.5 * h * (y0 - y2) / (y0 - 2 * y1 + y2);
    const double peakDb = y1 - 0.25 * (y0 - y2) * offset / h;
    const double halfDb = peakDb - 10 * std::log10(2.0);
    // Both indices walk outwards from the peak and stop at the first sample no longer above the
    // half-power level, or at the end of the sweep. The crossings then lie just above lowIndex and
    // just below highIndex, which is why the upper one starts from highIndex - 1.
    std::size_t lowIndex = top, highIndex = top;
    while (lowIndex > 0 && s[lowIndex].db > halfDb)
        --lowIndex;
    while (highIndex + 1 < s.size() && s[highIndex].db > halfDb)
        ++highIndex;
    // A walk that ran out of samples ends on one still above the level, and this is where it
    // shows.
    EXPECT_LT(s[lowIndex].db, halfDb) << "the sweep does not reach the lower half-power point";
    EXPECT_LT(s[highIndex].db, halfDb) << "the sweep does not reach the upper half-power point";
    return {std::exp(s[top].lnF + offset), std::pow(10, peakDb / 20), std::exp(crossing(s, lowIndex, halfDb)),
            std::exp(crossing(s, highIndex - 1, halfDb))};
}

struct SpiceCase {
    const char *name;
    Section parts;
    OpAmp opamp;
};

// The idealDesign results are dereferenced while the table is built, before any test runs, so a
// new row must ask for a design that exists.
const SpiceCase kCases[] = {
    {"LowQ", equalCapacitors(10e3, 10e3, 10e3, 10e-9), OpAmp{}},
    {"TextbookTL071", equalCapacitors(7957.747, 80.381, 31830.989, 100e-9), OpAmp{}},
    {"HighQ", *idealDesign(990, 1010, 5, 10e-9, 50), OpAmp{}},
    {"UnequalCapacitors", {8.2e3, 82, 33e3, 220e-9, 47e-9}, OpAmp{}},
    {"SlowOpAmp", equalCapacitors(7957.747, 80.381, 31830.989, 100e-9), OpAmp{20e3, 1e5}},
    {"FastOpAmpHighQ", *idealDesign(990, 1010, 5, 10e-9, 50), OpAmp{100e6, 1e6}},
    {"HighFrequencyModestOpAmp", equalCapacitors(1e3, 100, 10e3, 1e-9), OpAmp{1e6, 2e5}},
};

class SpiceTest : public testing::TestWithParam<SpiceCase> {};

TEST_P(SpiceTest, SimulatedPeakAndHalfPowerPointsMatchTheLibrary)
{
    const SpiceCase &c = GetParam();
    const Figures expected = realisedFigures(c.parts, c.opamp);
    // Around the band, finely enough that interpolation errors stay far below 0.5 %.
    const double halfWidth = 1 / (2 * expected.q);
    // Lower half-power point of a second-order band-pass. The two points multiply to f0 squared,
    // so a sweep from f0 / span to f0 * span reaches past both by the factor 1.5. For Q 50,
    // halfWidth is 0.01, the lower point 0.990 f0 and span about 1.515.
    const double expectedLow = expected.f0 * (std::sqrt(1 + halfWidth * halfWidth) - halfWidth);
    const double span = 1.5 * expected.f0 / expectedLow;
    const SweepRange range{expected.f0 / span, expected.f0 * span, 4001};
    Scratch scratch;
    const std::vector<Sample> samples = simulate(scratch, netlist(c.parts, c.opamp, range));
    // A failed ngspice run leaves few samples or none; stop here, since measure needs a peak with
    // neighbours.
    ASSERT_GT(samples.size(), 1000u);
    const Measured m = measure(samples);
    EXPECT_NEAR(m.f0, expected.f0, 0.005 * expected.f0) << "peak frequency";
    EXPECT_NEAR(m.g, expected.g, 0.005 * expected.g) << "peak gain";
    EXPECT_NEAR(m.high - m.low, expected.b, 0.005 * expected.b) << "half-power bandwidth";
    // Q comes from the measured figures alone, so it checks the peak frequency and bandwidth
    // together.
    EXPECT_NEAR(m.f0 / (m.high - m.low), expected.q, 0.005 * expected.q) << "Q";
}

INSTANTIATE_TEST_SUITE_P(Filters, SpiceTest, testing::ValuesIn(kCases), zentavo::test::caseName);

// Extreme designs with the netlist's own default sweep: what ngspice finds
// agrees with what `check` reports (realisedFigures) within 0.5 %.
const SpiceCase kExtremeCases[] = {
    {"QOfOneHalf", *idealDesign(500, 2500, 0.25, 10e-9, 0.5), OpAmp{}},
    {"QOf1000WithTL071", *idealDesign(999.5, 1000.5, 1, 10e-9, 1000), OpAmp{}},
    {"QOf1000WithAFastOpAmp", *idealDesign(999.5, 1000.5, 1, 10e-9, 1000), OpAmp{1e12, 1e12}},
    {"MegohmsAndPicofarads", equalCapacitors(4.7e6, 22e3, 10e6, 10e-12), OpAmp{}},
    {"OneKilohertzOpAmp", equalCapacitors(7957.747, 80.381, 31830.989, 100e-9), OpAmp{1e3, 2e5}},
    {"OneTerahertzOpAmp", equalCapacitors(7957.747, 80.381, 31830.989, 100e-9), OpAmp{1e12, 2e5}},
};

class SpiceDefaultSweepTest : public testing::TestWithParam<SpiceCase> {};

TEST_P(SpiceDefaultSweepTest, AgreesWithTheLibrary)
{
    const SpiceCase &c = GetParam();
    const Figures expected = realisedFigures(c.parts, c.opamp);
    const SweepRange range = netlistSweep(std::span(&c.parts, 1), c.opamp);
    // An empty optional means the sweep can run; otherwise it holds the reason.
    ASSERT_FALSE(netlistSweepProblem(range));
    Scratch scratch;
    const std::vector<Sample> samples = simulate(scratch, netlist(c.parts, c.opamp, range));
    ASSERT_GE(samples.size(), 401u);
    const Measured m = measure(samples);
    // At least 20 points inside the -3 dB band.
    const auto inBand = std::ranges::count_if(
        samples, [&](const Sample &sample) { return sample.lnF > std::log(m.low) && sample.lnF < std::log(m.high); });
    // Guards the default sweep itself: with too few points in a narrow band, the interpolated peak
    // and edges would mean little.
    EXPECT_GE(inBand, 20);
    EXPECT_NEAR(m.f0, expected.f0, 0.005 * expected.f0) << "peak frequency";
    EXPECT_NEAR(m.g, expected.g, 0.005 * expected.g) << "peak gain";
    EXPECT_NEAR(m.high - m.low, expected.b, 0.005 * expected.b) << "half-power bandwidth";
}

INSTANTIATE_TEST_SUITE_P(Extreme, SpiceDefaultSweepTest, testing::ValuesIn(kExtremeCases), zentavo::test::caseName);

// ngspice's own end test would add a point every 1e-9 of the span past a
// narrow sweep's end; the netlist asks for the points it means.
TEST(NetlistTest, NarrowSweepGivesItsPoints)
{
    const Section parts = equalCapacitors(7957.747, 80.381, 31830.989, 100e-9);
    // A relative width of 1e-6, which must still be accepted; RefusesSweepsNgspiceCannotRun has
    // one of 1e-7 that is refused.
    const SweepRange range = netlistSweep(std::span(&parts, 1), OpAmp{}, 1000, 1000.001);
    ASSERT_FALSE(netlistSweepProblem(range));
    Scratch scratch;
    const std::vector<Sample> samples = simulate(scratch, netlist(parts, OpAmp{}, range));
    EXPECT_GE(samples.size(), 401u);
    // Leaves room for two points beyond the 401, but not for a run of extra ones at the end.
    EXPECT_LE(samples.size(), 403u);
}

// `problem` is only a part of the expected message, so the rest of its wording may change.
struct ProblemCase {
    const char *name;
    SweepRange range;
    const char *problem;
};

TEST(NetlistTest, RefusesSweepsNgspiceCannotRun)
{
    const ProblemCase cases[] = {
        {"TooNarrow", {1000, 1000.0001, 401}, "is too narrow for ngspice"},
        {"TooManyPoints", {1, 1e6, 2'000'000}, "points in ngspice, more than 1000000"},
        {"NoRoomToStepPastTheEnd", {1, 1.79e308, 401}, "ends too close to the largest number"},
        {"Backwards", {1000, 10, 401}, "must run from a lower to a higher frequency"},
    };
    for (const ProblemCase &c : cases) {
        const std::optional<std::string> problem = netlistSweepProblem(c.range);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << c.name << ": " << *problem;
    }
    // 401 points over 307 decades come to 2 per decade, a step of sqrt 10, and 1e308 times that
    // overflows. With 200000 points the step is about 1.0035, so the point past the end still fits
    // in a double.
    EXPECT_TRUE(netlistSweepProblem({10, 1e308, 401})) << "ngspice hangs stepping past 1e308 by sqrt 10";
    EXPECT_FALSE(netlistSweepProblem({10, 1e308, 200'000}));
}

// Calls runNgspice directly, without the control block that simulate adds, so the netlist is tried
// exactly as the library writes it.
TEST(NetlistTest, RunsInNgspiceAsItStands)
{
    const Section parts = mfbBandPass(8.2e3, 82, 33e3, 220e-9, 47e-9);
    Scratch scratch;
    const auto [status, log] = runNgspice(scratch, netlist(parts, OpAmp{}, defaultSweep(idealFigures(parts).f0)));
    EXPECT_EQ(status, 0) << log;
    // Matches both "Error" and "error", which the log could hold even when the exit status is 0.
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
}

TEST(NetlistTest, SweepsTheRangeInAtLeastTheAskedPoints)
{
    const std::string text = netlist(equalCapacitors(1e3, 1e3, 1e3, 1e-9), OpAmp{}, {10, 1e6, 401});
    // 10 Hz to 1 MHz is 5 decades, and 400 steps over 5 decades give 80 per decade. The newlines
    // on both sides make this match a whole line.
    EXPECT_NE(text.find("\n.ac dec 80 10 1e+06\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nvin in 0 dc 0 ac 1\n"), std::string::npos) << text;
}

}  // namespace spice_test
