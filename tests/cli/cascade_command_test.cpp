// zentavo-calc cascade run as a program: its refusals and exit statuses, its
// JSON against the cascade engine called directly, its text, and its parts
// fed back to the response and netlist commands.
#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/opamp.h"
#include "circuit/response.h"
#include "circuit/series.h"
#include "circuit/units.h"
#include "tests/support/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zentavo::circuit;
using testing::AllOf;
using testing::Eq;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Matcher;
using testing::Not;
using zentavo::test::Finished;
using Json = nlohmann::ordered_json;

// Runs the built calculator as a separate process, so the tests see what a user would: the exit
// status, standard output and standard error.
Finished runCalc(const std::vector<std::string> &args)
{
    return zentavo::test::runProgram(ZENTAVO_CALC_PATH, args);
}

// Puts the subcommand first, so args[0] is "cascade" and args[1] the shape in the lists it
// returns. The argument is taken by value, which leaves the caller's list unchanged.
std::vector<std::string> cascade(std::vector<std::string> args)
{
    args.insert(args.begin(), "cascade");
    return args;
}

// fm 10 kHz, B 1 kHz: FL FH = fm^2 and FH - FL = B.
const double kTextbookFl = std::sqrt(250e3 + 1e8) - 500, kTextbookFh = kTextbookFl + 1000;
// FL is sqrt(100250000) - 500, about 9512.49 Hz, and FH about 10512.49 Hz; their product is 1e8.
// This list must stay below the two constants and above the tables that use it, because globals in
// one source file are initialised in order of definition.
const std::vector<std::string> kTextbook =
    cascade({"butterworth", "2", shortestDecimal(kTextbookFl), shortestDecimal(kTextbookFh), "1", "10"});

// The leading newline requires the usage to begin on its own line, after the message that names
// the problem.
const Matcher<std::string> kUsage =
    HasSubstr("\n  zentavo-calc cascade SHAPE N FL FH GAIN C [--series S] [--rtol PCT] [--ctol PCT] [--gbw HZ] "
              "[--a0 N] [--json]\n");

// ---- exit statuses ----------------------------------------------------------

struct StatusCase {
    // Serves as the test's name, so it must be unique and free of spaces and punctuation.
    std::string name;
    std::vector<std::string> args;
    int status;
    // A matcher rather than a string, so a case can demand the whole message with Eq or only a
    // part with HasSubstr.
    Matcher<std::string> err;
};

// GoogleTest uses this to print the parameter; without it a failure would show the struct as raw
// bytes.
std::ostream &operator<<(std::ostream &os, const StatusCase &c)
{
    return os << c.name;
}

// Status 64 is for a malformed call, 1 for fields that describe no filter, and 2 for overflow. The
// same kind of mistake can differ by field: an unreadable ripple or N gives 64, an unreadable band
// edge gives 1. A gain of 1e6 is merely too high and gives 1, but 1e400 does not fit a double and
// gives 2.
const StatusCase kStatusCases[] = {
    // Usage errors: the problem, then the usage.
    {"UnknownShape", cascade({"elliptic", "2", "900", "1100", "1", "10"}), 64,
     AllOf(HasSubstr("unknown shape \"elliptic\""), kUsage)},
    {"ChebyshevWithoutRipple", cascade({"chebyshev", "2", "900", "1100", "1", "10"}), 64,
     AllOf(HasSubstr("chebyshev needs its ripple in dB"), kUsage)},
    {"RippleAboveThreeDecibels", cascade({"chebyshev:3.01", "2", "900", "1100", "1", "10"}), 64,
     AllOf(HasSubstr("the ripple \"3.01\" is not a number of dB from 0.01 to 3"), kUsage)},
    {"RippleBelowOneHundredthOfADecibel", cascade({"chebyshev:0.009", "2", "900", "1100", "1", "10"}), 64,
     HasSubstr("the ripple \"0.009\" is not")},
    {"RippleNotANumber", cascade({"chebyshev:0,5", "2", "900", "1100", "1", "10"}), 64,
     HasSubstr("the ripple \"0,5\" is not")},
    {"RippleOnAShapeWithout", cascade({"bessel:1", "2", "900", "1100", "1", "10"}), 64,
     HasSubstr("only chebyshev takes a ripple, not \"bessel:1\"")},
    {"NoStages", cascade({"butterworth", "0", "900", "1100", "1", "10"}), 64,
     AllOf(HasSubstr("N \"0\" is not a number of stages from 1 to 5"), kUsage)},
    {"SixStages", cascade({"butterworth", "6", "900", "1100", "1", "10"}), 64, HasSubstr("N \"6\" is not")},
    {"StagesNotAWholeNumber", cascade({"butterworth", "2.0", "900", "1100", "1", "10"}), 64,
     HasSubstr("N \"2.0\" is not")},
    {"UnknownOption", cascade({"butterworth", "2", "900", "1100", "1", "10", "--points", "3"}), 64,
     AllOf(HasSubstr("cascade has no option \"--points\""), kUsage)},
    {"UnknownSeries", cascade({"butterworth", "2", "900", "1100", "1", "10", "--series", "E25"}), 64,
     HasSubstr("unknown series \"E25\"")},
    {"ToleranceOf100Percent", cascade({"butterworth", "2", "900", "1100", "1", "10", "--rtol", "100"}), 64,
     HasSubstr("a tolerance must stay below 100 %")},
    {"MissingArguments", cascade({"butterworth", "2", "900", "1100", "1"}), 64,
     AllOf(HasSubstr("cascade takes 6 field texts, got 5"), kUsage)},
    {"NoArguments", cascade({}), 64, HasSubstr("cascade takes 6 field texts, got 0")},
    // A bad argument is reported before fields that describe no filter.
    {"BadShapeBeforeEqualEdges", cascade({"sinc", "2", "900", "900", "1", "10"}), 64,
     HasSubstr("unknown shape \"sinc\"")},
    {"LongShapeIsCut", cascade({std::string(100'000, 's'), "2", "900", "1100", "1", "10"}), 64,
     AllOf(HasSubstr("unknown shape \"ssssssssssssssssssssssssssssssssssssssss…\""),
           testing::SizeIs(testing::Lt(3000u)))},

    // No such filter: the reason on standard error.
    {"EqualEdges", cascade({"butterworth", "2", "1000", "1e3", "1", "10"}), 1,
     Eq("No such filter: the band edges FL and FH are equal.\n")},
    {"NegativeCapacitor", cascade({"butterworth", "2", "900", "1100", "1", "-10"}), 1,
     Eq("No such filter: C \"-10\" is negative, and a built filter needs positive parts.\n")},
    {"ZeroCapacitor", cascade({"butterworth", "2", "900", "1100", "1", "0"}), 1, HasSubstr("C \"0\" reads as zero")},
    {"NegativeEdge", cascade({"butterworth", "2", "-900", "1100", "1", "10"}), 1,
     HasSubstr("FL \"-900\" is negative, and a band needs positive edges")},
    {"EdgeNotANumber", cascade({"butterworth", "2", "900", "1,1e3", "1", "10"}), 1,
     HasSubstr("FH \"1,1e3\" is not a number (it fails at character 2)")},
    {"ZeroGain", cascade({"bessel", "3", "900", "1100", "0", "10"}), 1, HasSubstr("GAIN \"0\" reads as zero")},
    {"GainTooHigh", cascade({"butterworth", "2", "900", "1100", "1e6", "10"}), 1,
     HasSubstr("stage 1 would need a peak gain of 2*Q*Q or more; |GAIN| must stay below ")},
    {"BandTooWideForAnyGain", cascade({"butterworth", "5", "1", "1e300", "1", "10"}), 1,
     HasSubstr("this band is too wide for any gain")},

    // Faults: a text beyond the double range, figures beyond it.
    {"OverflowingGain", cascade({"butterworth", "2", "900", "1100", "1e400", "10"}), 2,
     Eq("Floating point overflow\n")},
    {"OverflowingRipple", cascade({"chebyshev:1e400", "2", "900", "1100", "1", "10"}), 2,
     Eq("Floating point overflow\n")},
    {"BandBeyondTheDoubleRange", cascade({"bessel", "4", "1e200", "2e200", "1", "10"}), 2,
     Eq("Floating point overflow\n")},
    {"OpAmpTooSlowForAnyFigure", cascade({"butterworth", "1", "900", "1100", "1", "10", "--gbw", "1e-300"}), 2,
     Eq("Floating point overflow\n")},
};

class CascadeStatusTest : public testing::TestWithParam<StatusCase> {};

// Standard output must stay empty on every refusal, so a script reading it never takes an error
// message for a result.
TEST_P(CascadeStatusTest, RefusesWithTheReasonAndStatus)
{
    const StatusCase &c = GetParam();
    const Finished run = runCalc(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeStatusTest, testing::ValuesIn(kStatusCases),
                         [](const auto &info) { return info.param.name; });

// Arguments at the edges of their ranges are answered.
TEST(CascadeEdgesTest, RangeEndsAndSpellingsAreAccepted)
{
    // The ripple limits 0.01 and 3 are themselves allowed, as are 1 and 5 stages. The last call
    // also checks that shape and series names ignore case and that a negative gain is accepted.
    const std::vector<std::string> calls[] = {
        cascade({"chebyshev:0.01", "5", "900", "1100", "1", "10"}),
        cascade({"chebyshev:3", "1", "900", "1100", "1", "10"}),
        cascade({"Bessel", "5", "900", "1100", "-1", "10", "--series", "e6"}),
    };
    for (const std::vector<std::string> &args : calls) {
        const Finished run = runCalc(args);
        EXPECT_EQ(run.status, 0) << args[1] << ": " << run.err;
        // The heading of the whole-cascade section shows that an answer was printed, not just that
        // the exit status was 0.
        EXPECT_THAT(run.out, HasSubstr("Az egész\n")) << args[1];
    }
}

// Swapped edges are the same band, as on the Components page.
TEST(CascadeEdgesTest, SwappedEdgesGiveTheSameAnswer)
{
    // An asymmetric shape parameter is not needed: the outputs are compared byte for byte, so even
    // the reported target edges must come out in the same order.
    const Finished ordered = runCalc(cascade({"bessel", "3", "900", "1100", "-2", "4.7", "--json"}));
    const Finished swapped = runCalc(cascade({"bessel", "3", "1100", "900", "-2", "4.7", "--json"}));
    ASSERT_EQ(ordered.status, 0) << ordered.err;
    EXPECT_EQ(swapped.status, 0);
    EXPECT_EQ(swapped.out, ordered.out);
}

// The limit named is the design's own: just below it a cascade is built.
TEST(CascadeEdgesTest, GainLimitIsTheDesigns)
{
    // A gain of 1e9 makes the design fail on purpose; the failed design still carries the stage
    // and the limit that the message must quote.
    const Prototype prototype{Family::Chebyshev, 3, 0.5};
    const CascadeDesign failing = designCascade({prototype, 900, 1100, 1e9, 10e-9});
    ASSERT_EQ(failing.error, DesignError::GainTooHigh);
    const Finished above = runCalc(cascade({"chebyshev:0.5", "3", "900", "1100", "1e9", "10"}));
    EXPECT_EQ(above.status, 1);
    // failingStage counts from zero, while the message counts stages from one.
    EXPECT_EQ(above.err, "No such filter: stage " + std::to_string(failing.failingStage + 1)
                             + " would need a peak gain of 2*Q*Q or more; |GAIN| must stay below "
                             + numberText(failing.maxGain) + ".\n");

    // The limit is passed at full precision. The message rounds it to four digits, which could
    // land above the true limit, so its text would not do as an argument here.
    const std::string justBelow = shortestDecimal(failing.maxGain * (1 - 1e-6));
    const Finished below = runCalc(cascade({"chebyshev:0.5", "3", "900", "1100", justBelow, "10"}));
    EXPECT_EQ(below.status, 0) << below.err;
}

// ---- JSON against the engine --------------------------------------------------

struct EngineCase {
    // One command line beside the same request in engine terms. The two are written separately, so
    // a change to args must be repeated in the fields below, with C converted from nF to F.
    std::string name;
    std::vector<std::string> args;  // without --json
    Prototype prototype;
    double fl, fh, gain, c;  // Hz, Hz, -, F
    Series series;
    Tolerance tolerance;
    OpAmp opamp;
};

// Prints the case by name in failure messages, as for StatusCase.
std::ostream &operator<<(std::ostream &os, const EngineCase &c)
{
    return os << c.name;
}

// The cases also pin the command's defaults. The first passes no options and expects E24, 5 % for
// both tolerances and the default op amp. The second omits --rtol and expects 1 %, so the resistor
// tolerance follows the chosen series, while --ctol is given as 2.
const EngineCase kEngineCases[] = {
    {"FourthOrderButterworth",
     kTextbook,
     {Family::Butterworth, 2},
     kTextbookFl,
     kTextbookFh,
     1,
     10e-9,
     Series::E24,
     {5, 5},
     {}},
    {"ThreeStageChebyshev",
     cascade({"chebyshev:0.5", "3", "9e3", "11000", "-2", "4.7", "--series", "E96", "--ctol", "2", "--gbw", "10e6",
              "--a0", "1e6"}),
     {Family::Chebyshev, 3, 0.5},
     9e3,
     11e3,
     -2,
     4.7e-9,
     Series::E96,
     {1, 2},
     {10e6, 1e6}},
};

// What the command should say, from the engine called directly.
struct Expected {
    CascadeDesign design;
    CascadeChoice choice;
    std::vector<Parts> parts;
    // Three views of the cascade: the exact designed parts, the chosen series parts, and the
    // chosen parts with the case's op amp.
    CascadeFigures ideal, realised, withOpAmp;
    CascadeDeviations spread;
    // Empty when there is no figure to give, which the JSON shows as null.
    std::optional<double> gbwNeeded;
};

// Follows the same chain as a user's request: design the stages, pick series parts for them, then
// compute every figure from either set. The steps depend on each other, as the choice needs the
// design and all later figures but the ideal need the chosen parts.
Expected fromEngine(const EngineCase &c)
{
    Expected e;
    e.design = designCascade({c.prototype, c.fl, c.fh, c.gain, c.c});
    // value() throws if no choice exists, which fails the test instead of comparing against
    // nothing.
    e.choice = chooseCascadeParts(c.series, e.design).value();
    e.parts = e.choice.parts();
    e.ideal = realisedCascade(e.design.parts, c.prototype);
    e.realised = realisedCascade(e.parts, c.prototype);
    // The engine takes one op amp per stage, so the single op amp of the case is repeated for
    // each.
    e.withOpAmp = realisedCascade(e.parts, std::vector<OpAmp>(e.parts.size(), c.opamp), c.prototype);
    e.spread = cascadeSpread(e.parts, c.prototype, c.tolerance).value();
    e.gbwNeeded = cascadeGbwNeeded(e.parts, std::vector<double>(e.parts.size(), c.opamp.a0), c.prototype);
    return e;
}

// Ordered JSON keeps keys as they were printed, so comparing this list checks their order as well
// as their presence.
std::vector<std::string> keysOf(const Json &json)
{
    std::vector<std::string> keys;
    for (const auto &item : json.items())
        keys.push_back(item.key());
    return keys;
}

// Shared by the ideal, realised and op amp objects. The key list must match exactly, so an added
// or renamed figure fails here until the test is updated.
void expectWhole(const Json &json, const CascadeFigures &f, const std::string &what)
{
    EXPECT_THAT(keysOf(json), testing::ElementsAre("fl", "fh", "fm", "b", "g", "ripple_db")) << what;
    EXPECT_DOUBLE_EQ(json.at("fl").get<double>(), f.fl) << what;
    EXPECT_DOUBLE_EQ(json.at("fh").get<double>(), f.fh) << what;
    EXPECT_DOUBLE_EQ(json.at("fm").get<double>(), f.fm) << what;
    EXPECT_DOUBLE_EQ(json.at("b").get<double>(), f.b) << what;
    EXPECT_DOUBLE_EQ(json.at("g").get<double>(), f.g) << what;
    // The ripple can be close to zero, where a comparison in units of the last place would reject
    // harmless rounding, so an absolute tolerance is used.
    EXPECT_NEAR(json.at("ripple_db").get<double>(), f.rippleDb, 1e-12) << what;
}

// Checks both directions: a present value must be printed as a number, and a missing one as null.
void expectOptional(const Json &json, const std::optional<double> &value)
{
    if (value) {
        EXPECT_DOUBLE_EQ(json.get<double>(), *value);
    } else {
        EXPECT_TRUE(json.is_null());
    }
}

class CascadeEngineTest : public testing::TestWithParam<EngineCase> {};

// Compares the printed JSON with figures computed in this process, so an error in units, field
// mapping or printing shows up even if the engine's own numbers change.
TEST_P(CascadeEngineTest, JsonIsTheEnginesAnswer)
{
    const EngineCase &c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const Finished run = runCalc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    const Json json = Json::parse(run.out);
    const Expected e = fromEngine(c);
    const bool chebyshev = c.prototype.family == Family::Chebyshev;

    // The key order is part of the check. The contents of "time" and "sensitivity" are not
    // compared here, only that the keys exist.
    EXPECT_THAT(keysOf(json), testing::ElementsAre("shape", "ripple_db", "stages", "target", "stage", "ideal",
                                                   "realised", "error_percent", "tolerance_percent", "spread_percent",
                                                   "opamp", "time", "sensitivity"));
    EXPECT_EQ(json.at("shape"), chebyshev ? "chebyshev" : "butterworth");
    // Shapes without ripple must report null rather than a number.
    EXPECT_EQ(json.at("ripple_db"), chebyshev ? Json(c.prototype.rippleDb) : Json(nullptr));
    EXPECT_EQ(json.at("stages"), c.prototype.order);

    const Json &target = json.at("target");
    EXPECT_THAT(keysOf(target), testing::ElementsAre("fl", "fh", "fm", "b", "g"));
    EXPECT_DOUBLE_EQ(target.at("fl").get<double>(), c.fl);
    EXPECT_DOUBLE_EQ(target.at("fh").get<double>(), c.fh);
    EXPECT_DOUBLE_EQ(target.at("fm").get<double>(), std::sqrt(c.fl * c.fh));
    EXPECT_DOUBLE_EQ(target.at("b").get<double>(), c.fh - c.fl);
    // The target is a magnitude: a GAIN of -2 is reported as 2.
    EXPECT_EQ(target.at("g").get<double>(), std::abs(c.gain));

    const Json &stages = json.at("stage");
    // Must hold before the loop, which uses one index for the JSON, the designed stages and both
    // sets of parts.
    ASSERT_EQ(stages.size(), e.parts.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const Json &s = stages[i];
        const Stage &designed = e.design.stages[i];
        const Parts &ideal = e.design.parts[i], &chosen = e.parts[i];
        EXPECT_THAT(keysOf(s),
                    testing::ElementsAre("f0", "q", "g", "ideal", "parts", "realised", "error_percent", "gbw_needed"));
        // The first stage has no predecessor to compare with. Equal frequencies fail too, as the
        // order must be strict.
        if (i > 0) {
            EXPECT_LT(stages[i - 1].at("f0").get<double>(), s.at("f0").get<double>()) << "ascending f0";
        }
        EXPECT_DOUBLE_EQ(s.at("f0").get<double>(), designed.f0) << i;
        EXPECT_DOUBLE_EQ(s.at("q").get<double>(), designed.q) << i;
        EXPECT_DOUBLE_EQ(s.at("g").get<double>(), designed.gain) << i;
        EXPECT_DOUBLE_EQ(s.at("ideal").at("r1").get<double>(), ideal.r1) << i;
        EXPECT_DOUBLE_EQ(s.at("ideal").at("r2").get<double>(), ideal.r2) << i;
        EXPECT_DOUBLE_EQ(s.at("ideal").at("r3").get<double>(), ideal.r3) << i;
        // Compared exactly, so the printed numbers must read back to the same doubles. The
        // capacitor is the one requested, since only resistors are picked from the series.
        EXPECT_EQ(s.at("parts"), (Json{{"r1", chosen.r1}, {"r2", chosen.r2}, {"r3", chosen.r3}, {"c", c.c}})) << i;
        // The number of candidates serves as the membership test: three means the resistor is
        // itself a value of the series.
        for (double r : {chosen.r1, chosen.r2, chosen.r3})
            EXPECT_EQ(candidates(c.series, r).size(), 3u) << r << " is not a value of the series";
        // The stage's figures are recomputed from its chosen parts alone, with an ideal op amp.
        const Figures realised = idealFigures(chosen);
        EXPECT_DOUBLE_EQ(s.at("realised").at("f0").get<double>(), realised.f0) << i;
        EXPECT_DOUBLE_EQ(s.at("realised").at("q").get<double>(), realised.q) << i;
        EXPECT_DOUBLE_EQ(s.at("realised").at("g").get<double>(), realised.g) << i;
        // Relative to the designed figure, not to the ideal parts: 1010 Hz realised for 1000 Hz
        // designed is 1 %.
        EXPECT_NEAR(s.at("error_percent").at("f0").get<double>(), 100 * (realised.f0 / designed.f0 - 1), 1e-9) << i;
        EXPECT_NEAR(s.at("error_percent").at("q").get<double>(), 100 * (realised.q / designed.q - 1), 1e-9) << i;
        EXPECT_NEAR(s.at("error_percent").at("g").get<double>(), 100 * (realised.g / designed.gain - 1), 1e-9) << i;
        // What this stage needs on its own; the figure for the whole cascade is checked separately
        // under "opamp".
        expectOptional(s.at("gbw_needed"), gbwNeeded(chosen, c.opamp.a0));
    }

    expectWhole(json.at("ideal"), e.ideal, "ideal");
    expectWhole(json.at("realised"), e.realised, "realised");
    // The edges over the designed bandwidth, as the joint choice scores them.
    const Json &error = json.at("error_percent");
    EXPECT_THAT(keysOf(error), testing::ElementsAre("fl", "fh", "fm", "b", "g"));
    // For a band of 9000 to 11000 Hz, b is 2000 Hz, so an edge that is 20 Hz off counts as 1 %,
    // not as 0.2 % of its own frequency.
    const double b = c.fh - c.fl;
    EXPECT_NEAR(error.at("fl").get<double>(), 100 * (e.realised.fl - c.fl) / b, 1e-9);
    EXPECT_NEAR(error.at("fh").get<double>(), 100 * (e.realised.fh - c.fh) / b, 1e-9);
    // The choice stores its errors as fractions, hence the factor of 100. This ties the printed
    // percentages to the score by which the parts were chosen.
    EXPECT_NEAR(error.at("fl").get<double>(), 100 * e.choice.errors.fl, 1e-6);
    EXPECT_NEAR(error.at("fh").get<double>(), 100 * e.choice.errors.fh, 1e-6);
    EXPECT_NEAR(error.at("fm").get<double>(), 100 * (e.realised.fm / std::sqrt(c.fl * c.fh) - 1), 1e-9);
    EXPECT_NEAR(error.at("b").get<double>(), 100 * (e.realised.b / b - 1), 1e-9);
    EXPECT_NEAR(error.at("g").get<double>(), 100 * (e.realised.g / std::abs(c.gain) - 1), 1e-9);

    EXPECT_EQ(json.at("tolerance_percent"),
              (Json{{"r", c.tolerance.resistorPercent}, {"c", c.tolerance.capacitorPercent}}));
    const Json &spread = json.at("spread_percent");
    EXPECT_THAT(keysOf(spread), testing::ElementsAre("fl", "fh", "g"));
    // Each range is printed as a two-element array, the low end first. The size is asserted before
    // the elements are read.
    for (const auto &[key, range] :
         {std::pair{"fl", e.spread.fl}, std::pair{"fh", e.spread.fh}, std::pair{"g", e.spread.g}}) {
        ASSERT_EQ(spread.at(key).size(), 2u) << key;
        EXPECT_DOUBLE_EQ(spread.at(key)[0].get<double>(), range.low) << key;
        EXPECT_DOUBLE_EQ(spread.at(key)[1].get<double>(), range.high) << key;
        // Both cases have nonzero tolerances, so a range of no width would mean that the parts
        // were not varied.
        EXPECT_LT(range.low, range.high) << key;
    }

    const Json &opamp = json.at("opamp");
    EXPECT_THAT(keysOf(opamp),
                testing::ElementsAre("gbw", "a0", "fl", "fh", "fm", "b", "g", "ripple_db", "gbw_needed"));
    EXPECT_EQ(opamp.at("gbw").get<double>(), c.opamp.gbw);
    EXPECT_EQ(opamp.at("a0").get<double>(), c.opamp.a0);
    // Works on a copy. Once the three keys special to the op amp are removed, exactly the six keys
    // required by expectWhole remain.
    Json figures = opamp;
    figures.erase("gbw");
    figures.erase("a0");
    figures.erase("gbw_needed");
    expectWhole(figures, e.withOpAmp, "opamp");
    expectOptional(opamp.at("gbw_needed"), e.gbwNeeded);
}

// The text names each stage's parts in its own block and the whole's sign.
TEST_P(CascadeEngineTest, TextShowsEachStagesParts)
{
    const EngineCase &c = GetParam();
    const Finished run = runCalc(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    const Expected e = fromEngine(c);
    const std::string &text = run.out;
    for (std::size_t i = 0; i < e.parts.size(); ++i) {
        const Parts &p = e.parts[i];
        // The newline before the number ties the match to the start of a line, and stages are
        // numbered from one in the text.
        const std::size_t block = text.find("\n" + std::to_string(i + 1) + ". fokozat\n");
        // A block ends where the next stage begins; the last one ends at the heading of the whole
        // cascade.
        const std::size_t next = text.find(i + 1 < e.parts.size() ? "\n" + std::to_string(i + 2) + ". fokozat\n"
                                                                  : std::string("\nAz egész\n"));
        ASSERT_NE(block, std::string::npos) << i;
        ASSERT_NE(next, std::string::npos) << i;
        // Searching only inside the block means that parts printed under another stage cannot
        // satisfy the check.
        EXPECT_THAT(text.substr(block, next - block),
                    HasSubstr("  R1: " + siText(p.r1, "ohm") + "\n  R2: " + siText(p.r2, "ohm")
                              + "\n  R3: " + siText(p.r3, "ohm") + "\n  C: " + siText(p.c1, "F") + "\n"))
            << i;
    }
    // Every stage inverts, so the sign depends on the number of stages: two give +1 and three give
    // -1.
    const bool inverting = c.prototype.order % 2 == 1;
    EXPECT_THAT(text, HasSubstr(std::string("\n  Előjel: ") + (inverting ? "-1" : "+1") + " ((-1)^"
                                + std::to_string(c.prototype.order) + ": mind a "));
    EXPECT_THAT(text, HasSubstr("\n  Alsó határ (cél): " + siText(c.fl, "Hz") + "\n"));
    EXPECT_THAT(text, HasSubstr("\n  Erősítés: " + numberText(e.realised.g) + " ("));
    EXPECT_THAT(text, HasSubstr("\n  Műveleti erősítő GBW: " + siText(c.opamp.gbw, "Hz") + "\n"));
    // Figures that are infinite or not a number would appear as these words, so no other line of
    // the text may contain them either.
    EXPECT_THAT(text, Not(testing::ContainsRegex("inf|nan")));
}

// Each stage's parts as field texts (kohm, nF), one group per stage.
std::vector<std::string> fieldGroups(const std::vector<Parts> &parts)
{
    // Undoes the unit conversion of the command line: 75000 ohm becomes "75" and 10e-9 F becomes
    // "10". The shortest exact decimal keeps the values from drifting on the way back.
    std::vector<std::string> fields;
    for (const Parts &p : parts)
        for (double value : {p.r1 / 1e3, p.r2 / 1e3, p.r3 / 1e3, p.c1 * 1e9})
            fields.push_back(shortestDecimal(value));
    return fields;
}

// The chosen parts typed into the response and netlist commands describe the
// same cascade: its response is the engine's for those parts.
TEST_P(CascadeEngineTest, ChosenPartsFeedTheResponseAndNetlist)
{
    // Takes the parts from the printed JSON, not from the engine, so the whole round trip is
    // tested: output, conversion to field texts, and reading by the other commands.
    const EngineCase &c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const Finished run = runCalc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<Parts> parts;
    const Json json = Json::parse(run.out);
    for (const Json &s : json.at("stage")) {
        const Json &p = s.at("parts");
        // The JSON holds a single c per stage, and equalCapacitors supplies it for both
        // capacitors.
        parts.push_back(equalCapacitors(p.at("r1"), p.at("r2"), p.at("r3"), p.at("c")));
    }
    ASSERT_EQ(parts.size(), static_cast<std::size_t>(c.prototype.order));

    std::vector<std::string> response = fieldGroups(parts);
    response.insert(response.begin(), "response");
    // Options go after all the part fields, and the subcommand was already placed in front of
    // them.
    response.insert(response.end(), {"--from", shortestDecimal(c.fl), "--to", shortestDecimal(c.fh), "--points", "5"});
    const Finished csv = runCalc(response);
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "f_hz,gain_db,phase_deg");
    int rows = 0;
    for (; std::getline(lines, line); ++rows) {
        // Only the first two columns are read; the phase is not compared.
        double f = 0, db = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf", &f, &db), 2) << line;
        // The expected gain is computed at the frequency printed in the row, so a rounded
        // frequency causes no false mismatch.
        EXPECT_NEAR(db, 20 * std::log10(std::abs(cascadeTransfer(parts, f))), 1e-6) << line;
    }
    // Guards against an empty table, for which the loop above would check nothing.
    EXPECT_EQ(rows, 5);

    std::vector<std::string> netlist = fieldGroups(parts);
    netlist.insert(netlist.begin(), "netlist");
    const Finished spice = runCalc(netlist);
    ASSERT_EQ(spice.status, 0) << spice.err;
    EXPECT_THAT(spice.out, HasSubstr("* Zentavo: cascade of " + std::to_string(parts.size())
                                     + " inverting MFB band-pass stages as built\n"));
    // Stage instances are numbered from one, so a line for the last number shows that the netlist
    // reaches the final stage.
    EXPECT_THAT(spice.out, HasSubstr("\nxu" + std::to_string(parts.size()) + " "));
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeEngineTest, testing::ValuesIn(kEngineCases),
                         [](const auto &info) { return info.param.name; });

}  // namespace
