// The built-filter commands: arguments read with the pages' number rules,
// then the circuit engine, then text, JSON, CSV or a netlist.
#include "cli/circuit_command.h"

#include "cli/arguments.h"
#include "cli/cascade_command.h"
#include "cli/exit_status.h"
#include "cli/noise_command.h"
#include "cli/opamp_options.h"
#include "cli/opamps_command.h"
#include "cli/page_command.h"
#include "cli/part_warnings.h"
#include "cli/quote.h"
#include "cli/report_format.h"
#include "cli/schematic_output.h"
#include "cli/section_words.h"
#include "cli/step_command.h"
#include "cli/supply_output.h"
#include "cli/time_format.h"

#include "calc/fault.h"
#include "calc/numtext.h"
#include "circuit/analysis.h"
#include "circuit/compensation.h"
#include "circuit/defaults.h"
#include "circuit/figure_table.h"
#include "circuit/netlist.h"
#include "circuit/response.h"
#include "circuit/section_kind.h"
#include "circuit/time_response.h"
#include "circuit/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace zentavo::cli {
namespace {

using namespace zentavo::circuit;

constexpr std::size_t kBuiltFieldCount = 4;
constexpr std::array<std::string_view, kBuiltFieldCount> kBuiltFields{"R1", "R2", "R3", "C"};

// ---- reading ----------------------------------------------------------------

// The page's own answer for fields that passed the part checks: a fault is
// the command's fault.
void runPage(std::string_view pageName, std::span<const std::string_view> fields)
{
    const PageCommand &page = *findPageCommand(pageName);
    const PageOutcome outcome = page.calculate(fields);
    if (outcome.state == PageOutcome::State::Cleared)
        throw NoFilter{clearReason(page, fields, outcome.clearing)};
    if (outcome.state == PageOutcome::State::Fault)
        throw Faulted{std::string(outcome.fault)};
}

// Groups of R1 R2 R3 C or words, one per stage in signal order; every part
// positive before any arithmetic, then the Frequency page's faults for a
// band-pass, then SI units.
std::vector<Section> readStages(std::string_view command, std::span<const std::string_view> fields)
{
    const std::vector<std::span<const std::string_view>> groups = sectionGroups(command, fields);
    const std::size_t count = groups.size();
    std::vector<Section> stages;
    for (std::size_t s = 0; s < count; ++s) {
        const std::span<const std::string_view> group = groups[s];
        if (isSectionWord(group)) {
            stages.push_back(readSectionWord(group.front()));
            continue;
        }
        std::array<double, kBuiltFieldCount> values;
        for (std::size_t i = 0; i < kBuiltFieldCount; ++i) {
            const std::string name =
                std::string(kBuiltFields[i]) + (count > 1 ? " of stage " + std::to_string(s + 1) : "");
            values[i] = readPart(name, group[i]);
        }
        runPage("frequency", group);
        const Section parts = partsFromPageUnits(values[0], values[1], values[2], values[3]);
        for (double part : {parts["R1"], parts["R2"], parts["R3"], parts["C1"]})
            representable(part);
        stages.push_back(parts);
    }
    return stages;
}

bool anyWord(std::span<const std::string_view> fields)
{
    return std::ranges::any_of(fields, [](std::string_view f) { return isSectionWord(std::span(&f, 1)); });
}

// ---- text output --------------------------------------------------------------

std::string reportText(const Analysis &a, const ChosenOpAmp &chosen)
{
    const StageResult &stage = a.stages.front();
    const std::optional<StandardChoice> &choice = stage.choice;
    const OpAmp &opamp = a.request.opamp;
    Lines lines;
    const SectionKind kind = stage.parts.kind;
    if (kind != SectionKind::MfbBandPass)
        lines.addKind(kind);
    if (choice)
        lines.addIdealResistors(choice->ideal);
    lines.addParts(stage.parts);
    // Compensated parts meet the target with the op-amp: their errors are that line's.
    const bool compensated = a.compensated();
    if (choice)
        lines.addFigures(QT_TRANSLATE_NOOP("zentavo-calc", " (cél)"), choice->target);
    lines.addFigures("", stage.realised, choice && !compensated ? &choice->errorPercent : nullptr, kind);
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ellenállások tűrése"),
              fixed(a.request.tolerance.resistorPercent) + " %");
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Kondenzátorok tűrése"),
              fixed(a.request.tolerance.capacitorPercent) + " %");
    lines.addDeviations(QT_TRANSLATE_NOOP("zentavo-calc", " a legrosszabb esetben"), a.worstCase, kind);
    lines.addDeviations(QT_TRANSLATE_NOOP("zentavo-calc", " szórása (99 %)"), a.spread, kind);
    lines.addLines(opAmpNameText(chosen));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő GBW"), siText(opamp.gbw, "Hz"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő nyílthurkú erősítése"), numberText(opamp.a0));
    lines.addFigures(QT_TRANSLATE_NOOP("zentavo-calc", " a műveleti erősítővel"), stage.withOpAmp,
                     compensated ? &choice->errorPercent : nullptr, kind);
    if (compensated)
        lines.addSentence(QT_TRANSLATE_NOOP("zentavo-calc", "Az ideális alkatrészek a műveleti erősítőhöz tervezve."));
    if (!a.gbwNeeded) {
        lines.addSentence(kNoOpAmpFastEnough);
        if (a.a0Needed)
            lines.addRow(kA0Needed, rowText(kA0Needed, *a.a0Needed));
    } else {
        lines.addRow(kGbwNeeded, rowText(kGbwNeeded, *a.gbwNeeded));
    }
    return lines.text();
}

// ---- JSON output ------------------------------------------------------------

// A low- or high-pass has a corner f0 and no bandwidth.
Json figuresJson(const Figures &f, SectionKind kind = SectionKind::MfbBandPass)
{
    Json json;
    for (const FigureOf<Figures> &figure : filterFigures(kind))
        json[std::string(figure.row.jsonKey)] = figure.value(f);
    return json;
}

Json deviationsJson(const Deviations &d)
{
    Json json;
    for (const FigureOf<Deviations, Range> &figure : kDeviationFigures) {
        const Range range = figure.value(d);
        json[std::string(figure.row.jsonKey)] = {range.low, range.high};
    }
    return json;
}

Json reportJson(const Analysis &a, std::optional<Series> series, const ChosenOpAmp &chosen)
{
    const StageResult &stage = a.stages.front();
    const std::optional<StandardChoice> &choice = stage.choice;
    Json json;
    if (series)
        json["series"] = std::string(seriesName(*series));
    if (a.compensated())
        json["compensated"] = true;
    if (choice) {
        const Section &ideal = choice->ideal;
        json["ideal"] = {{"r1", ideal["R1"]}, {"r2", ideal["R2"]}, {"r3", ideal["R3"]}};
        json["target"] = figuresJson(choice->target);
        json[std::string(kErrorPercent.jsonKey)] = figuresJson(choice->errorPercent);
    }
    const SectionKind kind = stage.parts.kind;
    if (kind != SectionKind::MfbBandPass) {
        json["kind"] = std::string(responseKey(kind));
        json["order"] = modelOf(kind).order;
    }
    json["parts"] = partsJson(stage.parts, false);
    json["realised"] = figuresJson(stage.realised, kind);
    const Tolerance &tolerance = a.request.tolerance;
    json["tolerance_percent"] = {{"r", tolerance.resistorPercent}, {"c", tolerance.capacitorPercent}};
    json["worst_case_percent"] = deviationsJson(a.worstCase);
    json["spread_percent"] = deviationsJson(a.spread);
    Json opamp = opAmpNameJson(chosen);
    opamp["gbw"] = a.request.opamp.gbw;
    opamp["a0"] = a.request.opamp.a0;
    opamp.update(figuresJson(stage.withOpAmp, kind));
    opamp[std::string(kGbwNeeded.jsonKey)] = optionalJson(a.gbwNeeded);
    opamp[std::string(kA0Needed.jsonKey)] = optionalJson(a.a0Needed);
    if (a.compensated())
        opamp["ideal"] = figuresJson(realisedFigures(choice->ideal, a.request.opamp));
    json["opamp"] = std::move(opamp);
    return json;
}

// Every figure of a filter is positive: infinite, NaN or zero means the
// doubles left their range on the way.
void requireFigures(const Figures &f)
{
    for (double value : {f.f0, f.b, f.g, f.q})
        representable(value);
}

void requireReport(const Analysis &a)
{
    const StageResult &stage = a.stages.front();
    requireFigures(stage.realised);
    requireFigures(stage.withOpAmp);
    if (stage.choice) {
        const Section &ideal = stage.choice->ideal;
        for (double value : {ideal["R1"], ideal["R2"], ideal["R3"]})
            representable(value);
        requireFigures(stage.choice->target);
    }
    for (std::size_t i = 0; i < stage.parts.size(); ++i)
        representable(stage.parts.values[i]);
    if (a.gbwNeeded)
        representable(*a.gbwNeeded);
    if (a.a0Needed)
        representable(*a.a0Needed);
}

// The one stage's output on the supply: its JSON "supply" and its lines.
Json stageSupplyJson(const Analysis &a)
{
    const StageResult &stage = a.stages.front();
    Json json = supplyJson(*a.request.supply, *a.supply);
    json["full_scale"] = a.request.noise.fullScale;
    json["peak_voltage"] = stage.headroom.peakVoltage;
    json["swing_headroom_db"] = optionalJson(stage.swingHeadroomDb);
    return json;
}

std::string stageSupplyText(const Analysis &a)
{
    const StageResult &stage = a.stages.front();
    Lines lines;
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Teljes kivezérlés"), siText(a.request.noise.fullScale, "V") + " rms");
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Csúcsfeszültség a kimeneten"),
              siText(stage.headroom.peakVoltage, "V"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Tartalék a kivezérlésig"), swingHeadroomText(stage.swingHeadroomDb));
    return supplyText(*a.request.supply, *a.supply) + lines.text();
}

std::string reportOutput(const Analysis &a, const Arguments &args, std::optional<Series> series,
                         const ChosenOpAmp &chosen)
{
    requireReport(a);
    Json json = reportJson(a, series, chosen);
    if (a.supply)
        json["supply"] = stageSupplyJson(a);
    closeReportJson(json, a);
    if (args[Option::Json])
        return json.dump(2) + "\n";
    return reportText(a, chosen) + (a.supply ? stageSupplyText(a) : std::string()) + timeText(a)
           + (a.request.fit ? fitText(a) : std::string()) + warningsText(a.warnings);
}

// The report commands show no noise of their own and no node figures but the supply's.
AnalysisRequest reportRequest(const Tolerance &tolerance, const DesignOptions &options)
{
    AnalysisRequest request;
    request.tolerance = tolerance;
    applyDesignOptions(request, options);
    request.costly.noise = false;
    return request;
}

// ---- the commands -------------------------------------------------------------

std::string noCompensation(const std::optional<double> &gbwNeeded)
{
    return "no parts reach the target with this op-amp; "
           + (gbwNeeded ? "a GBW of " + siText(*gbwNeeded, "Hz") + " would be enough"
                        : std::string("no GBW is enough with this open-loop gain"));
}

// Options are read before fields, so a bad argument is reported as such even
// when the fields describe no filter.

constexpr std::array<std::string_view, 6> kDesignFields{"SERIES", "FL", "FH", "GAIN", "C", "Q"};

std::string runParts(const Arguments &args)
{
    if (args.fields.size() != kDesignFields.size())
        throw UsageProblem{"parts takes " + std::to_string(kDesignFields.size()) + " field texts, got "
                           + std::to_string(args.fields.size())};
    const std::optional<Series> series = seriesFromName(args.fields[0]);
    if (!series)
        throw UsageProblem{"unknown series " + quoted(args.fields[0]) + " (E6, E12, E24, E48, E96 or E192)"};
    const Tolerance tolerance = readTolerance(args, defaultResistorTolerancePercent(*series));
    const DesignOptions options = readDesignOptions(args);
    const std::span<const std::string_view> pageFields = std::span(args.fields).subspan(1);
    // The capacitor is a part: checked before any arithmetic; then the page
    // decides whether the design exists, and the circuit code agrees.
    const NumberRead c = readNumber(pageFields[3]);
    if (c.errorPos == 0 && c.value < 0)
        readPart("C", pageFields[3]);
    runPage("components", pageFields);
    std::array<double, 5> v;
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = readNumber(pageFields[i]).value;
    const std::optional<Section> ideal = idealDesign(v[0], v[1], v[2], faradFromNanofarad(v[3]), v[4]);
    if (!ideal)
        throw NoFilter{"|GAIN| is at least 2*Q*Q, so no MFB design exists"};
    for (double part : {(*ideal)["R1"], (*ideal)["R2"], (*ideal)["R3"], (*ideal)["C1"]})
        representable(part);
    AnalysisRequest request = reportRequest(tolerance, options);
    request.series = *series;
    request.compensate = args[Option::Compensate].has_value();
    const DesignInput input = pageDesign(v[0], v[1], v[2], faradFromNanofarad(v[3]), v[4]);
    AnalysisOutcome outcome = analyseDesign(input, request);
    if (!outcome.analysis)
        throw NoFilter{noCompensation(outcome.problem.gbwNeeded)};
    for (double part : {outcome.analysis->built->parts.front()["R1"], outcome.analysis->built->parts.front()["R2"],
                        outcome.analysis->built->parts.front()["R3"]})
        representable(part);
    std::string output = reportOutput(*outcome.analysis, args, series, options.chosen);
    writeSchematicOption(args, std::span(&outcome.analysis->stages.front().parts, 1));
    return output;
}

std::string runCheck(const Arguments &args)
{
    const Tolerance tolerance = readTolerance(args, kDefaultBuiltResistorTolerancePercent);
    const DesignOptions options = readDesignOptions(args);
    const bool word = args.fields.size() == 1 && anyWord(args.fields);
    if (args.fields.size() != kBuiltFieldCount && !word)
        throw UsageProblem{"check takes 4 field texts, got " + std::to_string(args.fields.size())};
    const std::vector<Section> stages = readStages("check", args.fields);
    return reportOutput(analyseBuilt(stages, reportRequest(tolerance, options)), args, std::nullopt, options.chosen);
}

std::string sweepText(const SweepRange &range)
{
    return "the sweep from " + shortestDecimal(range.from) + " to " + shortestDecimal(range.to) + " Hz";
}

// An end the user gave is theirs to fix; one that follows from the filter
// and lies beyond the range is a fault.
void requireEnds(const SweepRange &range, const Arguments &args)
{
    if (!args[Option::From])
        representable(range.from);
    if (!args[Option::To])
        representable(range.to);
    // A sweep the filter alone sets collapses only when its Q is beyond
    // what doubles can resolve around its f0.
    if (!(range.from < range.to) && !args[Option::From] && !args[Option::To])
        overflow();
    if (!(range.from < range.to))
        throw UsageProblem{"the sweep must run from a lower to a higher frequency"};
}

// The response CSV, with a last column group_delay_s when `delay`; every
// row is checked before the first is written.
struct ResponseCsv {
    std::vector<Section> stages;
    std::optional<OpAmp> opamp;
    SweepRange range;
    bool delay;

    void check() const
    {
        sweepEach(stages, opamp, range, [&](const ResponsePoint &p) {
            if (!std::isfinite(p.frequency) || !std::isfinite(p.gainDb) || !std::isfinite(p.phaseDeg))
                overflow();
            if (delay && !std::isfinite(groupDelay(stages, opamp, p.frequency)))
                overflow();
        });
    }

    void operator()(BlockWriter &out) const
    {
        std::string row(kResponseCsvColumns);
        row += delay ? ",group_delay_s\n" : "\n";
        out.add(row);
        sweepEach(stages, opamp, range, [&](const ResponsePoint &p) {
            row.clear();
            appendResponseRow(row, p);
            if (delay)
                row.append(",").append(decimal(groupDelay(stages, opamp, p.frequency)));
            row += '\n';
            out.add(row);
        });
    }
};

CommandText runResponse(const Arguments &args)
{
    const std::optional<OpAmp> opamp = opAmpChosen(args) ? std::optional(readOpAmp(args)) : std::nullopt;
    const int points = readPoints(args, defaultSweep(1).points);
    const std::optional<double> from = optionalNumber(args, Option::From), to = optionalNumber(args, Option::To);
    const std::vector<Section> stages = readStagesOf("response", args);
    const SweepRange fallback = defaultSweep(stages);
    const SweepRange range{from.value_or(fallback.from), to.value_or(fallback.to), points};
    requireEnds(range, args);
    if (!SweepGrid(range).rises())
        throw UsageProblem{sweepText(range) + " is too narrow for " + std::to_string(points) + " points"};
    const ResponseCsv csv{stages, opamp, range, args[Option::GroupDelay].has_value()};
    csv.check();
    return Rows(csv);
}

std::string runNetlist(const Arguments &args)
{
    const OpAmp opamp = readOpAmp(args);
    const std::optional<double> from = optionalNumber(args, Option::From), to = optionalNumber(args, Option::To);
    if (args[Option::Tran] && (from || to))
        throw UsageProblem{"--tran takes its span from the filter, not --from or --to"};
    if (args[Option::Burst] && !args[Option::Tran])
        throw UsageProblem{"--burst needs --tran"};
    if (args[Option::Tran] && args[Option::Noise])
        throw UsageProblem{"--tran and --noise are different analyses: choose one"};
    if (!args[Option::Noise] && (args[Option::VoltageNoise] || args[Option::CurrentNoise]))
        throw UsageProblem{"--en and --in belong to netlist --noise"};
    const OpAmp noisy = readOpAmpNoise(args, opamp);
    const std::optional<Supply> supply = readSupply(args);
    const std::vector<Section> stages = readStagesOf("netlist", args);
    // The op-amp's time constant is the pole's capacitor; its noise, resistors.
    representable(opamp.a0 / (2 * std::numbers::pi * opamp.gbw));
    if (args[Option::Tran])
        return tranNetlistText(stages, opamp, args[Option::Burst].has_value(), supply);
    const SweepRange range = netlistSweep(stages, opamp, from, to);
    requireEnds(range, args);
    if (const std::optional<std::string> problem = netlistSweepProblem(range))
        throw UsageProblem{*problem};
    if (!args[Option::Noise])
        return netlist(stages, opamp, range, supply);
    const NoiseResistors resistors = noiseResistors(noisy);
    for (const std::optional<double> &r : {resistors.en, resistors.in})
        if (r)
            representable(*r);
    return noiseNetlist(stages, noisy, range, supply);
}

struct CommandForm {
    std::string_view name;
    std::string_view synopsis;  // the fields
    std::span<const Option> options;
    CommandText (*run)(const Arguments &);
    // What --help says of it, whole lines; empty for a command the row before
    // describes with its own.
    std::string_view help;
};

constexpr std::string_view kBuiltFilterHelp =
    "The built filter: parts picks standard resistors (SERIES E6 ... E192) for the\n"
    "Components page's design, check takes the parts as built; both give the\n"
    "figures, the worst case and the spread over the tolerances (percent), and\n"
    "what an op-amp of the given gain-bandwidth does (default 3 MHz). response\n"
    "writes the response as CSV (ideal op-amp unless --gbw or --a0), netlist an\n"
    "ngspice netlist; both take one SECTION per stage of a cascade. A SECTION is\n"
    "a band-pass's R1 R2 R3 C, or one word for the other kinds: lp:R1,R2,R3,C1,C2\n"
    "and hp:R1,R2,C1,C2,C3 (second-order MFB low- and high-pass), lp1:R1,R2,C1 and\n"
    "hp1:R1,R2,C1 (first order); kohm and nF throughout, kinds mixed freely.\n"
    "step writes the response to a unit step (--burst: a unit sine at fm) over\n"
    "time as CSV; response --group-delay adds the group delay, netlist --tran a\n"
    "transient analysis. check, parts and cascade also give the settling time,\n"
    "the burst's rise time, the group delay and each figure's sensitivity to\n"
    "each part.\n";
constexpr std::string_view kCascadeHelp =
    "cascade designs a band-pass of order 2N from N stages (SHAPE butterworth,\n"
    "bessel or chebyshev:R with R the ripple in dB, 0.01 to 3; N 1 to 5), picks\n"
    "the standard resistors of all stages together (E24 unless --series) and gives\n"
    "each stage's and the whole's figures, the spread and the GBW needed.\n"
    "--topology T: staggered band-pass stages, hp-lp (a high-pass side at FL, then\n"
    "a low-pass side at FH, its capacitors from --cseries E6, E12 or E24, default\n"
    "E6; C is the high-pass side's), or auto (the default: hp-lp when FH > 2 FL,\n"
    "each the other's fallback when it refuses). --order best tries the orders\n"
    "that keep each side of an hp-lp together (either side first, any order\n"
    "within; a staggered cascade in any order) and keeps the one whose inner\n"
    "nodes peak least above the output. The text ends with the netlist command\n"
    "line of the chosen parts.\n";
constexpr std::string_view kNoiseHelp = "noise gives the output noise of built stages by source (en in nV/sqrt(Hz),\n"
                                        "in in pA/sqrt(Hz)), its band and wideband rms and the SNR; netlist --noise\n"
                                        "writes the op-amps' noise and a .noise analysis for ngspice.\n";
constexpr std::string_view kOpampsHelp = "opamps lists the op-amp catalogue: real parts' datasheet figures and the\n"
                                         "user's own, from opamps.tsv beside zentavo.ini (--json in SI units).\n";

// A command whose text is written whole.
template <std::string (*run)(const Arguments &)>
CommandText whole(const Arguments &args)
{
    return run(args);
}

constexpr auto kReportOptions = joinOptions(kReportHeadOptions, kSupplyOptions);
constexpr auto kPartsOptions =
    joinOptions(kReportHeadOptions, std::array{Option::Compensate, Option::Svg}, kSupplyOptions);
constexpr std::array<Option, 7> kResponseOptions{Option::OpAmpName, Option::Gbw,    Option::OpenLoopGain, Option::From,
                                                 Option::To,        Option::Points, Option::GroupDelay};
constexpr std::array<Option, 12> kNetlistOptions{
    Option::OpAmpName, Option::Gbw,   Option::OpenLoopGain, Option::From,         Option::To,     Option::Tran,
    Option::Burst,     Option::Noise, Option::VoltageNoise, Option::CurrentNoise, Option::Supply, Option::Vref};

constexpr std::array<CommandForm, 8> kCommands{{
    {"parts", "SERIES FL FH GAIN C Q", kPartsOptions, whole<runParts>, kBuiltFilterHelp},
    {"check", "SECTION", kReportOptions, whole<runCheck>, {}},
    {"response", "SECTION [SECTION ...]", kResponseOptions, runResponse, {}},
    {"netlist", "SECTION [SECTION ...]", kNetlistOptions, whole<runNetlist>, {}},
    {"step", "SECTION [SECTION ...]", kStepOptions, runStep, {}},
    {"cascade", "SHAPE N FL FH GAIN C", kCascadeOptions, whole<runCascade>, kCascadeHelp},
    {"noise", "SECTION [SECTION ...]", kNoiseOptions, runNoise, kNoiseHelp},
    {"opamps", "", kOpampsOptions, whole<runOpamps>, kOpampsHelp},
}};

}  // namespace

std::vector<Section> readStagesOf(std::string_view command, const Arguments &args)
{
    if (!anyWord(args.fields) && (args.fields.empty() || args.fields.size() % kBuiltFieldCount != 0))
        throw UsageProblem{std::string(command) + " takes field texts R1 R2 R3 C, one group per stage, got "
                           + std::to_string(args.fields.size())};
    return readStages(command, args.fields);
}

bool isCircuitCommand(std::string_view name)
{
    return std::ranges::find(kCommands, name, &CommandForm::name) != kCommands.end();
}

std::string circuitSynopses()
{
    std::string synopses;
    for (const CommandForm &command : kCommands) {
        synopses.append("  zentavo-calc ").append(command.name);
        if (!command.synopsis.empty())
            synopses.append(" ").append(command.synopsis);
        for (Option option : command.options) {
            const OptionForm &form = formOf(option);
            synopses.append(" [").append(form.flag);
            if (!form.valueName.empty())
                synopses.append(" ").append(form.valueName);
            synopses.append("]");
        }
        synopses.append("\n");
    }
    return synopses;
}

std::string circuitHelp()
{
    std::string help;
    for (const CommandForm &command : kCommands)
        help.append(command.help);
    return help;
}

CommandOutput runCircuitCommand(std::string_view name, std::span<const std::string_view> args)
{
    const auto command = std::ranges::find(kCommands, name, &CommandForm::name);
    if (command == kCommands.end())
        return {kUsage, {}, "unknown command " + quoted(name)};
    try {
        CommandText text = command->run(sortArguments(command->name, command->options, args));
        return {kResults, std::move(text.text), {}, std::move(text.rows)};
    } catch (const UsageProblem &problem) {
        return {kUsage, {}, problem.text};
    } catch (const NoFilter &noFilter) {
        return {kCleared, {}, "No such filter: " + noFilter.reason + ".\n"};
    } catch (const Faulted &fault) {
        return {kFault, {}, fault.text + "\n"};
    } catch (const WriteFailed &failure) {
        return {kIoError, {}, failure.text};
    } catch (const ArithmeticFault &fault) {
        return {kFault, {}, std::string(fault.what()) + "\n"};
    } catch (const FileProblem &problem) {
        return {problem.status, {}, problem.text};
    }
}

}  // namespace zentavo::cli
