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
#include "cli/step_command.h"
#include "cli/supply_output.h"
#include "cli/time_format.h"

#include "calc/fault.h"
#include "calc/numtext.h"
#include "circuit/compensation.h"
#include "circuit/defaults.h"
#include "circuit/headroom.h"
#include "circuit/netlist.h"
#include "circuit/opamp_fit.h"
#include "circuit/report.h"
#include "circuit/response.h"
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

// Groups of R1 R2 R3 C, one per stage in signal order; every part positive
// before any arithmetic, then the Frequency page's faults, then SI units.
std::vector<Section> readStages(std::span<const std::string_view> fields)
{
    const std::size_t count = fields.size() / kBuiltFieldCount;
    std::vector<Section> stages;
    for (std::size_t s = 0; s < count; ++s) {
        const auto group = fields.subspan(s * kBuiltFieldCount, kBuiltFieldCount);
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

// ---- text output --------------------------------------------------------------

std::string reportText(const Report &report, const ChosenOpAmp &chosen)
{
    Lines lines;
    if (report.choice) {
        lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ideális R1"), siText(report.choice->ideal["R1"], "ohm"));
        lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ideális R2"), siText(report.choice->ideal["R2"], "ohm"));
        lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ideális R3"), siText(report.choice->ideal["R3"], "ohm"));
    }
    lines.add("R1", siText(report.parts["R1"], "ohm"));
    lines.add("R2", siText(report.parts["R2"], "ohm"));
    lines.add("R3", siText(report.parts["R3"], "ohm"));
    lines.add("C", siText(report.parts["C1"], "F"));
    // Compensated parts meet the target with the op-amp: their errors are that line's.
    const bool compensated = report.compensated;
    if (report.choice)
        lines.addFigures(QT_TRANSLATE_NOOP("zentavo-calc", " (cél)"), report.choice->target);
    lines.addFigures("", report.realised, report.choice && !compensated ? &report.choice->errorPercent : nullptr);
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ellenállások tűrése"), fixed(report.tolerance.resistorPercent) + " %");
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Kondenzátorok tűrése"),
              fixed(report.tolerance.capacitorPercent) + " %");
    lines.addDeviations(QT_TRANSLATE_NOOP("zentavo-calc", " a legrosszabb esetben"), report.worstCase);
    lines.addDeviations(QT_TRANSLATE_NOOP("zentavo-calc", " szórása (99 %)"), report.spread);
    lines.addLines(opAmpNameText(chosen));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő GBW"), siText(report.opamp.gbw, "Hz"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő nyílthurkú erősítése"), numberText(report.opamp.a0));
    lines.addFigures(QT_TRANSLATE_NOOP("zentavo-calc", " a műveleti erősítővel"), report.withOpAmp,
                     compensated ? &report.choice->errorPercent : nullptr);
    if (compensated)
        lines.addSentence(QT_TRANSLATE_NOOP("zentavo-calc", "Az ideális alkatrészek a műveleti erősítőhöz tervezve."));
    if (!report.gbwNeeded) {
        lines.addSentence(kNoOpAmpFastEnough);
        if (report.a0Needed)
            lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Szükséges nyílthurkú erősítés"), numberText(*report.a0Needed));
    } else {
        lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Szükséges GBW"), siText(*report.gbwNeeded, "Hz"));
    }
    return lines.text();
}

// ---- JSON output ------------------------------------------------------------

Json figuresJson(const Figures &f)
{
    return {{"f0", f.f0}, {"b", f.b}, {"g", f.g}, {"q", f.q}};
}

Json deviationsJson(const Deviations &d)
{
    return {{"f0", {d.f0.low, d.f0.high}}, {"q", {d.q.low, d.q.high}}, {"g", {d.g.low, d.g.high}}};
}

Json reportJson(const Report &report, std::optional<Series> series, const ChosenOpAmp &chosen)
{
    Json json;
    if (series)
        json["series"] = std::string(seriesName(*series));
    if (report.compensated)
        json["compensated"] = true;
    if (report.choice) {
        const Section &ideal = report.choice->ideal;
        json["ideal"] = {{"r1", ideal["R1"]}, {"r2", ideal["R2"]}, {"r3", ideal["R3"]}};
        json["target"] = figuresJson(report.choice->target);
        json["error_percent"] = figuresJson(report.choice->errorPercent);
    }
    const Section &p = report.parts;
    json["parts"] = {{"r1", p["R1"]}, {"r2", p["R2"]}, {"r3", p["R3"]}, {"c", p["C1"]}};
    json["realised"] = figuresJson(report.realised);
    json["tolerance_percent"] = {{"r", report.tolerance.resistorPercent}, {"c", report.tolerance.capacitorPercent}};
    json["worst_case_percent"] = deviationsJson(report.worstCase);
    json["spread_percent"] = deviationsJson(report.spread);
    Json opamp = opAmpNameJson(chosen);
    opamp["gbw"] = report.opamp.gbw;
    opamp["a0"] = report.opamp.a0;
    opamp.update(figuresJson(report.withOpAmp));
    opamp["gbw_needed"] = optionalJson(report.gbwNeeded);
    opamp["a0_needed"] = optionalJson(report.a0Needed);
    if (report.compensated)
        opamp["ideal"] = figuresJson(realisedFigures(report.choice->ideal, report.opamp));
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

void requireReport(const Report &report)
{
    requireFigures(report.realised);
    requireFigures(report.withOpAmp);
    if (report.choice) {
        const Section &ideal = report.choice->ideal;
        for (double value : {ideal["R1"], ideal["R2"], ideal["R3"]})
            representable(value);
        requireFigures(report.choice->target);
    }
    for (double value : {report.parts["R1"], report.parts["R2"], report.parts["R3"], report.parts["C1"]})
        representable(value);
    if (report.gbwNeeded)
        representable(*report.gbwNeeded);
    if (report.a0Needed)
        representable(*report.a0Needed);
}

// The one stage's output on the supply: JSON "supply" and its lines.
struct SupplySection {
    Json json;
    std::string text;
};

SupplySection supplySection(const Section &parts, const OpAmp &opamp, const Supply &supply, double fullScale)
{
    const StageHeadroom node = stageHeadroom(std::span(&parts, 1), opamp, fullScale).front();
    const SupplyLimits limits = supplyLimits(opamp, supply);
    const std::optional<double> headroom = swingHeadroomDb(node, limits);
    SupplySection section{supplyJson(supply, limits), supplyText(supply, limits)};
    section.json["full_scale"] = fullScale;
    section.json["peak_voltage"] = node.peakVoltage;
    section.json["swing_headroom_db"] = optionalJson(headroom);
    Lines lines;
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Teljes kivezérlés"), siText(fullScale, "V") + " rms");
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Csúcsfeszültség a kimeneten"), siText(node.peakVoltage, "V"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Tartalék a kivezérlésig"), swingHeadroomText(headroom));
    section.text += lines.text();
    return section;
}

NoiseInputs fitNoise(const DesignOptions &options)
{
    NoiseInputs inputs;
    inputs.fullScale = options.fullScale;
    return inputs;
}

std::string reportOutput(const Report &report, const Arguments &args, std::optional<Series> series,
                         const DesignOptions &options)
{
    requireReport(report);
    const StageTime time = stageTime(report.parts);
    const std::vector<PartWarning> warnings = partWarnings(report.parts);
    Json json = reportJson(report, series, options.chosen);
    std::string supplyLines;
    if (options.supply) {
        SupplySection section = supplySection(report.parts, report.opamp, *options.supply, options.fullScale);
        json["supply"] = std::move(section.json);
        supplyLines = std::move(section.text);
    }
    addTimeJson(json, time);
    std::string fitLines;
    if (options.fit) {
        const Section &parts = report.parts;
        const FitRequirements requirements{std::span(&parts, 1), [&](double a0) { return gbwNeeded(parts, a0); },
                                           fitNoise(options), options.supply, options.snrDb};
        const std::vector<PartFit> fits = fitParts(fullCatalogue(), requirements);
        json["fit"] = fitJson(fits);
        fitLines = fitText(fits, requirements);
    }
    // The parts no shop sells come last, where a reader's eye ends.
    json["warnings"] = warningsJson(warnings);
    if (!allFinite(json))
        overflow();
    return args[Option::Json]
               ? json.dump(2) + "\n"
               : reportText(report, options.chosen) + supplyLines + timeText(time) + fitLines + warningsText(warnings);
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
    const OpAmp &opamp = options.chosen.opamp;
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
    std::optional<Section> ideal = idealDesign(v[0], v[1], v[2], faradFromNanofarad(v[3]), v[4]);
    if (!ideal)
        throw NoFilter{"|GAIN| is at least 2*Q*Q, so no MFB design exists"};
    for (double part : {(*ideal)["R1"], (*ideal)["R2"], (*ideal)["R3"], (*ideal)["C1"]})
        representable(part);
    const Figures target = designTargets(v[0], v[1], v[2], v[4]);
    if (args[Option::Compensate]) {
        ideal = compensateStage(target, (*ideal)["C1"], opamp);
        if (!ideal)
            throw NoFilter{noCompensation(compensationGbwNeeded(target, faradFromNanofarad(v[3]), opamp.a0))};
        for (double part : {(*ideal)["R1"], (*ideal)["R2"], (*ideal)["R3"]})
            representable(part);
    }
    const Report report = args[Option::Compensate] ? designForOpAmp(*series, *ideal, target, tolerance, opamp)
                                                   : designWithStandardParts(*series, *ideal, target, tolerance, opamp);
    std::string output = reportOutput(report, args, series, options);
    writeSchematicOption(args, std::span(&report.parts, 1));
    return output;
}

std::string runCheck(const Arguments &args)
{
    const Tolerance tolerance = readTolerance(args, kDefaultBuiltResistorTolerancePercent);
    const DesignOptions options = readDesignOptions(args);
    if (args.fields.size() != kBuiltFieldCount)
        throw UsageProblem{"check takes 4 field texts, got " + std::to_string(args.fields.size())};
    return reportOutput(checkBuilt(readStages(args.fields).front(), tolerance, options.chosen.opamp), args,
                        std::nullopt, options);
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
};

// A command whose text is written whole.
template <std::string (*run)(const Arguments &)>
CommandText whole(const Arguments &args)
{
    return run(args);
}

constexpr std::array<Option, 11> kReportOptions{Option::ResistorTolerance,
                                                Option::CapacitorTolerance,
                                                Option::OpAmpName,
                                                Option::Gbw,
                                                Option::OpenLoopGain,
                                                Option::Json,
                                                Option::Supply,
                                                Option::Vref,
                                                Option::FullScale,
                                                Option::Fit,
                                                Option::Snr};
constexpr std::array<Option, 13> kPartsOptions{Option::ResistorTolerance,
                                               Option::CapacitorTolerance,
                                               Option::OpAmpName,
                                               Option::Gbw,
                                               Option::OpenLoopGain,
                                               Option::Json,
                                               Option::Compensate,
                                               Option::Svg,
                                               Option::Supply,
                                               Option::Vref,
                                               Option::FullScale,
                                               Option::Fit,
                                               Option::Snr};
constexpr std::array<Option, 7> kResponseOptions{Option::OpAmpName, Option::Gbw,    Option::OpenLoopGain, Option::From,
                                                 Option::To,        Option::Points, Option::GroupDelay};
constexpr std::array<Option, 12> kNetlistOptions{
    Option::OpAmpName, Option::Gbw,   Option::OpenLoopGain, Option::From,         Option::To,     Option::Tran,
    Option::Burst,     Option::Noise, Option::VoltageNoise, Option::CurrentNoise, Option::Supply, Option::Vref};

constexpr std::array<CommandForm, 8> kCommands{{
    {"parts", "SERIES FL FH GAIN C Q", kPartsOptions, whole<runParts>},
    {"check", "R1 R2 R3 C", kReportOptions, whole<runCheck>},
    {"response", "R1 R2 R3 C [R1 R2 R3 C ...]", kResponseOptions, runResponse},
    {"netlist", "R1 R2 R3 C [R1 R2 R3 C ...]", kNetlistOptions, whole<runNetlist>},
    {"step", "R1 R2 R3 C [R1 R2 R3 C ...]", kStepOptions, runStep},
    {"cascade", "SHAPE N FL FH GAIN C", kCascadeOptions, whole<runCascade>},
    {"noise", "R1 R2 R3 C [R1 R2 R3 C ...]", kNoiseOptions, runNoise},
    {"opamps", "", kOpampsOptions, whole<runOpamps>},
}};

}  // namespace

std::vector<Section> readStagesOf(std::string_view command, const Arguments &args)
{
    if (args.fields.empty() || args.fields.size() % kBuiltFieldCount != 0)
        throw UsageProblem{std::string(command) + " takes field texts R1 R2 R3 C, one group per stage, got "
                           + std::to_string(args.fields.size())};
    return readStages(args.fields);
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
