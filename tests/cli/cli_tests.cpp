// Runs the real zentavo-calc binary and checks what it writes and returns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

// Starts the calculator binary as a child process and compares its exit status, standard output
// and standard error with fixed expectations. Both table-driven suites go through RunCalc, which
// points the child's three standard streams at temporary files and reads the results back once the
// child has ended. One suite runs a single calculation per process, the other feeds many
// tab-separated lines to one process. The last test talks to the child over pipes instead, because
// files cannot show when an answer was written.
extern char **environ;

namespace {

using testing::AllOf;
using testing::Eq;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Matcher;

// A file under the temporary directory, removed again at the end of its scope.
class TempFile {
public:
    explicit TempFile(const std::string &content = {})
    {
        // Falls back to /tmp only when TMPDIR is unset.
        const char *dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr ? dir : "/tmp") + "/zentavo-cli-XXXXXX";
        // mkstemp overwrites the six X characters in place, so path_ holds the real, unique name
        // from here on. The descriptor only serves to create the file; the content goes in through
        // a separate stream.
        const int fd = ::mkstemp(path_.data());
        EXPECT_GE(fd, 0) << "cannot create " << path_;
        ::close(fd);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // it, so a child started later sees the full content.
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() { ::unlink(path_.c_str()); }
    // A copy would share the path, and the first of the two to go out of scope would delete the
    // other's file.
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    const std::string &path() const { return path_; }
    // Opens the file afresh on each call, so it returns what another process has written there,
    // not what the constructor was given. Call it after the writer has finished.
    std::string content() const
    {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

struct Finished {
    // Exit statuses run from 0 to 255, so -1 cannot be mistaken for one; a child killed by a
    // signal ends up here.
    int status = -1;  // the exit status, or -1 when the program did not exit
    std::string out;
    std::string err;
};

// Builds the null-terminated argument array for posix_spawn. The pointers lead into the strings of
// args, so args must outlive the result and stay unchanged while it is in use.
std::vector<char *> Argv(std::vector<std::string> &args)
{
    std::vector<char *> argv{const_cast<char *>(ZENTAVO_CALC_PATH)};
    for (std::string &arg : args)
        argv.push_back(arg.data());
    // The array carries no length; the null pointer is what marks its end.
    argv.push_back(nullptr);
    return argv;
}

// Runs the binary to completion with the given arguments. Takes args by value because Argv needs
// writable strings, and table rows are const. With no input the child reads an empty file and
// meets end of input at once, rather than inheriting the test runner's standard input.
Finished RunCalc(std::vector<std::string> args, const std::string &input = {})
{
    TempFile in(input), out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.path().c_str(), O_RDONLY, 0);
    // No O_CREAT is needed, since TempFile has already created the file, and the mode argument is
    // therefore unused.
    posix_spawn_file_actions_addopen(&actions, 1, out.path().c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_TRUNC, 0);
    std::vector<char *> argv = Argv(args);
    pid_t pid = 0;
    // Returns an error number directly, with 0 for success, and hands the child this process's
    // environment.
    const int spawned = posix_spawn(&pid, ZENTAVO_CALC_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The default result has status -1, which none of the tables expects, so the caller's status
    // check fails as well.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << ZENTAVO_CALC_PATH;
        return {};
    }
    int wait = 0;
    ::waitpid(pid, &wait, 0);
    // Both files are read after the wait, when the output is complete, and before the TempFile
    // destructors remove them.
    return {WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, out.content(), err.content()};
}

// ---- one page per call ----------------------------------------------------

struct CallCase {
    // Becomes part of the test's name, so it must be unique within the table and use only
    // characters GoogleTest allows there, such as letters and digits.
    std::string name;
    std::vector<std::string> args;
    int status;
    // Matchers let one row demand the exact text and another only a fragment, as with the longer
    // error messages.
    Matcher<std::string> out;
    Matcher<std::string> err;
};

// GoogleTest prints a parameter through this operator, so failures show the case name instead of a
// dump of the object's bytes.
std::ostream &operator<<(std::ostream &os, const CallCase &c) { return os << c.name; }

std::string FrequencyLines(const std::string &f0, const std::string &b, const std::string &g, const std::string &q)
{
    return "Frekvencia: " + f0 + "\nSávszélesség: " + b + "\nErősítés: " + g + "\nJósági tényező: " + q + "\n";
}

// The order R3, R1, R2 is the order of output; the case where R1 overflows relies on the R3 line
// having been written first.
std::string ComponentsLines(const std::string &r3, const std::string &r1, const std::string &r2)
{
    return "R3: " + r3 + "\nR1: " + r1 + "\nR2: " + r2 + "\n";
}

// Must stay above kCallCases, which copies it while the file's globals are initialised in order of
// definition.
const Matcher<std::string> kUsage = HasSubstr("Usage:\n  zentavo-calc frequency R1 R2 R3 C\n");

// Status 0 means results, 1 a cleared page, 2 a fault and 64 a usage error. The expected numbers
// can be checked by hand, with resistors in kohm and capacitance in nF: for 75, 2.49, 150, 330 the
// gain is 150 / (2 * 75) = 1.000 and the bandwidth 1 / (pi * 150e3 * 330e-9) = 6.431 Hz. Tiny
// values differ by stage: 1e-400 already reads as zero and clears, while 1e-320 is still non-zero
// when read and becomes zero only when scaled, which is a fault.
const CallCase kCallCases[] = {
    // Results.
    {"FrequencyDefaults", {"frequency", "75", "2.49", "150", "330"}, 0,
     Eq(FrequencyLines("25.366 Hz", "6.431 Hz", "1.000", "3.945")), IsEmpty()},
    {"FrequencyKilohertz", {"frequency", "10", "10", "10", "10"}, 0,
     Eq(FrequencyLines("2.251 kHz", "3.183 kHz", "0.500", "0.707")), IsEmpty()},
    {"FrequencyMegahertz", {"frequency", "0.1", "0.1", "0.1", "0.1"}, 0,
     Eq(FrequencyLines("22.508 MHz", "31.831 MHz", "0.500", "0.707")), IsEmpty()},
    {"FrequencyNegativeFieldIsNoOption", {"frequency", "-75", "2.49", "150", "330"}, 0,
     Eq(FrequencyLines("24.537 Hz", "6.431 Hz", "-1.000", "3.816")), IsEmpty()},
    {"FrequencyNegativeCapacitor", {"frequency", "75", "2.49", "150", "-330"}, 0,
     Eq(FrequencyLines("-25.366 Hz", "-6.431 Hz", "1.000", "3.945")), IsEmpty()},
    {"FrequencyExponentFormKeepsItsSpace", {"frequency", "1e-30", "2.49", "1e10", "330"}, 0,
     Eq(FrequencyLines("4.823 THz", "0 Hz", " 5.0E+0039", "50000000000000000000.000")), IsEmpty()},
    {"ComponentsDefaults", {"components", "9.95", "10.05", "10", "1000", "100"}, 0,
     Eq(ComponentsLines("3.183 Mohm", "159.155 kohm", "79.617 ohm")), IsEmpty()},
    {"ComponentsSwappedEdges", {"components", "10.05", "9.95", "10", "1000", "100"}, 0,
     Eq(ComponentsLines("3.183 Mohm", "159.155 kohm", "79.617 ohm")), IsEmpty()},
    {"ComponentsNegativeGain", {"components", "9.95", "10.05", "-10", "1000", "100"}, 0,
     Eq(ComponentsLines("3.183 Mohm", "159.155 kohm", "79.617 ohm")), IsEmpty()},
    {"ComponentsQ50", {"components", "9.95", "10.05", "10", "1000", "50"}, 0,
     Eq(ComponentsLines("3.183 Mohm", "159.155 kohm", "318.948 ohm")), IsEmpty()},
    {"ComponentsOneKilohertz", {"components", "900", "1100", "1", "10", "5"}, 0,
     Eq(ComponentsLines("159.155 kohm", "79.577 kohm", "1.624 kohm")), IsEmpty()},
    {"ComponentsNegativeQ", {"components", "9.95", "10.05", "10", "1000", "-100"}, 0,
     Eq(ComponentsLines("3.183 Mohm", "159.155 kohm", "79.617 ohm")), IsEmpty()},
    {"ComponentsNegativeCapacitor", {"components", "9.95", "10.05", "10", "-1000", "100"}, 0,
     Eq(ComponentsLines("-3183098.862 ohm", "159.155 kohm", "79.617 ohm")), IsEmpty()},

    // The page clears: nothing on standard output, the reason on standard error.
    {"FrequencyCommaClears", {"frequency", "75", "2,49", "150", "330"}, 1, IsEmpty(),
     AllOf(HasSubstr("R2 \"2,49\" is not a number"), HasSubstr("character 2"))},
    {"FrequencyEmptyFieldClears", {"frequency", "", "2.49", "150", "330"}, 1, IsEmpty(),
     HasSubstr("R1 \"\" is not a number")},
    {"FrequencyTrailingSpaceClears", {"frequency", "75", "2.49", "150 ", "330"}, 1, IsEmpty(),
     HasSubstr("R3 \"150 \" is not a number")},
    {"FrequencyNegativeZeroClears", {"frequency", "75", "2.49", "150", "-0"}, 1, IsEmpty(),
     HasSubstr("C \"-0\" reads as zero")},
    {"FrequencyUnderflowToZeroClears", {"frequency", "75", "2.49", "150", "1e-400"}, 1, IsEmpty(),
     HasSubstr("C \"1e-400\" reads as zero")},
    {"ComponentsEqualEdgesClear", {"components", "10", "10", "10", "1000", "100"}, 1, IsEmpty(),
     HasSubstr("FL and FH are equal")},
    {"ComponentsEqualEdgesClearBeforeLaterFieldsAreRead", {"components", "10", "10", "10", "1000", "1e400"}, 1,
     IsEmpty(), HasSubstr("FL and FH are equal")},
    {"ComponentsGainOfTwiceQSquaredClears", {"components", "9.95", "10.05", "-200", "1000", "10"}, 1,
     IsEmpty(), HasSubstr("no MFB design exists")},
    {"ComponentsZeroClears", {"components", "9.95", "10.05", "10", "0", "100"}, 1, IsEmpty(),
     HasSubstr("C \"0\" reads as zero")},

    // Faults: the fault's text on standard error, lines written before it on standard output.
    {"FrequencyNegativeSquareRoot", {"frequency", "-1", "2.49", "150", "330"}, 2, IsEmpty(),
     Eq("Invalid floating point operation\n")},
    {"FrequencyOverflowWhenScaled", {"frequency", "1e306", "2.49", "150", "330"}, 2, IsEmpty(),
     Eq("Floating point overflow\n")},
    {"FrequencyOverflowWhenRead", {"frequency", "1e400", "2.49", "150", "330"}, 2, IsEmpty(),
     Eq("Floating point overflow\n")},
    {"FrequencyCapacitorScaledToZero", {"frequency", "75", "2.49", "150", "1e-320"}, 2, IsEmpty(),
     Eq("Floating point division by zero\n")},
    {"FrequencyBandwidthOverflowAfterFrequency", {"frequency", "1e297", "1e297", "1e-315", "1e9"}, 2,
     Eq("Frekvencia: 225.079 kHz\n"), Eq("Floating point overflow\n")},
    {"ComponentsOverflowWhenRead", {"components", "9.95", "10.05", "10", "1000", "1e400"}, 2, IsEmpty(),
     Eq("Floating point overflow\n")},
    {"ComponentsR1OverflowAfterR3", {"components", "9.95", "10.05", "1e-303", "1000", "100"}, 2,
     Eq("R3: 3.183 Mohm\n"), Eq("Floating point overflow\n")},

    // Usage errors.
    {"NoArguments", {}, 64, IsEmpty(), AllOf(HasSubstr("no page given"), kUsage)},
    {"UnknownPage", {"voltage", "1", "2"}, 64, IsEmpty(), AllOf(HasSubstr("unknown page \"voltage\""), kUsage)},
    {"FrequencyTooFewFields", {"frequency", "75", "2.49", "150"}, 64, IsEmpty(),
     AllOf(HasSubstr("frequency takes 4 field texts, got 3"), kUsage)},
    {"ComponentsTooManyFields", {"components", "9.95", "10.05", "10", "1000", "100", "1"}, 64, IsEmpty(),
     AllOf(HasSubstr("components takes 5 field texts, got 6"), kUsage)},
    {"BatchWithFields", {"frequency", "--batch", "75"}, 64, IsEmpty(), kUsage},
    {"Help", {"--help"}, 0, kUsage, IsEmpty()},
};

class CallTest : public testing::TestWithParam<CallCase> {};

// Uses EXPECT throughout, so a wrong status still lets both outputs be reported.
TEST_P(CallTest, WritesResultsAndReturnsStatus)
{
    const CallCase &c = GetParam();
    const Finished run = RunCalc(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_THAT(run.out, c.out);
    EXPECT_THAT(run.err, c.err);
}

// The lambda replaces GoogleTest's default numeric suffixes with the case names.
INSTANTIATE_TEST_SUITE_P(Cases, CallTest, testing::ValuesIn(kCallCases),
                         [](const auto &info) { return info.param.name; });

// ---- batch ------------------------------------------------------------------

struct BatchCase {
    std::string name;
    // Passed as the first argument; the test itself adds --batch.
    std::string page;
    std::string input;
    // Compared as a whole, so a missing, extra or reordered line fails the case.
    std::string output;
};

std::ostream &operator<<(std::ostream &os, const BatchCase &c) { return os << c.name; }

// The same values as the FrequencyDefaults call, in batch form: a status word, then the values
// without labels, separated by tabs. It must be defined before kBatchCases, which is built from
// it.
const std::string kFrequencyDefaultsOk = "ok\t25.366 Hz\t6.431 Hz\t1.000\t3.945\n";

std::string Repeated(const std::string &line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// A fault line carries the message first and then the values computed before the fault, such as
// 225.079 kHz. An empty line counts as one empty field, hence "got 1". Spaces before a number are
// accepted, as the line with 3,000,000 of them shows, but "75 " with a trailing space clears. The
// last case sends 100,000 lines, alternating good and cleared.
const BatchCase kBatchCases[] = {
    {"FrequencyEveryKindOfLine", "frequency",
     "75\t2.49\t150\t330\n"
     "75\t2,49\t150\t330\n"
     "-1\t2.49\t150\t330\n"
     "1e297\t1e297\t1e-315\t1e9\n"
     "75\t2.49\t150\n"
     "\n"
     "75\t2.49\t150\t330\t1\n"
     "75 \t2.49\t150\t330\n"
     "0.1\t0.1\t0.1\t0.1\n",
     kFrequencyDefaultsOk + "cleared\n"
         "fault\tInvalid floating point operation\n"
         "fault\tFloating point overflow\t225.079 kHz\n"
         "error\texpected 4 fields, got 3\n"
         "error\texpected 4 fields, got 1\n"
         "error\texpected 4 fields, got 5\n"
         "cleared\n"
         "ok\t22.508 MHz\t31.831 MHz\t0.500\t0.707\n"},
    {"ComponentsEveryKindOfLine", "components",
     "9.95\t10.05\t10\t1000\t100\n"
     "9.95\t10.05\t-200\t1000\t10\n"
     "9.95\t10.05\t1e-303\t1000\t100\n"
     "9.95\t10.05\t10\t1000\n"
     "900\t1100\t1\t10\t5\n",
     "ok\t3.183 Mohm\t159.155 kohm\t79.617 ohm\n"
     "cleared\n"
     "fault\tFloating point overflow\t3.183 Mohm\n"
     "error\texpected 5 fields, got 4\n"
     "ok\t159.155 kohm\t79.577 kohm\t1.624 kohm\n"},
    {"CarriageReturnLineEnds", "frequency", "75\t2.49\t150\t330\r\n10\t10\t10\t10\r\n\r\n",
     kFrequencyDefaultsOk + "ok\t2.251 kHz\t3.183 kHz\t0.500\t0.707\nerror\texpected 4 fields, got 1\n"},
    {"LastLineWithoutNewline", "frequency", "75\t2.49\t150\t330\n10\t10\t10\t10",
     kFrequencyDefaultsOk + "ok\t2.251 kHz\t3.183 kHz\t0.500\t0.707\n"},
    {"LastLineWithoutNewlineEndsInCarriageReturn", "components", "10.05\t9.95\t-10\t1000\t-100\r",
     "ok\t3.183 Mohm\t159.155 kohm\t79.617 ohm\n"},
    {"EmptyInput", "frequency", "", ""},
    {"LineLongerThanAnyBuffer", "frequency", std::string(3'000'000, ' ') + "75\t2.49\t150\t330\n",
     kFrequencyDefaultsOk},
    {"ManyLinesAcrossBufferBoundaries", "frequency",
     Repeated("75\t2.49\t150\t330\n75\t2,49\t150\t330\n", 50'000),
     Repeated(kFrequencyDefaultsOk + "cleared\n", 50'000)},
};

class BatchTest : public testing::TestWithParam<BatchCase> {};

TEST_P(BatchTest, WritesOneLinePerInputLine)
{
    const BatchCase &c = GetParam();
    const Finished run = RunCalc({c.page, "--batch"}, c.input);
    // The status stays 0 even for inputs with cleared, fault and error lines, because those
    // outcomes are reported per line on standard output.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.output);
    EXPECT_THAT(run.err, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchTest, testing::ValuesIn(kBatchCases),
                         [](const auto &info) { return info.param.name; });

// A caller that feeds one line at a time through a pipe gets each answer
// before it sends the next line.
TEST(BatchPipeTest, AnswersEachLineBeforeTheNextArrives)
{
    // In each pair, index 0 is the read end and index 1 the write end.
    int toCalc[2], fromCalc[2];
    ASSERT_EQ(::pipe(toCalc), 0);
    ASSERT_EQ(::pipe(fromCalc), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toCalc[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromCalc[1], 1);
    // Actions run in the order they were added, so the duplicates onto 0 and 1 exist before the
    // originals are closed. If the child kept toCalc[1] open, it would hold its own input pipe
    // open and never see end of input.
    for (int fd : {toCalc[0], toCalc[1], fromCalc[0], fromCalc[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> args{"frequency", "--batch"};
    std::vector<char *> argv = Argv(args);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, ZENTAVO_CALC_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toCalc[0]);
    ::close(fromCalc[1]);

    // The second line has a zero field and clears, which also shows that the child goes on
    // answering after its first reply.
    const std::pair<std::string, std::string> exchanges[] = {
        {"75\t2.49\t150\t330\n", kFrequencyDefaultsOk},
        {"0\t1\t1\t1\n", "cleared\n"},
    };
    for (const auto &[line, expected] : exchanges) {
        ASSERT_EQ(::write(toCalc[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        std::string answer;
        // A read may return only part of an answer, so chunks are collected until the expected
        // length is reached.
        while (answer.size() < expected.size()) {
            pollfd ready{fromCalc[0], POLLIN, 0};
            // Returns 0 on a timeout, so a child that holds back its answer fails the test instead
            // of hanging it.
            ASSERT_EQ(::poll(&ready, 1, 10'000), 1) << "no answer within 10 s";
            char chunk[256];
            const ssize_t got = ::read(fromCalc[0], chunk, sizeof chunk);
            // Zero would mean that the child has closed its output. That can be seen only because
            // the parent closed its own copy of fromCalc[1] after the spawn.
            ASSERT_GT(got, 0);
            answer.append(chunk, static_cast<std::size_t>(got));
        }
        EXPECT_EQ(answer, expected);
    }
    ::close(toCalc[1]);
    // Closing toCalc[1] first gives the child its end of input; waiting before that would block
    // both sides.
    int wait = 0;
    ::waitpid(pid, &wait, 0);
    ::close(fromCalc[0]);
    EXPECT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 0);
}

} // namespace
