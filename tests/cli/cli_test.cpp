// Runs the real zentavo-calc binary and checks what it writes and returns.
#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/series.h"
#include "tests/cli/run_calc.h"
#include "tests/support/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char **environ;

namespace cli_test {

using zentavo::test::runCalc;

using testing::AllOf;
using testing::Eq;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Matcher;
using zentavo::circuit::Figures;
using zentavo::test::Finished;

std::vector<char *> argumentVector(std::vector<std::string> &args)
{
    std::vector<char *> argv{const_cast<char *>(ZENTAVO_CALC_PATH)};
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// ---- one page per call ----------------------------------------------------

struct CallCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    Matcher<std::string> out;
    Matcher<std::string> err;
};

std::ostream &operator<<(std::ostream &os, const CallCase &c)
{
    return os << c.name;
}

std::string frequencyLines(const std::string &f0, const std::string &b, const std::string &g, const std::string &q)
{
    return "Frekvencia: " + f0 + "\nSávszélesség: " + b + "\nErősítés: " + g + "\nJósági tényező: " + q + "\n";
}

std::string componentsLines(const std::string &r3, const std::string &r1, const std::string &r2)
{
    return "R3: " + r3 + "\nR1: " + r1 + "\nR2: " + r2 + "\n";
}

const Matcher<std::string> kUsage = HasSubstr("Usage:\n  zentavo-calc frequency R1 R2 R3 C\n");
// A usage error: its reason, then where to read the usage, not the usage.
const Matcher<std::string> kTryHelp =
    AllOf(testing::EndsWith("\nTry 'zentavo-calc --help'.\n"), testing::Not(HasSubstr("Usage:")));

const CallCase kCallCases[] = {
    // Results.
    {"FrequencyDefaults",
     {"frequency", "75", "2.49", "150", "330"},
     0,
     Eq(frequencyLines("25.366 Hz", "6.431 Hz", "1.000", "3.945")),
     IsEmpty()},
    {"FrequencyKilohertz",
     {"frequency", "10", "10", "10", "10"},
     0,
     Eq(frequencyLines("2.251 kHz", "3.183 kHz", "0.500", "0.707")),
     IsEmpty()},
    {"FrequencyMegahertz",
     {"frequency", "0.1", "0.1", "0.1", "0.1"},
     0,
     Eq(frequencyLines("22.508 MHz", "31.831 MHz", "0.500", "0.707")),
     IsEmpty()},
    {"FrequencyNegativeFieldIsNoOption",
     {"frequency", "-75", "2.49", "150", "330"},
     0,
     Eq(frequencyLines("24.537 Hz", "6.431 Hz", "-1.000", "3.816")),
     IsEmpty()},
    {"FrequencyNegativeCapacitor",
     {"frequency", "75", "2.49", "150", "-330"},
     0,
     Eq(frequencyLines("-25.366 Hz", "-6.431 Hz", "1.000", "3.945")),
     IsEmpty()},
    {"FrequencyExponentFormKeepsItsSpace",
     {"frequency", "1e-30", "2.49", "1e10", "330"},
     0,
     Eq(frequencyLines("4.823 THz", "0 Hz", " 5.0E+0039", "50000000000000000000.000")),
     IsEmpty()},
    {"ComponentsDefaults",
     {"components", "9.95", "10.05", "10", "1000", "100"},
     0,
     Eq(componentsLines("3.183 Mohm", "159.155 kohm", "79.617 ohm")),
     IsEmpty()},
    {"ComponentsSwappedEdges",
     {"components", "10.05", "9.95", "10", "1000", "100"},
     0,
     Eq(componentsLines("3.183 Mohm", "159.155 kohm", "79.617 ohm")),
     IsEmpty()},
    {"ComponentsNegativeGain",
     {"components", "9.95", "10.05", "-10", "1000", "100"},
     0,
     Eq(componentsLines("3.183 Mohm", "159.155 kohm", "79.617 ohm")),
     IsEmpty()},
    {"ComponentsQ50",
     {"components", "9.95", "10.05", "10", "1000", "50"},
     0,
     Eq(componentsLines("3.183 Mohm", "159.155 kohm", "318.948 ohm")),
     IsEmpty()},
    {"ComponentsOneKilohertz",
     {"components", "900", "1100", "1", "10", "5"},
     0,
     Eq(componentsLines("159.155 kohm", "79.577 kohm", "1.624 kohm")),
     IsEmpty()},
    {"ComponentsNegativeQ",
     {"components", "9.95", "10.05", "10", "1000", "-100"},
     0,
     Eq(componentsLines("3.183 Mohm", "159.155 kohm", "79.617 ohm")),
     IsEmpty()},
    {"ComponentsNegativeCapacitor",
     {"components", "9.95", "10.05", "10", "-1000", "100"},
     0,
     Eq(componentsLines("-3183098.862 ohm", "159.155 kohm", "79.617 ohm")),
     IsEmpty()},

    // The page clears: nothing on standard output, the reason on standard error.
    {"FrequencyCommaClears",
     {"frequency", "75", "2,49", "150", "330"},
     1,
     IsEmpty(),
     AllOf(HasSubstr("R2 \"2,49\" is not a number"), HasSubstr("character 2"))},
    {"FrequencyEmptyFieldClears",
     {"frequency", "", "2.49", "150", "330"},
     1,
     IsEmpty(),
     HasSubstr("R1 \"\" is not a number")},
    {"FrequencyTrailingSpaceClears",
     {"frequency", "75", "2.49", "150 ", "330"},
     1,
     IsEmpty(),
     HasSubstr("R3 \"150 \" is not a number")},
    {"FrequencyNegativeZeroClears",
     {"frequency", "75", "2.49", "150", "-0"},
     1,
     IsEmpty(),
     HasSubstr("C \"-0\" reads as zero")},
    {"FrequencyUnderflowToZeroClears",
     {"frequency", "75", "2.49", "150", "1e-400"},
     1,
     IsEmpty(),
     HasSubstr("C \"1e-400\" reads as zero")},
    {"ComponentsEqualEdgesClear",
     {"components", "10", "10", "10", "1000", "100"},
     1,
     IsEmpty(),
     HasSubstr("FL and FH are equal")},
    {"ComponentsEqualEdgesClearBeforeLaterFieldsAreRead",
     {"components", "10", "10", "10", "1000", "1e400"},
     1,
     IsEmpty(),
     HasSubstr("FL and FH are equal")},
    {"ComponentsGainOfTwiceQSquaredClears",
     {"components", "9.95", "10.05", "-200", "1000", "10"},
     1,
     IsEmpty(),
     HasSubstr("no MFB design exists")},
    {"ComponentsZeroClears",
     {"components", "9.95", "10.05", "10", "0", "100"},
     1,
     IsEmpty(),
     HasSubstr("C \"0\" reads as zero")},

    // Faults: the fault's text on standard error, lines written before it on standard output.
    {"FrequencyNegativeSquareRoot",
     {"frequency", "-1", "2.49", "150", "330"},
     2,
     IsEmpty(),
     Eq("Invalid floating point operation\n")},
    {"FrequencyOverflowWhenScaled",
     {"frequency", "1e306", "2.49", "150", "330"},
     2,
     IsEmpty(),
     Eq("Floating point overflow\n")},
    {"FrequencyOverflowWhenRead",
     {"frequency", "1e400", "2.49", "150", "330"},
     2,
     IsEmpty(),
     Eq("Floating point overflow\n")},
    {"FrequencyCapacitorScaledToZero",
     {"frequency", "75", "2.49", "150", "1e-320"},
     2,
     IsEmpty(),
     Eq("Floating point division by zero\n")},
    {"FrequencyBandwidthOverflowAfterFrequency",
     {"frequency", "1e297", "1e297", "1e-315", "1e9"},
     2,
     Eq("Frekvencia: 225.079 kHz\n"),
     Eq("Floating point overflow\n")},
    {"ComponentsOverflowWhenRead",
     {"components", "9.95", "10.05", "10", "1000", "1e400"},
     2,
     IsEmpty(),
     Eq("Floating point overflow\n")},
    {"ComponentsR1OverflowAfterR3",
     {"components", "9.95", "10.05", "1e-303", "1000", "100"},
     2,
     Eq("R3: 3.183 Mohm\n"),
     Eq("Floating point overflow\n")},

    // Usage errors.
    {"NoArguments", {}, 64, IsEmpty(), AllOf(HasSubstr("no page given"), kTryHelp)},
    {"UnknownPage",
     {"voltage", "1", "2"},
     64,
     IsEmpty(),
     Eq("zentavo-calc: unknown page \"voltage\"\nTry 'zentavo-calc --help'.\n")},
    {"FrequencyTooFewFields",
     {"frequency", "75", "2.49", "150"},
     64,
     IsEmpty(),
     AllOf(HasSubstr("frequency takes 4 field texts, got 3"), kTryHelp)},
    {"ComponentsTooManyFields",
     {"components", "9.95", "10.05", "10", "1000", "100", "1"},
     64,
     IsEmpty(),
     AllOf(HasSubstr("components takes 5 field texts, got 6"), kTryHelp)},
    {"BatchWithFields", {"frequency", "--batch", "75"}, 64, IsEmpty(), kTryHelp},
    {"Help", {"--help"}, 0, kUsage, IsEmpty()},
};

class CallTest : public testing::TestWithParam<CallCase> {};

TEST_P(CallTest, WritesResultsAndReturnsStatus)
{
    const CallCase &c = GetParam();
    const Finished run = runCalc(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_THAT(run.out, c.out);
    EXPECT_THAT(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Cases, CallTest, testing::ValuesIn(kCallCases),
                         [](const auto &info) { return info.param.name; });

// ---- the built filter -------------------------------------------------------

const std::vector<std::string> kTextbookDesign{"950", "1050", "-2", "100", "10"};     // FL FH GAIN C Q
const std::vector<std::string> kTextbookParts{"7.958", "0.080381", "31.831", "100"};  // R1 R2 R3 C
const std::vector<std::string> kPageDefaultDesign{"9.95", "10.05", "10", "1000", "100"};

std::vector<std::string> command(std::string name, std::vector<std::string> fields,
                                 std::vector<std::string> options = {})
{
    std::vector<std::string> args{std::move(name)};
    args.insert(args.end(), fields.begin(), fields.end());
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

std::vector<std::string> parts(std::string series, std::vector<std::string> design,
                               std::vector<std::string> options = {})
{
    design.insert(design.begin(), std::move(series));
    return command("parts", std::move(design), std::move(options));
}

const std::string kNoOpAmpFastEnough =
    "Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.\n";

const CallCase kCircuitCases[] = {
    // Results.
    {"PartsTextbook", parts("E24", kTextbookDesign), 0,
     AllOf(HasSubstr("Ideális R1: 7.958 kohm\nIdeális R2: 80.38 ohm\nIdeális R3: 31.83 kohm\n"),
           HasSubstr("C: 100 nF\nFrekvencia (cél): 1 kHz\nSávszélesség (cél): 100 Hz\n"
                     "Erősítés (cél): 2\nJósági tényező (cél): 10\n"),
           HasSubstr("Ellenállások tűrése: 5.000 %\nKondenzátorok tűrése: 5.000 %\n"),
           HasSubstr("Műveleti erősítő GBW: 3 MHz\nMűveleti erősítő nyílthurkú erősítése: 200000\n"),
           HasSubstr("Szükséges GBW: "), testing::Not(HasSubstr("Nincs"))),
     IsEmpty()},
    {"PartsOptionsInAnyOrder",
     {"parts", "--gbw", "10e6", "e96", "--rtol", "0.1", "950", "1050", "-2", "--ctol", "1", "100", "10"},
     0,
     AllOf(HasSubstr("Ellenállások tűrése: 0.100 %\nKondenzátorok tűrése: 1.000 %\n"),
           HasSubstr("Műveleti erősítő GBW: 10 MHz\n")),
     IsEmpty()},
    {"PartsNoOpAmpIsFastEnough", parts("E96", kPageDefaultDesign), 0,
     AllOf(HasSubstr(kNoOpAmpFastEnough),
           testing::ContainsRegex("\nSzükséges nyílthurkú erősítés: [0-9.e+]+\nBeállási idő"),
           testing::Not(HasSubstr("Szükséges GBW"))),
     IsEmpty()},
    {"CheckTextbookRunsAtOneKilohertz", command("check", kTextbookParts), 0,
     AllOf(HasSubstr("R1: 7.958 kohm\nR2: 80.38 ohm\nR3: 31.83 kohm\nC: 100 nF\nFrekvencia: 1 kHz\n"),
           HasSubstr("Ellenállások tűrése: 1.000 %\n"), testing::Not(HasSubstr("Ideális"))),
     IsEmpty()},
    {"ResponseIdealByDefault", command("response", {"10", "10", "10", "10"}, {"--points", "3"}), 0,
     testing::ContainsRegex("^f_hz,gain_db,phase_deg\n22\\.5079[0-9]*,-43\\.01[0-9]*,-90\\.8[0-9]*\n"
                            "2250\\.79[0-9]*,-6\\.0205999[0-9]*,-?180\n"
                            "225079\\.079[0-9]*,-43\\.01[0-9]*,90\\.8[0-9]*\n$"),
     IsEmpty()},
    {"ResponseWithOpAmpAndRange",
     command("response", {"10", "10", "10", "10"}, {"--to", "1e4", "--points", "3", "--gbw", "1e4", "--from", "100"}),
     0,
     testing::ContainsRegex("^f_hz,gain_db,phase_deg\n100,[-0-9.]+,[-0-9.]+\n1000,[-0-9.]+,[-0-9.]+\n"
                            "10000,[-0-9.]+,[-0-9.]+\n$"),
     IsEmpty()},
    {"NetlistDefaults", command("netlist", {"10", "10", "10", "10"}), 0,
     AllOf(HasSubstr("\nr1 in x 10000\nr2 x 0 10000\nc1 x out 1e-08\nc2 x inm 1e-08\nr3 inm out 10000\n"),
           HasSubstr("\ngamp 0 pole inp inn 2e+05\n"),
           HasSubstr("\n.options reltol=1e-9\n.ac dec 100 22.50790790392766 225079.07903927658\n"),
           testing::EndsWith("\n.end\n")),
     IsEmpty()},

    {"StepFromRest", command("step", {"10", "10", "10", "10"}, {"--points", "3", "--to", "0.001"}), 0,
     testing::ContainsRegex("^t_s,v\n0,0\n5e-04,[0-9.e-]+\n0\\.001,-?[0-9.e-]+\n$"), IsEmpty()},
    {"StepBurstFromRest", command("step", {"10", "10", "10", "10"}, {"--burst", "--points", "2"}), 0,
     testing::ContainsRegex("^t_s,v\n0,0\n[0-9.e-]+,-?[0-9.e-]+\n$"), IsEmpty()},
    {"ResponseGroupDelay", command("response", {"10", "10", "10", "10"}, {"--points", "2", "--group-delay"}), 0,
     testing::ContainsRegex(
         "^f_hz,gain_db,phase_deg,group_delay_s\n([0-9.e-]+,-?[0-9.e-]+,-?[0-9.e-]+,[0-9.e-]+\n){2}$"),
     IsEmpty()},
    {"NetlistTranStep", command("netlist", {"10", "10", "10", "10"}, {"--tran"}), 0,
     AllOf(HasSubstr("\nvin in 0 dc 0 pwl(0 0 "), HasSubstr("\nr3 inm out 10000\n"), HasSubstr("\n.tran "),
           testing::EndsWith("\n.print tran v(out)\n.end\n"), testing::Not(HasSubstr(".ac"))),
     IsEmpty()},
    // The middle of the band as built with the default op-amp (2250.79 Hz ideal).
    {"NetlistTranBurst", command("netlist", {"10", "10", "10", "10"}, {"--burst", "--tran"}), 0,
     HasSubstr("\nvin in 0 dc 0 sin(0 1 2249.59"), IsEmpty()},
    // An op-amp as good as ideal: the delay is the closed form's 2 Q / w0.
    {"CheckTimeAndSensitivity", command("check", kTextbookParts, {"--gbw", "1e15", "--a0", "1e15"}), 0,
     AllOf(testing::ContainsRegex("\nBeállási idő \\(1 %\\): [0-9.]+ ms\n"),
           HasSubstr("\nCsoportkésleltetés a középfrekvencián: 3.183 ms\n"),
           HasSubstr("\n  R3    -0.500*    +0.500*    +1.000*\n  C1    -0.500*     0.000     -0.500\n")),
     IsEmpty()},

    // No such filter: the same reasons the pages give, on standard error.
    {"PartsEqualEdges", parts("E24", {"1000", "1000", "-2", "100", "10"}), 1, IsEmpty(),
     HasSubstr("the band edges FL and FH are equal")},
    {"PartsGainOfTwiceQSquared", parts("E24", {"950", "1050", "-200", "100", "10"}), 1, IsEmpty(),
     HasSubstr("no MFB design exists")},
    {"PartsRefusedText", parts("E24", {"950", "1,05e3", "-2", "100", "10"}), 1, IsEmpty(),
     HasSubstr("FH \"1,05e3\" is not a number (it fails at character 2)")},
    {"PartsNegativeCapacitor", parts("E24", {"950", "1050", "-2", "-100", "10"}), 1, IsEmpty(),
     HasSubstr("C \"-100\" is negative")},
    {"CheckZeroField", command("check", {"7.958", "0", "31.831", "100"}), 1, IsEmpty(),
     HasSubstr("R2 \"0\" reads as zero")},
    {"CheckNegativePart", command("check", {"-75", "2.49", "150", "330"}), 1, IsEmpty(),
     HasSubstr("R1 \"-75\" is negative")},
    {"ResponseRefusedText", command("response", {"75", "2.49", "150", "3 30"}), 1, IsEmpty(),
     HasSubstr("C \"3 30\" is not a number")},

    // Faults: the page's own, an overflowing text, doubles beyond their range.
    {"CheckNegativePartBeforeThePagesArithmetic", command("check", {"-1", "2.49", "150", "330"}), 1, IsEmpty(),
     HasSubstr("R1 \"-1\" is negative")},
    {"CheckPageFault", command("check", {"1e-300", "1e-300", "1e-300", "1e-300"}), 2, IsEmpty(),
     Eq("Floating point overflow\n")},
    {"CheckOverflowingText", command("check", {"1e400", "2.49", "150", "330"}), 2, IsEmpty(),
     Eq("Floating point overflow\n")},
    {"OverflowingOption", command("check", kTextbookParts, {"--gbw", "1e400"}), 2, IsEmpty(),
     Eq("Floating point overflow\n")},
    {"TinyCapacitorGivesFiniteFigures", command("check", {"1", "1", "1", "1e-200"}), 0,
     HasSubstr("C: 1e-209 F\nFrekvencia: 2.251e+205 Hz\nSávszélesség: 3.183e+205 Hz\n"), IsEmpty()},
    {"FiguresBeyondDoubleRange", command("check", kTextbookParts, {"--gbw", "1e-320"}), 2, IsEmpty(),
     Eq("Floating point overflow\n")},

    // Usage errors, reported before anything about the filter.
    {"UnknownSeries", parts("E25", kTextbookDesign), 64, IsEmpty(),
     AllOf(HasSubstr("unknown series \"E25\""), kTryHelp)},
    {"OptionOfAnotherCommand", command("check", kTextbookParts, {"--from", "10"}), 64, IsEmpty(),
     AllOf(HasSubstr("check has no option \"--from\""), kTryHelp)},
    {"OptionWithoutValue", command("check", kTextbookParts, {"--gbw"}), 64, IsEmpty(),
     HasSubstr("--gbw needs a value")},
    {"RepeatedOption", command("check", kTextbookParts, {"--json", "--json"}), 64, IsEmpty(),
     HasSubstr("--json is given twice")},
    {"TooFewPoints", command("response", kTextbookParts, {"--points", "1"}), 64, IsEmpty(),
     HasSubstr("--points \"1\" is not a count")},
    {"PointsNotAWholeNumber", command("response", kTextbookParts, {"--points", "40.5"}), 64, IsEmpty(),
     HasSubstr("--points \"40.5\" is not a count")},
    {"SweepRunsBackwards", command("netlist", kTextbookParts, {"--from", "1000", "--to", "10"}), 64, IsEmpty(),
     HasSubstr("the sweep must run from a lower to a higher frequency")},
    {"ToleranceOf100Percent", command("check", kTextbookParts, {"--ctol", "100"}), 64, IsEmpty(),
     HasSubstr("a tolerance must stay below 100 %")},
    {"ToleranceNotANumber", command("check", kTextbookParts, {"--rtol", "abc"}), 64, IsEmpty(),
     HasSubstr("--rtol \"abc\" is not a usable number")},
    {"ZeroGbw", parts("E24", {"1000", "1000", "-2", "100", "10"}, {"--gbw", "0"}), 64, IsEmpty(),
     HasSubstr("--gbw \"0\" is not a usable number")},
    {"BurstWithoutTran", command("netlist", kTextbookParts, {"--burst"}), 64, IsEmpty(),
     HasSubstr("--burst needs --tran")},
    {"TranWithASweep", command("netlist", kTextbookParts, {"--tran", "--to", "1e4"}), 64, IsEmpty(),
     HasSubstr("--tran takes its span from the filter")},
    {"StepToZero", command("step", kTextbookParts, {"--to", "0"}), 64, IsEmpty(),
     HasSubstr("--to \"0\" is not a usable number")},
    {"StepTooShortForItsPoints", command("step", kTextbookParts, {"--to", "1e-321", "--points", "1000"}), 64, IsEmpty(),
     HasSubstr("is too short for 1000 points")},
    {"StepHasNoFrequencyRange", command("step", kTextbookParts, {"--from", "10"}), 64, IsEmpty(),
     HasSubstr("step has no option \"--from\"")},
    {"WrongFieldCount", command("check", {"1", "2", "3"}), 64, IsEmpty(),
     AllOf(HasSubstr("check takes 4 field texts, got 3"), kTryHelp)},
    {"HelpNamesEveryOption",
     {"--help"},
     0,
     HasSubstr("  zentavo-calc parts SERIES FL FH GAIN C Q [--rtol PCT] [--ctol PCT] [--gbw HZ] [--a0 N] "
               "[--json] [--compensate] [--svg FILE]\n"),
     IsEmpty()},

    // Option values are plain numbers, not page fields.
    {"OptionLikeAPageExponent", command("check", kTextbookParts, {"--rtol", "E7"}), 64, IsEmpty(),
     AllOf(HasSubstr("--rtol \"E7\" is not a usable number"), kTryHelp)},
    {"OptionOnlyAPoint", command("check", kTextbookParts, {"--rtol", "."}), 64, IsEmpty(),
     HasSubstr("--rtol \".\" is not a usable number")},
    {"OptionPointAndExponent", command("check", kTextbookParts, {"--ctol", ".e1"}), 64, IsEmpty(),
     HasSubstr("--ctol \".e1\" is not a usable number")},
    {"OptionWithTrailingText", command("check", kTextbookParts, {"--gbw", "3e6Hz"}), 64, IsEmpty(),
     HasSubstr("--gbw \"3e6Hz\" is not a usable number")},
    {"OptionExponentWithoutDigits", command("check", kTextbookParts, {"--gbw", "3e"}), 64, IsEmpty(),
     HasSubstr("--gbw \"3e\" is not a usable number")},
    {"OptionUnderflowsToZero", command("check", kTextbookParts, {"--gbw", "1e-400"}), 64, IsEmpty(),
     HasSubstr("--gbw \"1e-400\" is not a usable number")},
    {"NegativeZeroToleranceIsZero", command("check", kTextbookParts, {"--rtol", "-0"}), 0,
     AllOf(HasSubstr("Ellenállások tűrése: 0.000 %\n"), testing::Not(HasSubstr("tűrése: -"))), IsEmpty()},
    {"OptionPlainForms", command("check", kTextbookParts, {"--rtol", "+.5", "--ctol", "5.", "--gbw", "3E+6"}), 0,
     AllOf(HasSubstr("Ellenállások tűrése: 0.500 %\n"), HasSubstr("Kondenzátorok tűrése: 5.000 %\n"),
           HasSubstr("Műveleti erősítő GBW: 3 MHz\n")),
     IsEmpty()},

    // A filter whose own frequencies leave the double range has no netlist.
    {"NetlistTinyR1", command("netlist", {"1e-300", "0.082", "33", "100"}), 2, IsEmpty(),
     Eq("Floating point overflow\n")},
    {"NetlistHugeR3", command("netlist", {"1", "0.082", "1e300", "100"}), 2, IsEmpty(),
     Eq("Floating point overflow\n")},
    {"NetlistSubnormalR2", command("netlist", {"1", "1e-320", "33", "100"}), 2, IsEmpty(),
     Eq("Floating point overflow\n")},

    // Parts no shop sells: named, the status unchanged; the value reads outside the range.
    {"CheckJustAboveTenMegaohm", command("check", {"10000.01", "0.080381", "31.831", "100"}), 0,
     HasSubstr("\nR1 = 10.00001 Mohm: nem kapható ellenállás (10 ohm … 10 Mohm)\n"), IsEmpty()},
    // A bound that rounds to zero is zero, not "-0.000".
    {"CheckSpreadBoundRoundingToZero", command("check", {"8.2", "0.082", "33", "100"}, {"--rtol", "-0"}), 0,
     HasSubstr("\nJósági tényező szórása (99 %): -0.108 % … 0.000 %\n"), IsEmpty()},
    {"PartsNearTheGainLimit", parts("E24", {"100", "300", "-1.4999999", "10", "0.8660254"}), 0,
     testing::ContainsRegex("\nR2 = [0-9.]+ Tohm: nem kapható ellenállás \\(10 ohm … 10 Mohm\\)\n$"), IsEmpty()},
    {"PartsNearTheGainLimitJson", parts("E24", {"100", "300", "-1.4999999", "10", "0.8660254"}, {"--json"}), 0,
     testing::ContainsRegex("\"warnings\": \\[\n    \\{\n      \"part\": \"r2\",\n      \"value\": [0-9.e+]+,\n      "
                            "\"reason\": \"no resistor above 10 Mohm is sold\"\n    \\}\n  \\]"),
     IsEmpty()},
    {"CheckTinyCapacitor", command("check", {"1", "1", "1", "0.099"}), 0,
     HasSubstr("\nC = 99 pF: nem kapható kondenzátor (100 pF … 10 µF)\n"), IsEmpty()},
    {"CheckEveryPartAtItsLimit", command("check", {"0.01", "10000", "0.01", "10000"}), 0,
     testing::Not(HasSubstr("nem kapható")), IsEmpty()},
    {"CheckEveryPartJustBeyond", command("check", {"0.0099", "10010", "0.0099", "10010"}), 0,
     AllOf(HasSubstr("\nR1 = 9.9 ohm: nem kapható"), HasSubstr("\nR2 = 10.01 Mohm: nem kapható"),
           HasSubstr("\nR3 = 9.9 ohm: nem kapható"), HasSubstr("\nC = 10.01 µF: nem kapható")),
     IsEmpty()},
};

INSTANTIATE_TEST_SUITE_P(Circuit, CallTest, testing::ValuesIn(kCircuitCases),
                         [](const auto &info) { return info.param.name; });

// Extreme but legal arguments: every one gets its answer, a fault or a
// usage error quickly, never a hang, a crash or a figure of 0 or infinity.
const std::vector<std::string> kNotch{"950", "1050", "2.0000000037252902984619140625", "100",
                                      "1.000000000931322574615478515625"};  // 2 Q Q - |G| = 2^-59

const CallCase kExtremeCases[] = {
    // The largest ideal resistor: its candidates stop at the largest double.
    {"PartsNearTheLargestDouble", parts("E24", {"1", "2", "-2", "1.7706575174266853e-300", "10"}), 0,
     AllOf(HasSubstr("Ideális R3: 1.798e+308 ohm\n"), HasSubstr("R3: 1.6e+308 ohm\n")), IsEmpty()},
    // The page designs it in extended precision; so does the circuit code.
    {"PartsWhereDoublesLoseTheDesign", parts("E24", kNotch), 0, HasSubstr("Ideális R2: 9.175e+21 ohm\n"), IsEmpty()},
    // |H| ~ (G/Q) GBW/f0 = 0.2e-303: far below the ideal, but no 0 Hz and no Q of 1e13.
    {"CheckWithAnAlmostDeadOpAmp", command("check", kTextbookParts, {"--gbw", "1e-300"}), 0,
     AllOf(HasSubstr("Erősítés a műveleti erősítővel: 2e-304\n"), testing::Not(HasSubstr(" 0 Hz")),
           testing::ContainsRegex("Sávszélesség a műveleti erősítővel: 4[0-9.]+ Hz\n")),
     IsEmpty()},
    {"CheckGainOfFiveTimesTenToTheMinus200", command("check", {"1e200", "0.01", "10", "100"}), 0,
     AllOf(HasSubstr("Erősítés: 5e-200\n"), testing::ContainsRegex("Jósági tényező a műveleti erősítővel: 1[56]\\.")),
     IsEmpty()},
    {"ResponseWithAnAlmostDeadOpAmp", command("response", kTextbookParts, {"--gbw", "1e-300", "--points", "3"}), 0,
     testing::ContainsRegex("^f_hz,gain_db,phase_deg\n10\\.00[0-9]*,-[0-9.]+,"), IsEmpty()},
    {"NetlistWithAnAlmostDeadOpAmp", command("netlist", kTextbookParts, {"--gbw", "1e-300"}), 0,
     HasSubstr("\ncpole pole 0 3.18309886183790"), IsEmpty()},
    {"NetlistWhoseOpAmpPoleLeavesTheRange", command("netlist", kTextbookParts, {"--gbw", "1e-310"}), 2, IsEmpty(),
     Eq("Floating point overflow\n")},
    {"NetlistTooNarrowForNgspice", command("netlist", kTextbookParts, {"--from", "1000", "--to", "1000.0001"}), 64,
     IsEmpty(), HasSubstr("is too narrow for ngspice")},
    {"NetlistEndsKeepEveryDigit", command("netlist", kTextbookParts, {"--from", "1000", "--to", "1000.000000001"}), 64,
     IsEmpty(), HasSubstr("the sweep from 1000 to 1000.000000001 Hz is too narrow")},
    {"NetlistNarrowSweep", command("netlist", kTextbookParts, {"--from", "1000", "--to", "1000.001"}), 0,
     testing::ContainsRegex("\n\\.ac dec 9210[0-9]{5} 1000 1000\\.001\n"), IsEmpty()},
    {"NetlistEndNgspiceCannotStepPast", command("netlist", kTextbookParts, {"--to", "1.79e308"}), 64, IsEmpty(),
     HasSubstr("ends too close to the largest number")},
    {"NetlistUpToTheLargestDecade", command("netlist", kTextbookParts, {"--to", "1e308"}), 0, HasSubstr(" 1e+308\n"),
     IsEmpty()},
    // f0 = sqrt 2 / (2 pi 1 kohm 1e291 F): tiny, yet a frequency.
    {"ResponseOfAHugeCapacitor", command("response", {"1", "1", "1", "1e300"}, {"--points", "2"}), 0,
     testing::ContainsRegex("^f_hz,gain_db,phase_deg\n2\\.25079079039[0-9]*e-297,"), IsEmpty()},
    {"NetlistOfAHugeResistor", command("netlist", {"1e300", "1", "1", "1"}), 0, HasSubstr("\nr1 in x 1e+303\n"),
     IsEmpty()},
    {"NegativePartBeforeAnyArithmetic", command("check", {"10", "-5", "10", "10"}), 1, IsEmpty(),
     Eq("No such filter: R2 \"-5\" is negative, and a built filter needs positive parts.\n")},
    {"NegativePartOfTheSecondStage", command("response", {"10", "10", "10", "10", "10", "10", "-10", "10"}), 1,
     IsEmpty(), HasSubstr("R3 of stage 2 \"-10\" is negative")},
    {"SmallCapacitorIsNotZero", command("check", {"1", "1", "1", "1e-4"}), 0, HasSubstr("\nC: 100 fF\n"), IsEmpty()},
    {"SmallResistorIsNotZero", command("check", {"1e-7", "1e-7", "1e-7", "1e-4"}), 0,
     HasSubstr("R1: 100 µohm\nR2: 100 µohm\nR3: 100 µohm\n"), IsEmpty()},
    {"InvertingPhaseIs180", command("response", {"10", "10", "10", "10"}, {"--points", "3"}), 0,
     testing::ContainsRegex("\n2250\\.79[0-9]*,-6\\.0205999[0-9]*,180\n"), IsEmpty()},
    {"CloseFrequenciesStayApart",
     command("response", kTextbookParts, {"--from", "1000", "--to", "1000.000000001", "--points", "3"}), 0,
     testing::ContainsRegex("\n1000,.*\n1000\\.0000000005,.*\n1000\\.000000001,"), IsEmpty()},
    {"TooNarrowForItsPoints", command("response", kTextbookParts, {"--from", "1000", "--to", "1000.0000000000002"}), 64,
     IsEmpty(), HasSubstr("is too narrow for 401 points")},
    {"LongFieldIsCutInTheMessage", command("check", {std::string(100'000, '7') + "x", "1", "1", "1"}), 1, IsEmpty(),
     AllOf(HasSubstr("R1 \"7777777777777777777777777777777777777777…\" is not a number"),
           testing::SizeIs(testing::Lt(200u)))},
    {"LongOptionIsCutInTheMessage", command("check", kTextbookParts, {"--" + std::string(100'000, 'x')}), 64, IsEmpty(),
     testing::SizeIs(testing::Lt(3000u))},
    {"LongUnknownPageIsCut", {std::string(100'000, 'p')}, 64, IsEmpty(), testing::SizeIs(testing::Lt(3000u))},
    {"OpenLoopGainOption", command("check", kTextbookParts, {"--a0", "1e9"}), 0,
     HasSubstr("Műveleti erősítő nyílthurkú erősítése: 1e+09\n"), IsEmpty()},
    {"ZeroOpenLoopGain", command("check", kTextbookParts, {"--a0", "0"}), 64, IsEmpty(),
     HasSubstr("--a0 \"0\" is not a usable number")},
};

INSTANTIATE_TEST_SUITE_P(Extreme, CallTest, testing::ValuesIn(kExtremeCases),
                         [](const auto &info) { return info.param.name; });

using Json = nlohmann::json;

Json runJson(std::vector<std::string> args)
{
    const Finished run = runCalc(std::move(args));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    return Json::parse(run.out);
}

void expectFigures(const Json &json, const Figures &expected, double relative)
{
    EXPECT_NEAR(json.at("f0").get<double>(), expected.f0, relative * expected.f0);
    EXPECT_NEAR(json.at("b").get<double>(), expected.b, relative * expected.b);
    EXPECT_NEAR(json.at("g").get<double>(), expected.g, relative * expected.g);
    EXPECT_NEAR(json.at("q").get<double>(), expected.q, relative * expected.q);
}

void expectRanges(const Json &json)
{
    for (const char *figure : {"f0", "q", "g"}) {
        const Json &range = json.at(figure);
        ASSERT_EQ(range.size(), 2u) << figure;
        EXPECT_LE(range[0].get<double>(), 0) << figure;
        EXPECT_GE(range[1].get<double>(), 0) << figure;
    }
}

TEST(CircuitJsonTest, PartsGivesTheDesignTheChoiceAndTheBuiltFilter)
{
    const Json json = runJson(parts("E24", kTextbookDesign, {"--json"}));
    EXPECT_EQ(json.at("series"), "E24");
    EXPECT_NEAR(json.at("ideal").at("r1").get<double>(), 7957.747, 1e-3);
    EXPECT_NEAR(json.at("ideal").at("r2").get<double>(), 80.381, 1e-3);
    EXPECT_NEAR(json.at("ideal").at("r3").get<double>(), 31830.989, 1e-3);
    expectFigures(json.at("target"), {1000, 100, 2, 10}, 1e-12);

    const Json &parts = json.at("parts");
    const zentavo::circuit::Section built =
        zentavo::circuit::mfbBandPass(parts.at("r1"), parts.at("r2"), parts.at("r3"), parts.at("c"), parts.at("c"));
    EXPECT_EQ(built["C1"], 100e-9);
    for (double r : {built["R1"], built["R2"], built["R3"]}) {
        const std::vector<double> candidates = zentavo::circuit::candidates(zentavo::circuit::Series::E24, r);
        EXPECT_EQ(candidates.size(), 3u) << r << " is not an E24 value";
    }
    const Figures realised = zentavo::circuit::idealFigures(built);
    expectFigures(json.at("realised"), realised, 1e-12);
    const Json &error = json.at("error_percent");
    EXPECT_NEAR(error.at("f0").get<double>(), 100 * (realised.f0 / 1000 - 1), 1e-9);
    EXPECT_NEAR(error.at("b").get<double>(), 100 * (realised.b / 100 - 1), 1e-9);

    EXPECT_EQ(json.at("tolerance_percent"), (Json{{"r", 5.0}, {"c", 5.0}}));
    expectRanges(json.at("worst_case_percent"));
    expectRanges(json.at("spread_percent"));
    const Json &opamp = json.at("opamp");
    EXPECT_EQ(opamp.at("gbw"), 3e6);
    EXPECT_EQ(opamp.at("a0"), 2e5);
    expectFigures(opamp, zentavo::circuit::realisedFigures(built, {3e6, 2e5}), 1e-12);
    EXPECT_TRUE(opamp.at("gbw_needed").is_number());
}

TEST(CircuitJsonTest, CheckOfTheTextbookValuesRunsAtOneKilohertz)
{
    const Json json = runJson(command("check", kTextbookParts, {"--json", "--ctol", "2"}));
    EXPECT_FALSE(json.contains("series"));
    EXPECT_FALSE(json.contains("ideal"));
    EXPECT_FALSE(json.contains("target"));
    EXPECT_FALSE(json.contains("error_percent"));
    EXPECT_EQ(json.at("parts"), (Json{{"r1", 7958.0}, {"r2", 80.381}, {"r3", 31831.0}, {"c", 100e-9}}));
    expectFigures(json.at("realised"), {1000, 100, 2, 10}, 1e-4);
    EXPECT_EQ(json.at("tolerance_percent"), (Json{{"r", 1.0}, {"c", 2.0}}));
    expectRanges(json.at("worst_case_percent"));
    expectRanges(json.at("spread_percent"));
}

TEST(CircuitJsonTest, NoGbwIsEnoughIsNull)
{
    const Json json = runJson(parts("E96", kPageDefaultDesign, {"--json"}));
    EXPECT_TRUE(json.at("opamp").at("gbw_needed").is_null());
    EXPECT_EQ(json.at("tolerance_percent").at("r"), 1.0);
}

// Q = 100 misses by 9 % with A0 = 200,000 at any GBW: the gain, not the
// speed, is short, and the answer is the open-loop gain that would do.
TEST(CircuitJsonTest, OpenLoopGainNeededWhenNoGbwIsEnough)
{
    const Json json = runJson(parts("E96", kPageDefaultDesign, {"--json"}));
    const Json &chosen = json.at("parts");
    const zentavo::circuit::Section built = zentavo::circuit::mfbBandPass(
        chosen.at("r1"), chosen.at("r2"), chosen.at("r3"), chosen.at("c"), chosen.at("c"));
    EXPECT_EQ(json.at("opamp").at("a0_needed").get<double>(), zentavo::circuit::a0Needed(built));

    const Json enough = runJson(parts("E96", kPageDefaultDesign, {"--json", "--a0", "2e6"}));
    EXPECT_EQ(enough.at("opamp").at("a0"), 2e6);
    EXPECT_TRUE(enough.at("opamp").at("gbw_needed").is_number());
    EXPECT_TRUE(enough.at("opamp").at("a0_needed").is_null());
}

TEST(CircuitJsonTest, NoOpenLoopGainNeededWhenAGbwIsEnough)
{
    const Json json = runJson(command("check", kTextbookParts, {"--json"}));
    EXPECT_TRUE(json.at("opamp").at("gbw_needed").is_number());
    EXPECT_TRUE(json.at("opamp").at("a0_needed").is_null());
}

// ---- full output ------------------------------------------------------------

// Runs zentavo-calc with its standard output sent to `output` (a file or device).
Finished runCalcInto(std::vector<std::string> args, const std::string &output)
{
    args.insert(args.begin(), {"-c", "exec \"$0\" \"$@\" > " + output, ZENTAVO_CALC_PATH});
    return zentavo::test::runProgram("/bin/sh", args);
}

TEST(FullOutputTest, EveryCommandSaysSoAndExits74)
{
    const std::vector<std::string> calls[] = {
        {"frequency", "1", "1", "1", "1"},
        {"frequency", "-1", "1", "1", "1"},
        command("check", kTextbookParts),
        command("response", kTextbookParts),
        command("netlist", kTextbookParts),
        {"cascade", "bessel", "2", "900", "1100", "1", "10"},
        {"--help"},
    };
    for (const std::vector<std::string> &args : calls) {
        const Finished run = runCalcInto(args, "/dev/full");
        EXPECT_EQ(run.status, 74) << args[0];
        EXPECT_THAT(run.err, HasSubstr("cannot write standard output: No space left on device")) << args[0];
    }
}

// ---- batch ------------------------------------------------------------------

struct BatchCase {
    std::string name;
    std::string page;
    std::string input;
    std::string output;
};

std::ostream &operator<<(std::ostream &os, const BatchCase &c)
{
    return os << c.name;
}

const std::string kFrequencyDefaultsOk = "ok\t25.366 Hz\t6.431 Hz\t1.000\t3.945\n";

std::string repeated(const std::string &line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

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
     kFrequencyDefaultsOk
         + "cleared\n"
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
    {"BareCarriageReturnsEndLines", "frequency", "75\t2.49\t150\t330\r10\t10\t10\t10\r\r",
     kFrequencyDefaultsOk + "ok\t2.251 kHz\t3.183 kHz\t0.500\t0.707\nerror\texpected 4 fields, got 1\n"},
    {"EveryKindOfLineEnd", "frequency", "75\t2.49\t150\t330\r\n75\t2.49\t150\t330\n75\t2.49\t150\t330\r",
     repeated(kFrequencyDefaultsOk, 3)},
    {"ByteOrderMarkSkipped", "frequency",
     "\xEF\xBB\xBF"
     "75\t2.49\t150\t330\n",
     kFrequencyDefaultsOk},
    {"ByteOrderMarkOnlyAtTheStart", "frequency",
     "75\t2.49\t150\t330\n\xEF\xBB\xBF"
     "75\t2.49\t150\t330\n",
     kFrequencyDefaultsOk + "cleared\n"},
    {"OnlyAByteOrderMark", "frequency", "\xEF\xBB\xBF", ""},
    {"LineLongerThanAnyBuffer", "frequency", std::string(3'000'000, ' ') + "75\t2.49\t150\t330\n",
     kFrequencyDefaultsOk},
    {"ManyLinesAcrossBufferBoundaries", "frequency", repeated("75\t2.49\t150\t330\n75\t2,49\t150\t330\n", 50'000),
     repeated(kFrequencyDefaultsOk + "cleared\n", 50'000)},
};

class BatchTest : public testing::TestWithParam<BatchCase> {};

TEST_P(BatchTest, WritesOneLinePerInputLine)
{
    const BatchCase &c = GetParam();
    const Finished run = runCalc({c.page, "--batch"}, c.input);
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
    int toCalc[2], fromCalc[2];
    ASSERT_EQ(::pipe(toCalc), 0);
    ASSERT_EQ(::pipe(fromCalc), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toCalc[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromCalc[1], 1);
    for (int fd : {toCalc[0], toCalc[1], fromCalc[0], fromCalc[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> args{"frequency", "--batch"};
    std::vector<char *> argv = argumentVector(args);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, ZENTAVO_CALC_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toCalc[0]);
    ::close(fromCalc[1]);

    const std::pair<std::string, std::string> exchanges[] = {
        {"75\t2.49\t150\t330\n", kFrequencyDefaultsOk},
        {"0\t1\t1\t1\n", "cleared\n"},
    };
    for (const auto &[line, expected] : exchanges) {
        ASSERT_EQ(::write(toCalc[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        std::string answer;
        while (answer.size() < expected.size()) {
            pollfd ready{fromCalc[0], POLLIN, 0};
            ASSERT_EQ(::poll(&ready, 1, 10'000), 1) << "no answer within 10 s";
            char chunk[256];
            const ssize_t got = ::read(fromCalc[0], chunk, sizeof chunk);
            ASSERT_GT(got, 0);
            answer.append(chunk, static_cast<std::size_t>(got));
        }
        EXPECT_EQ(answer, expected);
    }
    ::close(toCalc[1]);
    int wait = 0;
    ::waitpid(pid, &wait, 0);
    ::close(fromCalc[0]);
    EXPECT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 0);
}

// A 100 MB line through a pipe, which hands it over in small pieces: it is
// answered like a short one (bench/cli_bench.cpp measures how fast).
TEST(BatchPipeTest, OneLineOfOneHundredMegabytes)
{
    const std::string line = std::string(100'000'000, ' ') + "75\t2.49\t150\t330\n";
    const Finished run = zentavo::test::runProgramThroughPipes(ZENTAVO_CALC_PATH, {"frequency", "--batch"}, line);
    EXPECT_EQ(run.out, kFrequencyDefaultsOk);
    EXPECT_EQ(run.status, 0);
}

}  // namespace cli_test
