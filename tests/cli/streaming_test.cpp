// The long CSVs of zentavo-calc written as they are made: the same text as
// the engine's whole curves, in a memory that stays flat however
// many points and stages.
#include "circuit/defaults.h"
#include "circuit/noise.h"
#include "circuit/opamp.h"
#include "circuit/response.h"
#include "circuit/time_response.h"
#include "circuit/units.h"
#include "tests/cli/run_calc.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

extern char **environ;

namespace streaming_test {

using namespace zentavo::circuit;
using zentavo::test::Finished;
using zentavo::test::runCalc;

const std::vector<std::string> kGroup{"8.2", "0.082", "33", "100"};
const std::vector<std::string> kOtherGroup{"20", "0.5", "300", "10"};

std::vector<std::string> fieldsOf(int stages)
{
    std::vector<std::string> fields;
    for (int i = 0; i < stages; ++i) {
        const std::vector<std::string> &group = i % 2 == 0 ? kGroup : kOtherGroup;
        fields.insert(fields.end(), group.begin(), group.end());
    }
    return fields;
}

std::vector<Section> stagesOf(int stages)
{
    std::vector<Section> parts;
    for (int i = 0; i < stages; ++i)
        parts.push_back(i % 2 == 0 ? partsFromPageUnits(8.2, 0.082, 33, 100) : partsFromPageUnits(20, 0.5, 300, 10));
    return parts;
}

std::vector<std::string> command(const std::string &name, int stages, const std::vector<std::string> &options)
{
    std::vector<std::string> args{name};
    const std::vector<std::string> fields = fieldsOf(stages);
    args.insert(args.end(), fields.begin(), fields.end());
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// ---- the streamed text is the whole curve's ----------------------------------------

// Each expected text from the engine's whole-curve functions, written as the
// CSVs are: frequencies and times shortest, values with 12 digits.
std::string responseOf(int stages, const std::optional<OpAmp> &opamp, int points, bool delay)
{
    const std::vector<Section> parts = stagesOf(stages);
    const SweepRange range{defaultSweep(parts).from, defaultSweep(parts).to, points};
    const std::vector<ResponsePoint> curve = sweep(parts, opamp, range);
    if (!delay)
        return responseCsv(curve);
    std::vector<double> frequencies;
    for (const ResponsePoint &p : curve)
        frequencies.push_back(p.frequency);
    const std::vector<double> delays = groupDelays(parts, opamp, frequencies);
    std::string csv = "f_hz,gain_db,phase_deg,group_delay_s\n";
    for (std::size_t i = 0; i < curve.size(); ++i)
        csv += shortestDecimal(curve[i].frequency) + "," + decimal(curve[i].gainDb) + "," + decimal(curve[i].phaseDeg)
               + "," + decimal(delays[i]) + "\n";
    return csv;
}

std::string noiseOf(int stages, const OpAmp &opamp, int points)
{
    const std::vector<Section> parts = stagesOf(stages);
    OpAmp noisy = opamp;
    noisy.en = 4 * 1e-9;
    noisy.in = 2 * 1e-12;
    const NoiseInputs inputs;
    const NoiseCurves curves =
        noiseCurves(parts, noisy, inputs, {defaultSweep(parts).from, defaultSweep(parts).to, points});
    std::string csv = "f_hz,total";
    for (int i = 1; i <= stages; ++i)
        for (const char *source : {"r1", "r2", "r3", "en", "in"})
            csv += "," + std::to_string(i) + "." + source;
    csv += "\n";
    for (std::size_t p = 0; p < curves.frequency.size(); ++p) {
        csv += shortestDecimal(curves.frequency[p]) + "," + decimal(curves.total[p]);
        for (const auto &stage : curves.sources)
            for (const std::vector<double> &source : stage)
                csv += "," + decimal(source[p]);
        csv += "\n";
    }
    return csv;
}

std::string timeOf(int stages, const std::optional<OpAmp> &opamp, int points, bool burst)
{
    const std::vector<Section> parts = stagesOf(stages);
    const TimeFigures figures = timeFigures(parts, opamp);
    const TimeCurves curves = timeCurves(parts, opamp, figures.fm, defaultTimeSpan(figures), points);
    std::string csv = "t_s,v\n";
    for (std::size_t i = 0; i < curves.time.size(); ++i)
        csv += shortestDecimal(curves.time[i]) + "," + decimal((burst ? curves.burst : curves.step)[i]) + "\n";
    return csv;
}

struct SameTextCase {
    const char *name;
    std::vector<std::string> args;
    std::string (*expected)();
};

constexpr OpAmp kSlowOpAmp{1e6, kDefaultOpenLoopGain};

// Sizes from two rows to many times the writer's block.
const SameTextCase kSameTextCases[] = {
    {"ResponseTwoPoints", command("response", 1, {"--points", "2"}),
     [] { return responseOf(1, std::nullopt, 2, false); }},
    {"ResponseManyBlocks", command("response", 3, {"--points", "20000", "--gbw", "1e6"}),
     [] { return responseOf(3, kSlowOpAmp, 20000, false); }},
    {"ResponseGroupDelay", command("response", 2, {"--points", "9000", "--group-delay", "--gbw", "1e6"}),
     [] { return responseOf(2, kSlowOpAmp, 9000, true); }},
    {"NoiseTwoPoints", command("noise", 1, {"--csv", "--points", "2", "--en", "4", "--in", "2"}),
     [] { return noiseOf(1, OpAmp{}, 2); }},
    {"NoiseManyBlocks", command("noise", 4, {"--csv", "--points", "3000", "--en", "4", "--in", "2", "--gbw", "1e6"}),
     [] { return noiseOf(4, kSlowOpAmp, 3000); }},
    {"StepTwoPoints", command("step", 1, {"--points", "2"}), [] { return timeOf(1, std::nullopt, 2, false); }},
    {"StepManyBlocks", command("step", 3, {"--points", "30000", "--gbw", "1e6"}),
     [] { return timeOf(3, kSlowOpAmp, 30000, false); }},
    {"BurstManyBlocks", command("step", 2, {"--burst", "--points", "30000"}),
     [] { return timeOf(2, std::nullopt, 30000, true); }},
};

class SameTextTest : public testing::TestWithParam<SameTextCase> {};

TEST_P(SameTextTest, StreamedCsvIsTheWholeCurvesText)
{
    const SameTextCase &c = GetParam();
    const Finished run = runCalc(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string expected = c.expected();
    ASSERT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected) << "first difference at byte "
                                     << std::ranges::mismatch(run.out, expected).in1 - run.out.begin();
}

INSTANTIATE_TEST_SUITE_P(Cases, SameTextTest, testing::ValuesIn(kSameTextCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- memory ---------------------------------------------------------------------------

// What a run wrote, read through a pipe a block at a time, with its address
// space limited to `limit` bytes: an allocation beyond it fails and the
// program ends on it. A limit on what is mapped bounds what is resident, and
// unlike a child's peak resident size it is not mixed with the forking
// test's own.
struct Measured {
    int status = -1;
    std::size_t lines = 0;
    std::string lastLine;
};

Measured runLimited(const std::vector<std::string> &args, rlim_t limit)
{
    std::vector<std::string> words{ZENTAVO_CALC_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only what is safe after fork in a threaded program.
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Measured measured;
    std::vector<char> block(1 << 16);
    std::string line;
    for (ssize_t got; pid > 0 && (got = ::read(pipeFds[0], block.data(), block.size())) != 0;) {
        if (got < 0)
            continue;
        for (const char *p = block.data(), *end = p + got; p != end;) {
            const char *newline = std::find(p, end, '\n');
            line.append(p, newline);
            if (newline != end) {
                ++measured.lines;
                measured.lastLine.swap(line);
                line.clear();
                ++newline;
            }
            p = newline;
        }
    }
    ::close(pipeFds[0]);
    int wait = 0;
    if (pid > 0 && ::waitpid(pid, &wait, 0) == pid && WIFEXITED(wait))
        measured.status = WEXITSTATUS(wait);
    return measured;
}

struct MemoryCase {
    const char *name;
    std::vector<std::string> args;
    std::string (*lastFirstColumn)();  // the sweep's or span's end as the CSV writes it
};

constexpr int kMillion = 1000000;
// The program maps about 50 MB, Qt and ICU's data included, and keeps 9 MB
// resident; holding a million rows took 130 MB mapped for the lightest of
// these CSVs (step's), 1.3 GB for ten stages of noise.
constexpr rlim_t kAddressSpace = rlim_t{100} << 20;

std::string sweepEnd(int stages)
{
    return shortestDecimal(defaultSweep(stagesOf(stages)).to);
}

// The span follows the settling with the op-amp, when there is one.
std::string spanEnd(int stages, const std::optional<OpAmp> &opamp = std::nullopt)
{
    return shortestDecimal(defaultTimeSpan(timeFigures(stagesOf(stages), opamp)));
}

const MemoryCase kMemoryCases[] = {
    {"NoiseTenStages", command("noise", 10, {"--csv", "--points", "1000000"}), [] { return sweepEnd(10); }},
    {"ResponseTenStages", command("response", 10, {"--points", "1000000", "--gbw", "1e6"}),
     [] { return sweepEnd(10); }},
    {"ResponseGroupDelay", command("response", 4, {"--points", "1000000", "--group-delay"}),
     [] { return sweepEnd(4); }},
    {"StepFourStages", command("step", 4, {"--points", "1000000", "--gbw", "1e6"}),
     [] { return spanEnd(4, kSlowOpAmp); }},
    {"BurstFourStages", command("step", 4, {"--points", "1000000", "--burst"}), [] { return spanEnd(4); }},
};

class MemoryTest : public testing::TestWithParam<MemoryCase> {};

// The sanitizers reserve terabytes of shadow memory: no limit on the
// address space holds there.
TEST_P(MemoryTest, MillionRowsFitInAHundredMegabytes)
{
#ifdef ZENTAVO_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory takes more address space than the limit";
#endif
    const MemoryCase &c = GetParam();
    const Measured run = runLimited(c.args, kAddressSpace);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, std::size_t{kMillion} + 1);
    EXPECT_EQ(run.lastLine.substr(0, run.lastLine.find(',')), c.lastFirstColumn());
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryTest, testing::ValuesIn(kMemoryCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace streaming_test
