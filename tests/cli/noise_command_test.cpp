// zentavo-calc noise and netlist --noise run as a program: refusals and exit
// statuses, the JSON, CSV and text against the noise engine called directly,
// and the resistors' all-frequency total against kT/C.
#include "circuit/noise.h"
#include "circuit/response.h"
#include "circuit/units.h"
#include "tests/cli/run_calc.h"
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

namespace noise_command_test {

using namespace zentavo::test;
using namespace zentavo::circuit;
using Json = nlohmann::ordered_json;

// f0 1 kHz, Q 5, 10 nF: the resistors alone give sqrt(2 (1 + 2 Q^2) kT/C) = 6.50 uV rms.
const std::vector<std::string> kOneStage{"39.79", "1.658", "159.2", "10"};
// `cascade chebyshev:0.5 3 900 1100 1 10 --series E96`: its parts in signal order.
const std::vector<std::string> kThreeStages{"82.5", "0.576", "549",  "10",    "127", "1.02",
                                            "255",  "10",    "68.1", "0.442", "475", "10"};

std::vector<std::string> noise(std::vector<std::string> fields, std::vector<std::string> options = {})
{
    fields.insert(fields.begin(), "noise");
    fields.insert(fields.end(), options.begin(), options.end());
    return fields;
}

std::vector<Section> stagesOf(const std::vector<std::string> &fields)
{
    std::vector<Section> stages;
    for (std::size_t i = 0; i + 3 < fields.size(); i += 4)
        stages.push_back(partsFromPageUnits(std::stod(fields[i]), std::stod(fields[i + 1]), std::stod(fields[i + 2]),
                                            std::stod(fields[i + 3])));
    return stages;
}

// ---- exit statuses ----------------------------------------------------------

const StatusCase kStatusCases[] = {
    // Usage errors: the problem, then where to read the usage; options before any field.
    {"NoFields", noise({}), 64,
     AllOf(HasSubstr("noise takes field texts R1 R2 R3 C, one group per stage, got 0"), kTryHelp)},
    {"IncompleteGroup", noise({"1", "1", "1", "1", "1"}), 64, HasSubstr("one group per stage, got 5")},
    {"VoltageNoiseNotANumber", noise(kOneStage, {"--en", "nan"}), 64,
     AllOf(HasSubstr("--en \"nan\" is not a usable number"), kTryHelp)},
    {"VoltageNoiseInfinite", noise(kOneStage, {"--en", "inf"}), 64, HasSubstr("--en \"inf\" is not a usable number")},
    {"VoltageNoiseNegative", noise(kOneStage, {"--en", "-1"}), 64, HasSubstr("--en \"-1\" is not a usable number")},
    {"CurrentNoiseWithComma", noise(kOneStage, {"--in", "1,5"}), 64, HasSubstr("--in \"1,5\" is not a usable number")},
    {"TemperatureBelowAbsoluteZero", noise(kOneStage, {"--temp", "-300"}), 64,
     HasSubstr("--temp \"-300\" is not a temperature above -273.15 C")},
    {"TemperatureAtAbsoluteZero", noise(kOneStage, {"--temp", "-273.15"}), 64,
     HasSubstr("--temp \"-273.15\" is not a temperature")},
    {"TemperatureNotANumber", noise(kOneStage, {"--temp", "nan"}), 64,
     HasSubstr("--temp \"nan\" is not a temperature")},
    {"ZeroFullScale", noise(kOneStage, {"--full-scale", "0"}), 64,
     HasSubstr("--full-scale \"0\" is not a usable number")},
    {"InfiniteFullScale", noise(kOneStage, {"--full-scale", "inf"}), 64,
     HasSubstr("--full-scale \"inf\" is not a usable number")},
    {"ZeroGbw", noise(kOneStage, {"--gbw", "0"}), 64, HasSubstr("--gbw \"0\" is not a usable number")},
    {"ZeroOpenLoopGain", noise(kOneStage, {"--a0", "0"}), 64, HasSubstr("--a0 \"0\" is not a usable number")},
    {"ZeroFrom", noise(kOneStage, {"--from", "0"}), 64, HasSubstr("--from \"0\" is not a usable number")},
    {"BandRunsBackwards", noise(kOneStage, {"--from", "2000", "--to", "100"}), 64,
     AllOf(HasSubstr("the band must run from a lower to a higher frequency"), kTryHelp)},
    {"EmptyBand", noise(kOneStage, {"--from", "1000", "--to", "1e3"}), 64,
     HasSubstr("the band must run from a lower to a higher frequency")},
    {"FromAboveTheFiltersBand", noise(kOneStage, {"--from", "1e5"}), 64,
     HasSubstr("the band must run from a lower to a higher frequency")},
    {"SweepRunsBackwards", noise(kOneStage, {"--csv", "--from", "2000", "--to", "100"}), 64,
     HasSubstr("the sweep must run from a lower to a higher frequency")},
    {"OnePoint", noise(kOneStage, {"--csv", "--points", "1"}), 64,
     HasSubstr("--points \"1\" is not a count from 2 to 1000000")},
    {"NoPoints", noise(kOneStage, {"--csv", "--points", "0"}), 64, HasSubstr("--points \"0\" is not a count")},
    {"PointsWithoutCsv", noise(kOneStage, {"--points", "5"}), 64, HasSubstr("--points belongs to noise --csv")},
    {"JsonAndCsv", noise(kOneStage, {"--json", "--csv"}), 64, HasSubstr("noise writes --json or --csv, not both")},
    {"SweepTooNarrowForItsPoints", noise(kOneStage, {"--csv", "--from", "1000", "--to", "1000.0000000000002"}), 64,
     HasSubstr("is too narrow for 401 points")},
    {"OptionOfAnotherCommand", noise(kOneStage, {"--order", "best"}), 64,
     AllOf(HasSubstr("noise has no option \"--order\""), kTryHelp)},
    {"BadOptionBeforeBadParts", noise({"0", "1", "1", "1"}, {"--en", "x"}), 64, HasSubstr("--en \"x\" is not")},

    // No such filter: the reason on standard error.
    {"ZeroPart", noise({"39.79", "0", "159.2", "10"}), 1, Eq("No such filter: R2 \"0\" reads as zero.\n")},
    {"NegativePart", noise({"-39.79", "1.658", "159.2", "10"}), 1,
     Eq("No such filter: R1 \"-39.79\" is negative, and a built filter needs positive parts.\n")},
    {"NegativePartOfTheThirdStage", noise({"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "-1"}), 1,
     HasSubstr("C of stage 3 \"-1\" is negative")},
    {"PartNotANumber", noise({"39.79", "1.658", "159,2", "10"}), 1, HasSubstr("R3 \"159,2\" is not a number")},

    // Faults: a text beyond the double range, figures beyond it.
    {"OverflowingPart", noise({"1e400", "1.658", "159.2", "10"}), 2, kOverflow},
    {"OverflowingVoltageNoise", noise(kOneStage, {"--en", "1e400"}), 2, kOverflow},
    {"OverflowingCurrentNoise", noise(kOneStage, {"--in", "1e400"}), 2, kOverflow},
    {"PartsBeyondTheDoubleRange", noise({"1e-300", "1e-300", "1e-300", "1e-300"}), 2, kOverflow},
    {"OverflowingTemperature", noise(kOneStage, {"--temp", "1e400"}), 2, kOverflow},
};

class NoiseStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(NoiseStatusTest, RefusesWithTheReasonAndStatus)
{
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoiseStatusTest, testing::ValuesIn(kStatusCases),
                         [](const auto &info) { return info.param.name; });

// ---- JSON against the engine ----------------------------------------------------

struct EngineCase {
    std::string name;
    std::vector<std::string> fields, options;  // options without --json or --csv
    NoiseInputs inputs;                        // in SI units, as the options say
    OpAmp opamp;                               // with its en and in
};

std::ostream &operator<<(std::ostream &os, const EngineCase &c)
{
    return os << c.name;
}

NoiseInputs inputs(double temperatureC, double fullScale, std::optional<double> from = {},
                   std::optional<double> to = {})
{
    return {temperatureC, fullScale, from, to};
}

const NoiseInputs kDefaults;

const EngineCase kEngineCases[] = {
    {"OneStageDefaults", kOneStage, {}, kDefaults, {}},
    {"OneStageEveryOption",
     kOneStage,
     {"--en", "4.5", "--in", "0.25", "--temp", "85", "--full-scale", "2.5", "--from", "500", "--to", "2e3", "--gbw",
      "10e6", "--a0", "1e6"},
     inputs(85, 2.5, 500, 2000),
     {10e6, 1e6, 4.5 * 1e-9, 0.25 * 1e-12}},
    {"OneStageNoiselessOpAmpInTheCold",
     kOneStage,
     {"--en", "0", "--in", "0", "--temp", "-200"},
     inputs(-200, 1),
     {kDefaultGbw, kDefaultOpenLoopGain, 0, 0}},
    {"OneStageSlowOpAmp",
     kOneStage,
     {"--gbw", "100e3", "--to", "5000"},
     inputs(27, 1, {}, 5000),
     {100e3, 200000, 10e-9, 1e-12}},
    {"ThreeStages", kThreeStages, {}, kDefaults, {}},
    {"ThreeStagesFastOpAmp", kThreeStages, {"--gbw", "1e8", "--in", "10"}, inputs(27, 1), {1e8, 200000, 10e-9, 10e-12}},
};

// Within a few rounding steps: the command reads its numbers with the pages'
// reader, the test with the standard library.
void expectClose(const Json &json, double expected, const std::string &what)
{
    EXPECT_NEAR(json.get<double>(), expected, 1e-12 * std::abs(expected)) << what;
}

void expectBand(const Json &json, const NoiseBand &band, const std::string &what)
{
    EXPECT_THAT(keysOf(json), testing::ElementsAre("from", "to", "rms")) << what;
    expectClose(json.at("from"), band.from, what + ".from");
    expectClose(json.at("to"), band.to, what + ".to");
    expectClose(json.at("rms"), band.rms, what + ".rms");
}

std::vector<std::string> withOptions(const EngineCase &c, std::vector<std::string> more)
{
    std::vector<std::string> options = c.options;
    options.insert(options.end(), more.begin(), more.end());
    return noise(c.fields, options);
}

class NoiseEngineTest : public testing::TestWithParam<EngineCase> {};

TEST_P(NoiseEngineTest, JsonIsTheEnginesAnswer)
{
    const EngineCase &c = GetParam();
    const Finished run = runCalc(withOptions(c, {"--json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    const Json json = Json::parse(run.out);
    const std::vector<Section> stages = stagesOf(c.fields);
    const NoiseFigures f = noiseFigures(stages, c.opamp, c.inputs);

    EXPECT_THAT(keysOf(json),
                testing::ElementsAre("temperature_c", "en", "in", "gbw", "a0", "fm", "density_at_fm", "band",
                                     "wideband", "input_referred_at_fm", "full_scale", "snr_db", "resistor_floor"));
    EXPECT_EQ(json.at("temperature_c").get<double>(), c.inputs.temperatureC);
    expectClose(json.at("en"), c.opamp.en, "en");
    expectClose(json.at("in"), c.opamp.in, "in");
    EXPECT_EQ(json.at("gbw").get<double>(), c.opamp.gbw);
    EXPECT_EQ(json.at("a0").get<double>(), c.opamp.a0);
    expectClose(json.at("fm"), f.fm, "fm");

    const Json &atFm = json.at("density_at_fm");
    EXPECT_THAT(keysOf(atFm), testing::ElementsAre("total", "sources"));
    expectClose(atFm.at("total"), f.atFm.total, "density_at_fm.total");
    const Json &sources = atFm.at("sources");
    const std::size_t perStage = noiseSources(SectionKind::MfbBandPass).size();
    ASSERT_EQ(sources.size(), stages.size() * perStage);
    double sumOfSquares = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Json &source = sources[i];
        const std::size_t stage = i / perStage, kind = i % perStage;
        EXPECT_THAT(keysOf(source), testing::ElementsAre("stage", "source", "density")) << i;
        EXPECT_EQ(source.at("stage"), stage + 1) << i;
        EXPECT_EQ(source.at("source"), std::string(noiseSources(SectionKind::MfbBandPass)[kind])) << i;
        expectClose(source.at("density"), f.atFm.stages[stage][kind], "density " + std::to_string(i));
        sumOfSquares += std::pow(source.at("density").get<double>(), 2);
    }
    // Independent sources add as powers.
    EXPECT_NEAR(std::sqrt(sumOfSquares), f.atFm.total, 1e-12 * f.atFm.total);

    expectBand(json.at("band"), f.band, "band");
    if (c.inputs.from) {
        EXPECT_EQ(json.at("band").at("from").get<double>(), *c.inputs.from);
    }
    if (c.inputs.to) {
        EXPECT_EQ(json.at("band").at("to").get<double>(), *c.inputs.to);
    }
    expectBand(json.at("wideband"), f.wideband, "wideband");
    EXPECT_EQ(json.at("wideband").at("from").get<double>(), 1);
    EXPECT_EQ(json.at("wideband").at("to").get<double>(), 10 * c.opamp.gbw);
    expectClose(json.at("input_referred_at_fm"), f.inputReferredAtFm, "input_referred_at_fm");
    EXPECT_EQ(json.at("full_scale").get<double>(), c.inputs.fullScale);
    EXPECT_NEAR(json.at("snr_db").get<double>(), 20 * std::log10(c.inputs.fullScale / f.band.rms), 1e-9);
    expectClose(json.at("resistor_floor"), f.resistorFloor, "resistor_floor");
}

// The text gives the same figures, each in its engineering form.
TEST_P(NoiseEngineTest, TextGivesTheFigures)
{
    const EngineCase &c = GetParam();
    const Finished run = runCalc(withOptions(c, {}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    const NoiseFigures f = noiseFigures(stagesOf(c.fields), c.opamp, c.inputs);
    const std::string &text = run.out;
    EXPECT_THAT(text, HasSubstr("\nMűveleti erősítő GBW: " + siText(c.opamp.gbw, "Hz") + "\n"));
    EXPECT_THAT(text, HasSubstr("\nKözépfrekvencia: " + siText(f.fm, "Hz") + "\n"));
    EXPECT_THAT(text, HasSubstr("\nKimeneti zajsűrűség fm-en: " + siText(f.atFm.total, "V/√Hz") + "\n"));
    for (std::size_t i = 0; i < f.atFm.stages.size(); ++i)
        for (std::size_t s = 0; s < f.sourceKeys[i].size(); ++s)
            EXPECT_THAT(text, HasSubstr("\n  " + std::to_string(i + 1) + ". fokozat, " + std::string(f.sourceKeys[i][s])
                                        + ": " + siText(f.atFm.stages[i][s], "V/√Hz") + "\n"));
    EXPECT_THAT(text, HasSubstr("\nZaj a sávban: " + siText(f.band.rms, "V") + " rms (" + siText(f.band.from, "Hz")
                                + " … " + siText(f.band.to, "Hz") + ")\n"));
    EXPECT_THAT(text, HasSubstr("\nSzélessávú zaj: " + siText(f.wideband.rms, "V") + " rms (1 Hz … "
                                + siText(10 * c.opamp.gbw, "Hz") + ")\n"));
    EXPECT_THAT(text, HasSubstr("\nLegnagyobb zajforrás a sávban: " + std::to_string(f.largestStage + 1) + ". fokozat, "
                                + std::string(f.largestSource) + "\n"));
    char snr[64];
    std::snprintf(snr, sizeof snr, "\nJel-zaj viszony: %.3f dB\n", f.snrDb);
    EXPECT_THAT(text, HasSubstr(snr));
    EXPECT_THAT(text, testing::EndsWith("\nAz ellenállások zaja minden frekvencián, ideális műveleti erősítővel: "
                                        + siText(f.resistorFloor, "V") + " rms\n"));
    EXPECT_THAT(text, Not(testing::ContainsRegex("inf|nan")));
}

// The densities over frequency: one column per stage and source, each the
// engine's at that frequency, the total their power sum.
TEST_P(NoiseEngineTest, CsvIsTheEnginesCurves)
{
    const EngineCase &c = GetParam();
    std::vector<std::string> options = c.options;
    // The CSV's sweep is --from ... --to when given, else the response's.
    const std::vector<Section> stages = stagesOf(c.fields);
    const SweepRange fallback = defaultSweep(stages);
    const SweepRange range{c.inputs.from.value_or(fallback.from), c.inputs.to.value_or(fallback.to), 7};
    const Finished run = runCalc(withOptions(c, {"--csv", "--points", "7"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());

    std::string header = "f_hz,total";
    for (std::size_t i = 1; i <= stages.size(); ++i)
        for (const char *source : {"r1", "r2", "r3", "en", "in"})
            header += "," + std::to_string(i) + "." + source;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, header);

    const std::vector<double> frequencies = sweepFrequencies(range);
    std::size_t row = 0;
    for (; std::getline(lines, line); ++row) {
        ASSERT_LT(row, frequencies.size()) << line;
        std::vector<double> values;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            values.push_back(std::stod(cell));
        ASSERT_EQ(values.size(), 2 + stages.size() * noiseSources(SectionKind::MfbBandPass).size()) << line;
        EXPECT_NEAR(values[0], frequencies[row], 1e-15 * frequencies[row]) << row;
        const NoiseDensity expected = noiseDensity(stages, c.opamp, c.inputs, frequencies[row]);
        EXPECT_NEAR(values[1], expected.total, 1e-11 * expected.total) << row;
        double sumOfSquares = 0;
        for (std::size_t k = 2; k < values.size(); ++k) {
            const double density = expected.stages[(k - 2) / noiseSources(SectionKind::MfbBandPass).size()]
                                                  [(k - 2) % noiseSources(SectionKind::MfbBandPass).size()];
            EXPECT_NEAR(values[k], density, 1e-11 * density) << row << " column " << k;
            sumOfSquares += values[k] * values[k];
        }
        EXPECT_NEAR(std::sqrt(sumOfSquares), values[1], 1e-10 * values[1]) << row;
    }
    EXPECT_EQ(row, frequencies.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoiseEngineTest, testing::ValuesIn(kEngineCases),
                         [](const auto &info) { return info.param.name; });

// ---- each option's effect, against physics ------------------------------------------

Json noiseJson(const std::vector<std::string> &args)
{
    const Finished run = runCalc(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return Json::parse(run.out);
}

double densityOf(const Json &json, int stage, const std::string &source)
{
    for (const Json &s : json.at("density_at_fm").at("sources"))
        if (s.at("stage") == stage && s.at("source") == source)
            return s.at("density").get<double>();
    ADD_FAILURE() << stage << "." << source << " missing";
    return NAN;
}

// One stage's resistors over all frequencies: sqrt(2 (1 + 2 Q^2) kT/C)
// whatever R and f0, at any temperature.
TEST(NoiseOptionsTest, ResistorFloorIsKTOverC)
{
    constexpr double kBoltzmann = 1.380649e-23;
    const Section p = stagesOf(kOneStage)[0];
    const double rp = p["R1"] * p["R2"] / (p["R1"] + p["R2"]), q = 0.5 * std::sqrt(p["R3"] / rp);
    for (const double celsius : {27.0, -200.0, 150.0}) {
        const Json json = noiseJson(noise(kOneStage, {"--json", "--temp", shortestDecimal(celsius)}));
        const double kT = kBoltzmann * (celsius + 273.15);
        const double expected = std::sqrt(2 * (1 + 2 * q * q) * kT / p["C1"]);
        EXPECT_NEAR(json.at("resistor_floor").get<double>(), expected, 1e-6 * expected) << celsius;
    }
}

// en and in scale their own sources and nothing else; the temperature the
// resistors' as sqrt(T); the full scale only the SNR.
TEST(NoiseOptionsTest, EachOptionMovesItsOwnFigures)
{
    const Json base = noiseJson(noise(kOneStage, {"--json"}));
    const Json en = noiseJson(noise(kOneStage, {"--json", "--en", "30"}));
    const Json in = noiseJson(noise(kOneStage, {"--json", "--in", "0"}));
    const Json hot = noiseJson(noise(kOneStage, {"--json", "--temp", "327"}));
    const Json loud = noiseJson(noise(kOneStage, {"--json", "--full-scale", "10"}));
    for (const char *source : {"r1", "r2", "r3", "in"})
        EXPECT_EQ(densityOf(en, 1, source), densityOf(base, 1, source)) << source;
    EXPECT_NEAR(densityOf(en, 1, "en"), 3 * densityOf(base, 1, "en"), 1e-12);
    EXPECT_EQ(densityOf(in, 1, "in"), 0);
    EXPECT_EQ(densityOf(in, 1, "en"), densityOf(base, 1, "en"));
    const double warmer = std::sqrt((327 + 273.15) / (27 + 273.15));
    for (const char *source : {"r1", "r2", "r3"})
        EXPECT_NEAR(densityOf(hot, 1, source), warmer * densityOf(base, 1, source), 1e-15) << source;
    EXPECT_EQ(densityOf(hot, 1, "en"), densityOf(base, 1, "en"));
    EXPECT_EQ(loud.at("band"), base.at("band"));
    EXPECT_NEAR(loud.at("snr_db").get<double>(), base.at("snr_db").get<double>() + 20, 1e-9);
}

// Extreme but legal inputs get finite figures, never inf or nan.
TEST(NoiseOptionsTest, ExtremesStayFinite)
{
    const std::vector<std::string> calls[] = {
        noise({"1", "1", "1", "1e300"}, {"--json"}),
        noise({"1", "1", "1", "1e-200"}, {"--json"}),
        noise({"1e200", "1", "1", "1"}, {"--json"}),
        noise(kOneStage, {"--json", "--gbw", "1e-300"}),
        noise(kOneStage, {"--json", "--gbw", "1e300", "--a0", "1e300"}),
        noise(kOneStage, {"--json", "--temp", "1e300"}),
        noise(kOneStage, {"--json", "--full-scale", "1e308"}),
        noise(kOneStage, {"--json", "--full-scale", "1e-300"}),
        noise(kOneStage, {"--json", "--from", "1e-300", "--to", "1e300"}),
        noise(kOneStage, {"--json", "--en", "1e-300", "--in", "1e-300"}),
        noise(kOneStage, {"--json", "--en", "1e300", "--in", "1e300"}),
        noise(std::vector<std::string>(24 * 4, "1"), {"--json"}),
    };
    for (const std::vector<std::string> &args : calls) {
        const Finished run = runCalc(args);
        ASSERT_EQ(run.status, 0) << args[1] << " " << args.back() << ": " << run.err;
        const Json json = Json::parse(run.out);
        EXPECT_GT(json.at("band").at("rms").get<double>(), 0) << args.back();
        EXPECT_TRUE(std::isfinite(json.at("snr_db").get<double>())) << args.back();
        EXPECT_GT(json.at("resistor_floor").get<double>(), 0) << args.back();
    }
}

// ---- netlist --noise ------------------------------------------------------------

std::vector<std::string> netlist(std::vector<std::string> fields, std::vector<std::string> options)
{
    fields.insert(fields.begin(), "netlist");
    fields.insert(fields.end(), options.begin(), options.end());
    return fields;
}

// The resistor whose thermal noise at ngspice's 27 C is this density, read
// back from the netlist's line "r<name> n<name> 0 R".
double noiseResistor(const std::string &text, const std::string &name)
{
    const std::string head = "\nr" + name + " n" + name + " 0 ";
    const std::size_t at = text.find(head);
    if (at == std::string::npos)
        return NAN;
    return std::stod(text.substr(at + head.size()));
}

TEST(NetlistNoiseTest, OpAmpsCarryTheirNoiseAndTheAnalysisIsNoise)
{
    constexpr double kFourKT = 4 * 1.380649e-23 * 300.15;
    const Finished run = runCalc(netlist(kThreeStages, {"--noise", "--en", "4", "--in", "2", "--from", "10"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    const std::string &text = run.out;
    EXPECT_NEAR(noiseResistor(text, "en"), 16e-18 / kFourKT, 1e-12 * 16e-18 / kFourKT);
    EXPECT_NEAR(noiseResistor(text, "in"), kFourKT / 4e-24, 1e-12 * kFourKT / 4e-24);
    EXPECT_THAT(text, HasSubstr("\neen inpn inp nen 0 1\n"));
    EXPECT_THAT(text, HasSubstr("\nvsense nin 0 dc 0\nfin inn 0 vsense 1\n"));
    EXPECT_THAT(text, HasSubstr("\ngamp 0 pole inpn inn 2e+05\n"));
    EXPECT_THAT(text, HasSubstr("\nxu3 0 inm_3 out opamp\n"));
    EXPECT_THAT(text, testing::ContainsRegex("\n\\.noise v\\(out\\) vin dec [0-9]+ 10 [0-9.e+]+\n"
                                             "\\.print noise all\n\\.end\n$"));
    EXPECT_THAT(text, Not(HasSubstr(".ac ")));
}

TEST(NetlistNoiseTest, ANoiselessSourceIsLeftOut)
{
    const Finished run = runCalc(netlist(kOneStage, {"--noise", "--en", "0", "--in", "0"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, AllOf(Not(HasSubstr("\nren ")), Not(HasSubstr("\nrin ")), Not(HasSubstr("fin ")),
                               HasSubstr("\ngamp 0 pole inp inn 2e+05\n"), HasSubstr("\n.noise v(out) vin dec ")));
}

const StatusCase kNetlistStatusCases[] = {
    {"NoiseInputsWithoutNoise", netlist(kOneStage, {"--en", "5"}), 64,
     HasSubstr("--en and --in belong to netlist --noise")},
    {"BadNoiseInputBeforeBadParts", netlist({"-1", "1", "1", "1"}, {"--noise", "--in", "-2"}), 64,
     HasSubstr("--in \"-2\" is not a usable number")},
    {"NoiseOnBadParts", netlist({"-1", "1", "1", "1"}, {"--noise"}), 1, HasSubstr("R1 \"-1\" is negative")},
    // Densities whose resistors the netlist cannot write.
    {"VoltageNoiseResistorOverflows", netlist(kOneStage, {"--noise", "--en", "1e300"}), 2, kOverflow},
    {"VoltageNoiseResistorUnderflows", netlist(kOneStage, {"--noise", "--en", "1e-200"}), 2, kOverflow},
    {"CurrentNoiseResistorOverflows", netlist(kOneStage, {"--noise", "--in", "1e-300"}), 2, kOverflow},
};

INSTANTIATE_TEST_SUITE_P(Netlist, NoiseStatusTest, testing::ValuesIn(kNetlistStatusCases),
                         [](const auto &info) { return info.param.name; });

}  // namespace noise_command_test
