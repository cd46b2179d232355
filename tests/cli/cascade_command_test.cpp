// zentavo-calc cascade run as a program: its refusals and exit statuses, its
// JSON against the cascade engine called directly, its text, its parts fed
// back to the response and netlist commands, and its stage orders: each node's
// peak against the sampled response, the best order against every order.
#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/headroom.h"
#include "circuit/opamp.h"
#include "circuit/response.h"
#include "circuit/series.h"
#include "circuit/units.h"
#include "tests/cli/run_calc.h"
#include "tests/support/process.h"
#include "tests/support/sweep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace cascade_command_test {

using namespace zentavo::test;
using namespace zentavo::circuit;
using Json = nlohmann::ordered_json;

// Builds one command line: the argument list is taken by value, so the subcommand name goes in
// front of a copy and the caller's list is untouched. The shape therefore sits at index 1 of the
// result, which the messages of the range tests rely on.
std::vector<std::string> cascade(std::vector<std::string> args)
{
    args.insert(args.begin(), "cascade");
    return args;
}

// fm 10 kHz, B 1 kHz: FL FH = fm^2 and FH - FL = B.
const double kTextbookFl = std::sqrt(250e3 + 1e8) - 500, kTextbookFh = kTextbookFl + 1000;
// With s = sqrt(250e3 + 1e8), about 10012.49, the edges are s - 500 and s + 500, about 9512.49 and
// 10512.49 Hz. Their product is s^2 - 250e3 = 1e8, the square of 10 kHz. Namespace-scope objects
// are initialised in the order they are written, so this must stay below the two edges and above
// the case table that copies it.
const std::vector<std::string> kTextbook =
    cascade({"butterworth", "2", shortestDecimal(kTextbookFl), shortestDecimal(kTextbookFh), "1", "10"});

// ---- exit statuses ----------------------------------------------------------

const StatusCase kStatusCases[] = {
    // Usage errors: the problem, then where the usage is.
    {"UnknownShape", cascade({"elliptic", "2", "900", "1100", "1", "10"}), 64,
     AllOf(HasSubstr("unknown shape \"elliptic\""), kTryHelp)},
    {"ChebyshevWithoutRipple", cascade({"chebyshev", "2", "900", "1100", "1", "10"}), 64,
     AllOf(HasSubstr("chebyshev needs its ripple in dB"), kTryHelp)},
    {"RippleAboveThreeDecibels", cascade({"chebyshev:3.01", "2", "900", "1100", "1", "10"}), 64,
     AllOf(HasSubstr("the ripple \"3.01\" is not a number of dB from 0.01 to 3"), kTryHelp)},
    {"RippleBelowOneHundredthOfADecibel", cascade({"chebyshev:0.009", "2", "900", "1100", "1", "10"}), 64,
     HasSubstr("the ripple \"0.009\" is not")},
    {"RippleNotANumber", cascade({"chebyshev:0,5", "2", "900", "1100", "1", "10"}), 64,
     HasSubstr("the ripple \"0,5\" is not")},
    {"RippleOnAShapeWithout", cascade({"bessel:1", "2", "900", "1100", "1", "10"}), 64,
     HasSubstr("only chebyshev takes a ripple, not \"bessel:1\"")},
    {"NoStages", cascade({"butterworth", "0", "900", "1100", "1", "10"}), 64,
     AllOf(HasSubstr("N \"0\" is not a number of stages from 1 to 5"), kTryHelp)},
    {"SixStages", cascade({"butterworth", "6", "900", "1100", "1", "10"}), 64, HasSubstr("N \"6\" is not")},
    {"StagesNotAWholeNumber", cascade({"butterworth", "2.0", "900", "1100", "1", "10"}), 64,
     HasSubstr("N \"2.0\" is not")},
    {"UnknownOption", cascade({"butterworth", "2", "900", "1100", "1", "10", "--points", "3"}), 64,
     AllOf(HasSubstr("cascade has no option \"--points\""), kTryHelp)},
    {"UnknownSeries", cascade({"butterworth", "2", "900", "1100", "1", "10", "--series", "E25"}), 64,
     HasSubstr("unknown series \"E25\"")},
    {"ToleranceOf100Percent", cascade({"butterworth", "2", "900", "1100", "1", "10", "--rtol", "100"}), 64,
     HasSubstr("a tolerance must stay below 100 %")},
    {"MissingArguments", cascade({"butterworth", "2", "900", "1100", "1"}), 64,
     AllOf(HasSubstr("cascade takes 6 field texts, got 5"), kTryHelp)},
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
    {"BandTooWideForAnyGain", cascade({"butterworth", "5", "1", "1e300", "1", "10", "--topology", "staggered"}), 1,
     HasSubstr("this band is too wide for any gain")},

    // Faults: a text beyond the double range, figures beyond it.
    {"OverflowingGain", cascade({"butterworth", "2", "900", "1100", "1e400", "10"}), 2, kOverflow},
    {"OverflowingRipple", cascade({"chebyshev:1e400", "2", "900", "1100", "1", "10"}), 2, kOverflow},
    {"BandBeyondTheDoubleRange", cascade({"bessel", "4", "1e200", "2e200", "1", "10"}), 2, kOverflow},
    {"OpAmpTooSlowForAnyFigure", cascade({"butterworth", "1", "900", "1100", "1", "10", "--gbw", "1e-300"}), 2,
     kOverflow},
};

// The suite is instantiated twice, here with the general refusals and at the end of the file with
// those of --order, so a new table of refusals needs only another instantiation.
class CascadeStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(CascadeStatusTest, RefusesWithTheReasonAndStatus)
{
    // The row holds all that is needed: the command line, the exit status and a matcher for the
    // reported text. A new refusal is a new row, not a new test.
    expectRefused(GetParam());
}

// The row's name becomes the last part of the test's name, as in
// Cases/CascadeStatusTest.RefusesWithTheReasonAndStatus/UnknownShape. GoogleTest needs these names
// to be unique within the instantiation and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, CascadeStatusTest, testing::ValuesIn(kStatusCases),
                         [](const auto &info) { return info.param.name; });

// Arguments at the edges of their ranges are answered.
TEST(CascadeEdgesTest, RangeEndsAndSpellingsAreAccepted)
{
    // The first two rows pair the lowest ripple with the most stages and the highest ripple with a
    // single stage. The third mixes the case of the shape and the series and gives a negative
    // gain.
    const std::vector<std::string> calls[] = {
        cascade({"chebyshev:0.01", "5", "900", "1100", "1", "10"}),
        cascade({"chebyshev:3", "1", "900", "1100", "1", "10"}),
        cascade({"Bessel", "5", "900", "1100", "-1", "10", "--series", "e6"}),
    };
    for (const std::vector<std::string> &args : calls) {
        const Finished run = runCalc(args);
        EXPECT_EQ(run.status, 0) << args[1] << ": " << run.err;
        // This heading opens the block on the whole cascade, after the stages' blocks, so finding
        // it shows that the answer got past the stages.
        EXPECT_THAT(run.out, HasSubstr("Az egész\n")) << args[1];
    }
}

// Swapped edges are the same band, as on the Components page.
TEST(CascadeEdgesTest, SwappedEdgesGiveTheSameAnswer)
{
    const Finished ordered = runCalc(cascade({"bessel", "3", "900", "1100", "-2", "4.7", "--json"}));
    const Finished swapped = runCalc(cascade({"bessel", "3", "1100", "900", "-2", "4.7", "--json"}));
    // Stops here on a failure, since two failed runs with empty output would otherwise compare as
    // equal.
    ASSERT_EQ(ordered.status, 0) << ordered.err;
    EXPECT_EQ(swapped.status, 0);
    // The comparison is of the whole text, so the target's fl and fh must also come out in
    // ascending order when the edges were typed the other way round.
    EXPECT_EQ(swapped.out, ordered.out);
}

// The limit named is the design's own: just below it a cascade is built
// (staggered: auto would build this gain as a high-pass and a low-pass).
TEST(CascadeEdgesTest, GainLimitIsTheDesigns)
{
    const Prototype prototype{Family::Chebyshev, 3, 0.5};
    // A gain of 1e9 is chosen to fail, because the failed design reports which stage gave up and
    // the largest gain allowed. The capacitor is in farads here, so 10e-9 is the same part as the
    // \"10\" on the command line.
    const CascadeDesign failing = designCascade({prototype, 900, 1100, 1e9, 10e-9});
    ASSERT_EQ(failing.error, DesignError::GainTooHigh);
    const Finished above =
        runCalc(cascade({"chebyshev:0.5", "3", "900", "1100", "1e9", "10", "--topology", "staggered"}));
    EXPECT_EQ(above.status, 1);
    // failingStage counts from 0 and the message from 1, so the engine's stage 0 is printed as
    // stage 1.
    EXPECT_EQ(above.err, "No such filter: stage " + std::to_string(failing.failingStage + 1)
                             + " would need a peak gain of 2*Q*Q or more; |GAIN| must stay below "
                             + numberText(failing.maxGain)
                             + "; a wide band can be built as a high-pass and a low-pass: --topology hp-lp.\n");

    // The limit is taken from the engine and not from the message, whose number is formatted for
    // reading. The factor puts the gain one part in a million under it, as the limit itself is
    // excluded.
    const std::string justBelow = shortestDecimal(failing.maxGain * (1 - 1e-6));
    const Finished below =
        runCalc(cascade({"chebyshev:0.5", "3", "900", "1100", justBelow, "10", "--topology", "staggered"}));
    EXPECT_EQ(below.status, 0) << below.err;
}

// ---- JSON against the engine --------------------------------------------------

struct EngineCase {
    std::string name;
    std::vector<std::string> args;  // without --json
    // From here on the fields say again, in engine units, what args says as text: \"4.7\" in args
    // is 4.7e-9 in c. Nothing derives one from the other, so a change to either must be made in
    // both.
    Prototype prototype;
    double fl, fh, gain, c;  // Hz, Hz, -, F
    Series series;
    // Resistor and capacitor tolerance in percent, in that order. Neither row passes --rtol, so
    // the 5 beside E24 and the 1 beside E96 also test what the command assumes for each series.
    Tolerance tolerance;
    // An empty initialiser stands for the library's default op-amp, which must then be the
    // command's default as well.
    OpAmp opamp;
};

// GoogleTest prints a parameter through this operator when a test fails; without it the report
// would show the raw bytes of the struct. It has to live in the struct's namespace to be found.
std::ostream &operator<<(std::ostream &os, const EngineCase &c)
{
    return os << c.name;
}

// The rows differ in what changes the output: an even number of stages with a positive gain and
// default options, against an odd number with a ripple, a negative gain and most options set. The
// mixed spellings 9e3 and 11000 also go through the number parser.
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
    std::vector<Section> parts;
    // The same figures for three circuits: the exact designed parts, the chosen series parts, and
    // the chosen parts with the case's op-amp.
    CascadeFigures ideal, realised, withOpAmp;
    CascadeDeviations spread;
    // Empty when there is no such figure, which the JSON has to show as null.
    std::optional<double> gbwNeeded;
};

// Runs the steps in the order they depend on each other: the design gives the exact parts, the
// choice rounds them to the series, and the later figures are computed from the chosen parts. The
// design's error is not looked at, so each row has to describe a filter that can be built.
Expected fromEngine(const EngineCase &c)
{
    Expected e;
    e.design = designCascade({c.prototype, c.fl, c.fh, c.gain, c.c});
    e.choice = chooseCascadeParts(c.series, e.design).value();
    e.parts = e.choice.parts();
    // The design's own parts go in here, not the chosen ones, so this shows the response before
    // any rounding to a series.
    e.ideal = realisedCascade(e.design.parts, c.prototype);
    e.realised = realisedCascade(e.parts, c.prototype);
    e.withOpAmp = realisedCascade(e.parts, c.opamp, c.prototype);
    e.spread = cascadeSpread(e.parts, c.prototype, c.tolerance).value();
    e.gbwNeeded = cascadeGbwNeeded(e.parts, c.opamp.a0, c.prototype);
    return e;
}

// Compares one block of whole-cascade figures; the ideal, realised and op-amp blocks all share it.
// The key list is checked in order, so adding or moving a key in the output fails here first. The
// ripple has an absolute bound, because a relative one would be too strict for a value near 0.
void expectWhole(const Json &json, const CascadeFigures &f, const std::string &what)
{
    EXPECT_THAT(keysOf(json), testing::ElementsAre("fl", "fh", "fm", "b", "g", "ripple_db", "fl_3db", "fh_3db"))
        << what;
    EXPECT_DOUBLE_EQ(json.at("fl_3db").get<double>(), f.fl3db) << what;
    EXPECT_DOUBLE_EQ(json.at("fh_3db").get<double>(), f.fh3db) << what;
    EXPECT_DOUBLE_EQ(json.at("fl").get<double>(), f.fl) << what;
    EXPECT_DOUBLE_EQ(json.at("fh").get<double>(), f.fh) << what;
    EXPECT_DOUBLE_EQ(json.at("fm").get<double>(), f.fm) << what;
    EXPECT_DOUBLE_EQ(json.at("b").get<double>(), f.b) << what;
    EXPECT_DOUBLE_EQ(json.at("g").get<double>(), f.g) << what;
    EXPECT_NEAR(json.at("ripple_db").get<double>(), f.rippleDb, 1e-12) << what;
}

// Ties the two ways of saying that there is no value: an empty optional must be a JSON null, and a
// present one must be a number.
void expectOptional(const Json &json, const std::optional<double> &value)
{
    if (value) {
        EXPECT_DOUBLE_EQ(json.get<double>(), *value);
    } else {
        EXPECT_TRUE(json.is_null());
    }
}

// Each test of this suite runs once for each row of kEngineCases and gets its expectations by
// calling the engine on the same row.
class CascadeEngineTest : public testing::TestWithParam<EngineCase> {
protected:
    // The case's command line with --json.
    static Finished runJson()
    {
        // A copy, because the row is shared by all the tests and the text test needs the arguments
        // without --json.
        std::vector<std::string> args = GetParam().args;
        args.push_back("--json");
        return runCalc(args);
    }
};

TEST_P(CascadeEngineTest, JsonIsTheEnginesAnswer)
{
    const EngineCase &c = GetParam();
    const Finished run = runJson();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    const Json json = Json::parse(run.out);
    const Expected e = fromEngine(c);
    const bool chebyshev = c.prototype.family == Family::Chebyshev;

    // Json is the ordered variant, which keeps the keys as the program wrote them, so this pins
    // their sequence as well as their names.
    EXPECT_THAT(keysOf(json),
                testing::ElementsAre("shape", "ripple_db", "topology", "stages", "order", "target", "stage", "ideal",
                                     "realised", "error_percent", "tolerance_percent", "spread_percent", "opamp",
                                     "noise", "time", "sensitivity", "warnings"));
    // Neither row passes --topology, so this also shows what the automatic choice picks for such
    // narrow bands.
    EXPECT_EQ(json.at("topology"), "staggered");
    EXPECT_EQ(json.at("warnings"), Json::array());
    EXPECT_EQ(json.at("shape"), chebyshev ? "chebyshev" : "butterworth");
    // Both branches are wrapped in Json so that they have one type; a shape without ripple must
    // print null, not 0.
    EXPECT_EQ(json.at("ripple_db"), chebyshev ? Json(c.prototype.rippleDb) : Json(nullptr));
    EXPECT_EQ(json.at("stages"), c.prototype.order);

    const Json &target = json.at("target");
    EXPECT_THAT(keysOf(target), testing::ElementsAre("fl", "fh", "fm", "b", "g"));
    EXPECT_DOUBLE_EQ(target.at("fl").get<double>(), c.fl);
    EXPECT_DOUBLE_EQ(target.at("fh").get<double>(), c.fh);
    EXPECT_DOUBLE_EQ(target.at("fm").get<double>(), std::sqrt(c.fl * c.fh));
    EXPECT_DOUBLE_EQ(target.at("b").get<double>(), c.fh - c.fl);
    // The sign of the gain is dropped: the row with a gain of -2 must report 2.
    EXPECT_EQ(target.at("g").get<double>(), std::abs(c.gain));

    const Json &stages = json.at("stage");
    ASSERT_EQ(stages.size(), e.parts.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const Json &s = stages[i];
        const Stage &designed = e.design.stages[i];
        const Section &ideal = e.design.parts[i], &chosen = e.parts[i];
        EXPECT_THAT(keysOf(s), testing::ElementsAre("kind", "order", "f0", "q", "g", "ideal", "parts", "realised",
                                                    "error_percent", "gbw_needed", "node_peak", "slew_needed"));
        EXPECT_EQ(s.at("kind"), "band-pass");
        EXPECT_EQ(s.at("order"), 2);
        // The stages are matched to the engine's by index, which holds because the default order
        // is ascending f0. This check guards that assumption.
        if (i > 0) {
            EXPECT_LT(stages[i - 1].at("f0").get<double>(), s.at("f0").get<double>()) << "ascending f0";
        }
        EXPECT_DOUBLE_EQ(s.at("f0").get<double>(), designed.f0) << i;
        EXPECT_DOUBLE_EQ(s.at("q").get<double>(), designed.q) << i;
        EXPECT_DOUBLE_EQ(s.at("g").get<double>(), designed.gain) << i;
        EXPECT_DOUBLE_EQ(s.at("ideal").at("r1").get<double>(), ideal["R1"]) << i;
        EXPECT_DOUBLE_EQ(s.at("ideal").at("r2").get<double>(), ideal["R2"]) << i;
        EXPECT_DOUBLE_EQ(s.at("ideal").at("r3").get<double>(), ideal["R3"]) << i;
        // Exact equality is meant here: the chosen resistors are values of a series and the
        // capacitor is the one typed in, so the printed numbers must read back as the same
        // doubles.
        EXPECT_EQ(s.at("parts"), (Json{{"r1", chosen["R1"]}, {"r2", chosen["R2"]}, {"r3", chosen["R3"]}, {"c", c.c}}))
            << i;
        // The test takes three candidates as the mark of a resistor that is itself a value of the
        // series.
        for (double r : {chosen["R1"], chosen["R2"], chosen["R3"]})
            EXPECT_EQ(candidates(c.series, r).size(), 3u) << r << " is not a value of the series";
        const Figures realised = idealFigures(chosen);
        EXPECT_DOUBLE_EQ(s.at("realised").at("f0").get<double>(), realised.f0) << i;
        EXPECT_DOUBLE_EQ(s.at("realised").at("q").get<double>(), realised.q) << i;
        EXPECT_DOUBLE_EQ(s.at("realised").at("g").get<double>(), realised.g) << i;
        // Subtracting 1 from a ratio close to 1 cancels the leading digits and leaves mostly
        // rounding, so the percentages get an absolute bound and not a comparison to the last
        // digits.
        EXPECT_NEAR(s.at("error_percent").at("f0").get<double>(), 100 * (realised.f0 / designed.f0 - 1), 1e-9) << i;
        EXPECT_NEAR(s.at("error_percent").at("q").get<double>(), 100 * (realised.q / designed.q - 1), 1e-9) << i;
        EXPECT_NEAR(s.at("error_percent").at("g").get<double>(), 100 * (realised.g / designed.gain - 1), 1e-9) << i;
        expectOptional(s.at("gbw_needed"), gbwNeeded(chosen, c.opamp.a0));
    }

    expectWhole(json.at("ideal"), e.ideal, "ideal");
    expectWhole(json.at("realised"), e.realised, "realised");
    // The edges over the designed bandwidth, as the joint choice scores them.
    const Json &error = json.at("error_percent");
    EXPECT_THAT(keysOf(error), testing::ElementsAre("fl", "fh", "fm", "b", "g"));
    // Edge errors are shares of the bandwidth, not of the edge. In the Chebyshev row b is 2000 Hz,
    // so an edge that is 20 Hz off counts as 1 %, though it is only about 0.2 % of 9 kHz.
    const double b = c.fh - c.fl;
    EXPECT_NEAR(error.at("fl").get<double>(), 100 * (e.realised.fl - c.fl) / b, 1e-9);
    EXPECT_NEAR(error.at("fh").get<double>(), 100 * (e.realised.fh - c.fh) / b, 1e-9);
    // The joint choice is scored on the -3 dB edges against the ideal's.
    const Json &realised = json.at("realised"), &ideal = json.at("ideal");
    // errors.fl3 is a fraction of the designed bandwidth, so multiplying by b gives hertz, the
    // unit of the difference between the two JSON edges.
    EXPECT_NEAR(realised.at("fl_3db").get<double>() - ideal.at("fl_3db").get<double>(), b * e.choice.errors.fl3,
                1e-8 * b);
    EXPECT_NEAR(realised.at("fh_3db").get<double>() - ideal.at("fh_3db").get<double>(), b * e.choice.errors.fh3,
                1e-8 * b);
    // Unlike the edges, fm, b and g are each measured against their own target.
    EXPECT_NEAR(error.at("fm").get<double>(), 100 * (e.realised.fm / std::sqrt(c.fl * c.fh) - 1), 1e-9);
    EXPECT_NEAR(error.at("b").get<double>(), 100 * (e.realised.b / b - 1), 1e-9);
    EXPECT_NEAR(error.at("g").get<double>(), 100 * (e.realised.g / std::abs(c.gain) - 1), 1e-9);

    EXPECT_EQ(json.at("tolerance_percent"),
              (Json{{"r", c.tolerance.resistorPercent}, {"c", c.tolerance.capacitorPercent}}));
    const Json &spread = json.at("spread_percent");
    EXPECT_THAT(keysOf(spread), testing::ElementsAre("fl", "fh", "g"));
    // Each range is printed as a two-element array with the low end first. The last check asks
    // that it is not empty, so a spread of zero would fail even if both sides agreed on it.
    for (const auto &[key, range] :
         {std::pair{"fl", e.spread.fl}, std::pair{"fh", e.spread.fh}, std::pair{"g", e.spread.g}}) {
        ASSERT_EQ(spread.at(key).size(), 2u) << key;
        EXPECT_DOUBLE_EQ(spread.at(key)[0].get<double>(), range.low) << key;
        EXPECT_DOUBLE_EQ(spread.at(key)[1].get<double>(), range.high) << key;
        EXPECT_LT(range.low, range.high) << key;
    }

    const Json &opamp = json.at("opamp");
    EXPECT_THAT(keysOf(opamp), testing::ElementsAre("gbw", "a0", "fl", "fh", "fm", "b", "g", "ripple_db", "fl_3db",
                                                    "fh_3db", "gbw_needed"));
    EXPECT_EQ(opamp.at("gbw").get<double>(), c.opamp.gbw);
    EXPECT_EQ(opamp.at("a0").get<double>(), c.opamp.a0);
    // The op-amp block has the eight keys of the other whole blocks plus three of its own. Those
    // three are removed from a copy so that the shared check, which demands the exact key list,
    // can be used.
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
        const Section &p = e.parts[i];
        // A stage's block runs from its heading to the next stage's, or to the heading of the
        // whole after the last stage. With two stages, i = 0 spans headings 1 to 2 and i = 1 spans
        // heading 2 to the whole.
        const std::size_t block = text.find("\n" + std::to_string(i + 1) + ". fokozat\n");
        const std::size_t next = text.find(i + 1 < e.parts.size() ? "\n" + std::to_string(i + 2) + ". fokozat\n"
                                                                  : std::string("\nAz egész\n"));
        // Both positions must exist before the text is cut, as substr throws when its start is
        // past the end.
        ASSERT_NE(block, std::string::npos) << i;
        ASSERT_NE(next, std::string::npos) << i;
        // Searching only inside the block means that another stage's parts can't satisfy the
        // check. Both capacitors of a stage are equal, so the text has one C line and C1 stands
        // for the pair.
        EXPECT_THAT(text.substr(block, next - block),
                    HasSubstr("  R1: " + siText(p["R1"], "ohm") + "\n  R2: " + siText(p["R2"], "ohm")
                              + "\n  R3: " + siText(p["R3"], "ohm") + "\n  C: " + siText(p["C1"], "F") + "\n"))
            << i;
    }
    // Each stage inverts, so the sign follows from the number of stages alone: +1 for 2 and -1 for
    // 3. The sign of the gain argument plays no part in it.
    const bool inverting = c.prototype.order % 2 == 1;
    EXPECT_THAT(text, HasSubstr(std::string("\n  Előjel: ") + (inverting ? "-1" : "+1") + " ((-1)^"
                                + std::to_string(c.prototype.order) + ": mind a "));
    EXPECT_THAT(text, HasSubstr("\n  Alsó határ (cél): " + siText(c.fl, "Hz") + "\n"));
    EXPECT_THAT(text, HasSubstr("\n  Erősítés: " + numberText(e.realised.g) + " ("));
    EXPECT_THAT(text, HasSubstr("\n  Műveleti erősítő GBW: " + siText(c.opamp.gbw, "Hz") + "\n"));
    // The pattern is searched in the whole text, inside words too, so no label in this output may
    // contain these letter sequences.
    EXPECT_THAT(text, Not(testing::ContainsRegex("inf|nan")));
}

// Each stage's parts as field texts (kohm, nF), one group per stage.
std::vector<std::string> fieldGroups(const std::vector<Section> &parts)
{
    // Four fields a stage, in the order R1, R2, R3, C. The engine works in ohms and farads and the
    // commands read kohm and nF, hence the scaling: 15000 ohm becomes \"15\".
    std::vector<std::string> fields;
    for (const Section &p : parts)
        for (double value : {p["R1"] / 1e3, p["R2"] / 1e3, p["R3"] / 1e3, p["C1"] * 1e9})
            fields.push_back(shortestDecimal(value));
    return fields;
}

// The chosen parts typed into the response and netlist commands describe the
// same cascade: its response is the engine's for those parts.
TEST_P(CascadeEngineTest, ChosenPartsFeedTheResponseAndNetlist)
{
    const EngineCase &c = GetParam();
    const Finished run = runJson();
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<Section> parts;
    const Json json = Json::parse(run.out);
    // The parts are read back from the printed JSON and not taken from the engine, so what follows
    // tests the numbers a user would copy.
    for (const Json &s : json.at("stage")) {
        const Json &p = s.at("parts");
        parts.push_back(equalCapacitors(p.at("r1"), p.at("r2"), p.at("r3"), p.at("c")));
    }
    ASSERT_EQ(parts.size(), static_cast<std::size_t>(c.prototype.order));

    std::vector<std::string> response = fieldGroups(parts);
    response.insert(response.begin(), "response");
    // The command name goes in front of the fields and the options behind them. Five points from
    // edge to edge are enough to tell a wrong or misplaced part, since the response is compared at
    // each one.
    response.insert(response.end(), {"--from", shortestDecimal(c.fl), "--to", shortestDecimal(c.fh), "--points", "5"});
    const Finished csv = runCalc(response);
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string line;
    // The header has to be consumed first, because the loop below parses each remaining line as
    // numbers.
    std::getline(lines, line);
    EXPECT_EQ(line, "f_hz,gain_db,phase_deg");
    int rows = 0;
    for (; std::getline(lines, line); ++rows) {
        double f = 0, db = 0;
        // Only the frequency and the gain are read; the phase column is left alone. A line that
        // doesn't parse ends the test, so the row count covers only rows that were compared.
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf", &f, &db), 2) << line;
        // No op-amp options were passed to the response command, so the reference is computed
        // without an op-amp too.
        EXPECT_NEAR(db, 20 * std::log10(std::abs(cascadeTransfer(parts, std::nullopt, f))), 1e-6) << line;
    }
    EXPECT_EQ(rows, 5);

    std::vector<std::string> netlist = fieldGroups(parts);
    netlist.insert(netlist.begin(), "netlist");
    const Finished spice = runCalc(netlist);
    ASSERT_EQ(spice.status, 0) << spice.err;
    EXPECT_THAT(spice.out, HasSubstr("* Zentavo: cascade of " + std::to_string(parts.size())
                                     + " inverting MFB band-pass stages as built\n"));
    // The instance number of the last op-amp equals the number of stages, so finding it shows that
    // the netlist reaches the final stage.
    EXPECT_THAT(spice.out, HasSubstr("\nxu" + std::to_string(parts.size()) + " "));
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeEngineTest, testing::ValuesIn(kEngineCases),
                         [](const auto &info) { return info.param.name; });

// ---- stage order ----------------------------------------------------------------

struct OrderCase {
    std::string name;
    std::vector<std::string> args;  // without --json or --order
    // Must repeat what args says about the op-amp, as the sampled reference is computed from it.
    // The slow row sets --gbw but not --a0, so its 200000 has to match the command's default.
    OpAmp opamp;
};

std::ostream &operator<<(std::ostream &os, const OrderCase &c)
{
    return os << c.name;
}

// The noise test at the end takes the first row by index, so that row should stay first and keep
// the default op-amp. The single-stage row covers a cascade with no inner node, where there is
// nothing to order.
const OrderCase kOrderCases[] = {
    // In ascending order an inner node of this one peaks far above the output.
    {"FiveStageChebyshev", cascade({"chebyshev:3", "5", "900", "1100", "1", "10"}), {}},
    {"FourStageButterworth", cascade({"butterworth", "4", "900", "1100", "1", "10", "--series", "E96"}), {}},
    {"ThreeStageBesselWithGain", cascade({"bessel", "3", "9000", "11000", "-10", "4.7"}), {}},
    {"TwoStagesSlowOpAmp", cascade({"chebyshev:1", "2", "900", "1100", "2", "10", "--gbw", "1e5"}), {1e5, 200000}},
    {"OneStage", cascade({"butterworth", "1", "900", "1100", "1", "10"}), {}},
    // Q of thousands on a 3 MHz op-amp: inner nodes far above a crushed output.
    {"FiveStagesOfExtremeQ", cascade({"chebyshev:3", "5", "999", "1001", "1", "10"}), {}},
};

// Runs the case with a given order and parses the answer. The checks here are of the kind that
// goes on after a failure, since the fatal ones can't be used in a function that returns a value;
// a run without output then fails in the parser, which throws.
Json runOrdered(const OrderCase &c, const std::string &order)
{
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--json", "--order", order});
    const Finished run = runCalc(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    return Json::parse(run.out);
}

// The stages are listed in signal order, so the vector returned is the cascade as built and
// depends on the --order of the run.
std::vector<Section> partsOf(const Json &json)
{
    std::vector<Section> parts;
    for (const Json &s : json.at("stage")) {
        const Json &p = s.at("parts");
        parts.push_back(equalCapacitors(p.at("r1"), p.at("r2"), p.at("r3"), p.at("c")));
    }
    return parts;
}

// Each stage's |H|^2 sampled finely over fm / 10 ... 10 fm, every node's
// response being a product of them: the reference the node peaks are held to.
struct Sampled {
    std::vector<double> frequency;
    std::vector<std::vector<double>> gain2;  // [stage][point]
};

// The exponent runs from -0.5 to 0.5, so the grid goes from fm / 10 through fm at the middle
// sample to 10 fm, with 100 001 points evenly spaced in the logarithm. Neighbours differ by about
// 0.0046 %, or 0.046 Hz at 1 kHz.
Sampled sampled(const std::vector<Section> &parts, const OpAmp &opamp, double fm)
{
    constexpr int kPoints = 100'000;
    Sampled s;
    for (int i = 0; i <= kPoints; ++i)
        s.frequency.push_back(fm * std::pow(100.0, double(i) / kPoints - 0.5));
    for (const Section &p : parts) {
        std::vector<double> gain2;
        // std::norm gives the squared magnitude. Squares are kept because they multiply from stage
        // to stage just as well, and one square root at the end is then enough.
        for (double f : s.frequency)
            gain2.push_back(std::norm(transfer(p, opamp, f)));
        s.gain2.push_back(std::move(gain2));
    }
    return s;
}

// The largest |H| of the first `count` stages of `order`, or with `band`
// the largest f |H| between its samples `band.first` and `band.last`.
double sampledPeak(const Sampled &s, const std::vector<std::size_t> &order, std::size_t count,
                   std::optional<zentavo::test::Outermost> band = std::nullopt)
{
    const bool slope = band.has_value();
    // Both ends are inclusive, here and in the loop. Without a band the whole grid is searched.
    const std::size_t from = band ? band->first : 0, to = band ? band->last : s.frequency.size() - 1;
    double peak = 0;
    for (std::size_t i = from; i <= to; ++i) {
        double gain2 = 1;
        // The stages are picked through `order`, so one set of samples serves all permutations and
        // no response is computed again.
        for (std::size_t k = 0; k < count; ++k)
            gain2 *= s.gain2[order[k]][i];
        peak = std::max(peak, std::sqrt(gain2) * (slope ? s.frequency[i] : 1));
    }
    return peak;
}

// The largest inner node's peak over the output's, dB: 0 stages inside, -inf.
double innerPeakDb(const Sampled &s, const std::vector<std::size_t> &order)
{
    const double output = sampledPeak(s, order, order.size());
    double worst = -INFINITY;
    // Stops one short of all the stages, as the node after the last one is the output itself. A
    // node at twice the output's peak gives about 6 dB.
    for (std::size_t count = 1; count < order.size(); ++count)
        worst = std::max(worst, 20 * std::log10(sampledPeak(s, order, count) / output));
    return worst;
}

// The JSON counts ranks from 1 and the tests index from 0: [2, 1, 3] becomes {1, 0, 2}.
std::vector<std::size_t> ranksOf(const Json &json)
{
    std::vector<std::size_t> order;
    for (const Json &rank : json.at("order"))
        order.push_back(rank.get<std::size_t>() - 1);
    return order;
}

class CascadeOrderTest : public testing::TestWithParam<OrderCase> {};

// `order` ranks the stages by f0 in signal order and the stages follow it;
// the whole's response stays whatever the order.
TEST_P(CascadeOrderTest, StagesFollowTheOrderAndTheWholeStays)
{
    const OrderCase &c = GetParam();
    const Json ascending = runOrdered(c, "ascending"), best = runOrdered(c, "best");
    const std::size_t n = ascending.at("stage").size();
    std::vector<std::size_t> identity(n);
    std::iota(identity.begin(), identity.end(), std::size_t{0});
    EXPECT_EQ(ranksOf(ascending), identity);
    std::vector<std::size_t> order = ranksOf(best);
    // Sorting a copy and comparing it with 0 ... N-1 shows that each stage appears exactly once,
    // while `order` itself keeps the signal order for the loop below.
    std::vector<std::size_t> sorted = order;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, identity) << "a permutation of 1 ... N";
    ASSERT_EQ(best.at("stage").size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        // order[i] is the ascending position of the stage that now stands at i. With order {1, 0},
        // the first stage of the best run must equal the second of the ascending run.
        Json moved = best.at("stage")[i], original = ascending.at("stage")[order[i]];
        // These two entries depend on the stages in front and so change with the order. They are
        // removed from the copies; all else belongs to the stage alone and must be identical.
        for (Json *stage : {&moved, &original})
            for (const char *key : {"node_peak", "slew_needed"})
                stage->erase(key);
        EXPECT_EQ(moved, original) << i;
    }
    for (const char *whole : {"ideal", "realised", "opamp"})
        for (const char *key : {"fl", "fh", "g"}) {
            const double a = ascending.at(whole).at(key).get<double>(), b = best.at(whole).at(key).get<double>();
            // The same factors multiplied in another order can round differently, so the whole's
            // figures are compared with a small relative margin and not exactly.
            EXPECT_NEAR(b, a, 1e-9 * a) << whole << "." << key;
        }
    EXPECT_EQ(ranksOf(runOrdered(c, "BEST")), order) << "in any case";
}

// Every node's peak, headroom and slew rate against the sampled response of
// the stages before it, in the order chosen.
TEST_P(CascadeOrderTest, NodePeaksAreTheSampledResponse)
{
    const OrderCase &c = GetParam();
    for (const char *ordering : {"ascending", "best"}) {
        const Json json = runOrdered(c, ordering);
        const std::vector<Section> parts = partsOf(json);
        const Sampled s = sampled(parts, c.opamp, json.at("opamp").at("fm").get<double>());
        // The parts were read in signal order already, so the order to sample them in is simply 0
        // ... N-1, for both runs.
        std::vector<std::size_t> signal(parts.size());
        std::iota(signal.begin(), signal.end(), std::size_t{0});
        const double output = sampledPeak(s, signal, parts.size());
        // A sine that puts the output at 1 V rms, as its amplitude at the input.
        const double amplitude = std::sqrt(2.0) / output;
        // The slew is asked of sines the whole passes: its -3 dB band, the
        // samples inside and the edges bisected on the whole's response.
        std::vector<double> whole;
        for (std::size_t i = 0; i < s.frequency.size(); ++i) {
            double gain2 = 1;
            for (const std::vector<double> &stage : s.gain2)
                gain2 *= stage[i];
            whole.push_back(std::sqrt(gain2));
        }
        const double level = output * std::sqrt(0.5);
        const zentavo::test::Outermost band = zentavo::test::outermostAtOrAbove(whole, level);
        // The samples just outside the band are needed next to bracket each edge. A band touching
        // an end of the grid would have no such neighbour.
        ASSERT_GT(band.first, 0u);
        ASSERT_LT(band.last + 1, whole.size());
        const auto magnitude = [&](double x) { return std::abs(cascadeTransfer(parts, c.opamp, std::exp(x))); };
        // Each edge is bracketed by the sample outside the band, passed first, and the one inside.
        // The search runs on the logarithm of the frequency, which is why `magnitude` takes exp of
        // its argument.
        const std::array<double, 2> edges{zentavo::test::lnCrossing(magnitude, std::log(s.frequency[band.first - 1]),
                                                                    std::log(s.frequency[band.first]), level),
                                          zentavo::test::lnCrossing(magnitude, std::log(s.frequency[band.last + 1]),
                                                                    std::log(s.frequency[band.last]), level)};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Json &node = json.at("stage")[i].at("node_peak");
            const std::string what = std::string(ordering) + " stage " + std::to_string(i + 1);
            EXPECT_THAT(keysOf(node), testing::ElementsAre("gain", "f", "headroom_db")) << what;
            const double gain = node.at("gain").get<double>(), f = node.at("f").get<double>();
            const double reference = sampledPeak(s, signal, i + 1);
            EXPECT_NEAR(gain, reference, 1e-5 * reference) << what;
            // The true peak may lie between two samples, so the reported gain may exceed the
            // reference slightly but must not fall below it. The tiny factor only allows for
            // rounding.
            EXPECT_GE(gain, reference * (1 - 1e-12)) << what << ": a sample stands above the peak";
            // A view of the stages from the input up to and including this one, without copying
            // them.
            const std::span<const Section> before(parts.data(), i + 1);
            EXPECT_NEAR(std::abs(cascadeTransfer(before, c.opamp, f)), gain, 1e-9 * gain)
                << what << ": the peak's frequency";
            // Headroom is the output's peak over the node's, so it is negative when the node
            // stands higher: a node at twice the output gives about -6 dB.
            EXPECT_NEAR(node.at("headroom_db").get<double>(), 20 * std::log10(output / reference), 1e-4) << what;
            double slope = sampledPeak(s, signal, i + 1, band);
            // f |H| can be largest right at a band edge, which lies between samples, so both edges
            // are tried as well.
            for (const double edge : edges)
                slope = std::max(slope, edge * std::abs(cascadeTransfer(before, c.opamp, edge)));
            // A sine of amplitude A and frequency f changes by at most 2 pi f A per second. A is
            // the input amplitude times |H| at the node, which leaves the largest f |H| as the
            // factor to find.
            const double slew = 2 * std::numbers::pi * amplitude * slope;
            EXPECT_NEAR(json.at("stage")[i].at("slew_needed").get<double>(), slew, 1e-4 * slew) << what;
        }
        // The last node is the output compared with itself, so exact zero is expected.
        EXPECT_EQ(json.at("stage").back().at("node_peak").at("headroom_db").get<double>(), 0) << ordering;
    }
}

// The best order's largest inner peak is the least of every order's (sampled)
// or within the tie of it, and so never above the ascending order's beyond
// the tie; it is the library's choice.
TEST_P(CascadeOrderTest, BestOrderHasTheLowestInnerPeak)
{
    const OrderCase &c = GetParam();
    const Json ascending = runOrdered(c, "ascending"), best = runOrdered(c, "best");
    // Taken from the ascending run, so that index 0 is the stage of lowest f0. The ranks in the
    // JSON count the same way, which lets the best order be looked up in the same samples.
    const std::vector<Section> parts = partsOf(ascending);
    const Sampled s = sampled(parts, c.opamp, ascending.at("opamp").at("fm").get<double>());
    std::vector<std::size_t> order(parts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const double ascendingDb = innerPeakDb(s, order);
    double least = INFINITY;
    // The start is sorted, so the loop visits all N! orders, 120 for five stages, and stops when
    // the sequence wraps round. The test comes after the body so that the ascending order is
    // counted too.
    do
        least = std::min(least, innerPeakDb(s, order));
    while (std::ranges::next_permutation(order).found);
    const double bestDb = innerPeakDb(s, ranksOf(best));
    // A single stage has no inner node, so the peak is minus infinity and the comparisons below
    // would have nothing to measure.
    if (parts.size() == 1) {
        EXPECT_EQ(bestDb, -INFINITY);
        return;
    }
    // Orders within the tie of the least go to the lower band noise.
    EXPECT_LE(bestDb, least + kOrderTieDb + 1e-6);
    EXPECT_LE(bestDb, ascendingDb + kOrderTieDb + 1e-6);
    const double bestNoise = best.at("noise").at("band").at("rms").get<double>();
    // The ascending order is a rival on noise only if it lies within the tie. The margin is
    // subtracted here, so a case on the boundary, which sampling could put on either side, isn't
    // judged.
    if (ascendingDb <= least + kOrderTieDb - 1e-6) {
        EXPECT_LE(bestNoise, ascending.at("noise").at("band").at("rms").get<double>() * (1 + 1e-12));
    }
    const double worstHeadroom = [&] {
        double worst = INFINITY;
        for (const Json &stage : best.at("stage"))
            worst = std::min(worst, stage.at("node_peak").at("headroom_db").get<double>());
        return worst;
    }();
    // The worst headroom includes the output's own 0 dB and so is never above 0. Inner nodes 6 dB
    // over the output give -6 on one side and 6 on the other; inner nodes that stay below the
    // output give 0 on both.
    EXPECT_NEAR(-worstHeadroom, std::max(bestDb, 0.0), 1e-4);
    // Default noise inputs are passed because no row of the table sets a noise option on its
    // command line.
    std::vector<std::size_t> chosen = bestOrder(parts, c.opamp, NoiseInputs{}).order;
    EXPECT_EQ(ranksOf(best), chosen);
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeOrderTest, testing::ValuesIn(kOrderCases),
                         [](const auto &info) { return info.param.name; });

// The five-stage 3 dB Chebyshev from 900 to 1100 Hz, near its ideal design
// (E192, an op-amp without limits): an inner node about 29 dB above the
// output in ascending order, about 6 dB in the best.
TEST(CascadeOrderExamples, ChebyshevFromFarAboveToNearTheOutput)
{
    const OrderCase nearIdeal{
        "NearIdeal",
        cascade({"chebyshev:3", "5", "900", "1100", "1", "10", "--series", "E192", "--gbw", "1e300", "--a0", "1e300"}),
        {1e300, 1e300}};
    // The lowest headroom with its sign turned is the height of the highest node over the output
    // in dB. The output counts as 0, so the result isn't negative.
    const auto inner = [](const Json &json) {
        double worst = INFINITY;
        for (const Json &stage : json.at("stage"))
            worst = std::min(worst, stage.at("node_peak").at("headroom_db").get<double>());
        return -worst;
    };
    // The bounds of 25 and 9 dB leave a few dB around the expected peaks, so small shifts from
    // rounding the parts don't matter, yet the two orders can't be confused.
    EXPECT_GT(inner(runOrdered(nearIdeal, "ascending")), 25);
    EXPECT_LT(inner(runOrdered(nearIdeal, "best")), 9);
}

// The cascade's noise is `noise` on its parts in signal order.
TEST(CascadeOrderExamples, NoiseIsTheNoiseCommandsOnTheOrderedParts)
{
    const OrderCase &c = kOrderCases[0];
    const Json json = runOrdered(c, "best");
    // The parts go in as the best run lists them, in signal order, because noise depends on how
    // much gain follows each stage.
    std::vector<std::string> args = fieldGroups(partsOf(json));
    args.insert(args.begin(), "noise");
    args.push_back("--json");
    const Finished run = runCalc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json alone = Json::parse(run.out);
    const Json &noise = json.at("noise");
    EXPECT_EQ(keysOf(noise), keysOf(alone));
    // Flattening turns nested objects into one level keyed by path, such as /band/rms, so that one
    // loop reaches every value and a failure names its place.
    const Json flatNoise = noise.flatten(), flatAlone = alone.flatten();
    for (const auto &item : flatAlone.items()) {
        // The parts pass through kohm and nF texts on their way to the second run, so
        // floating-point results get a relative margin. Integers, strings and nulls must match
        // exactly.
        if (item.value().is_number_float()) {
            const double expected = item.value().get<double>();
            EXPECT_NEAR(flatNoise.at(item.key()).get<double>(), expected, 1e-9 * std::abs(expected)) << item.key();
        } else {
            EXPECT_EQ(flatNoise.at(item.key()), item.value()) << item.key();
        }
    }
}

const StatusCase kOrderStatusCases[] = {
    {"UnknownOrder", cascade({"butterworth", "2", "900", "1100", "1", "10", "--order", "worst"}), 64,
     AllOf(HasSubstr("unknown order \"worst\" (ascending or best)"), kTryHelp)},
    {"OrderWithoutValue", cascade({"butterworth", "2", "900", "1100", "1", "10", "--order"}), 64,
     HasSubstr("--order needs a value")},
    {"EmptyOrder", cascade({"butterworth", "2", "900", "1100", "1", "10", "--order", ""}), 64,
     HasSubstr("unknown order \"\"")},
    {"BadOrderBeforeNoFilter", cascade({"butterworth", "2", "900", "900", "1", "10", "--order", "x"}), 64,
     HasSubstr("unknown order \"x\"")},
};

// Reuses the suite and its single test for a second table. The prefix has to differ from the first
// instantiation's, as the two would otherwise clash.
INSTANTIATE_TEST_SUITE_P(Order, CascadeStatusTest, testing::ValuesIn(kOrderStatusCases),
                         [](const auto &info) { return info.param.name; });

}  // namespace cascade_command_test
