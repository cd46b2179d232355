// The built-filter commands: arguments read with the pages' number rules,
// then the circuit engine, then text, JSON, CSV or a netlist.
#include "cli/circuit_command.h"

#include "cli/exit_status.h"
#include "cli/page_command.h"

#include "calc/fault.h"
#include "calc/numtext.h"
#include "circuit/netlist.h"
#include "circuit/report.h"
#include "circuit/response.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace zentavo::cli {
namespace {

using namespace zentavo::circuit;

// ---- arguments --------------------------------------------------------------

enum class Option { ResistorTolerance, CapacitorTolerance, Gbw, From, To, Points, Json, Count };

struct OptionForm {
    Option option;
    std::string_view flag;
    std::string_view valueName;  // empty for a flag without a value
};

constexpr std::array<OptionForm, 7> kOptionForms{{
    {Option::ResistorTolerance, "--rtol", "PCT"},
    {Option::CapacitorTolerance, "--ctol", "PCT"},
    {Option::Gbw, "--gbw", "HZ"},
    {Option::From, "--from", "HZ"},
    {Option::To, "--to", "HZ"},
    {Option::Points, "--points", "N"},
    {Option::Json, "--json", ""},
}};

const OptionForm &formOf(Option option)
{
    return kOptionForms[static_cast<std::size_t>(option)];
}

constexpr double kDefaultCheckResistorTolerance = 1;  // percent
constexpr double kDefaultCapacitorTolerance = 5;      // percent
constexpr int kMaxPoints = 1000000;

// A command's arguments sorted into field texts and option texts.
struct Arguments {
    std::vector<std::string_view> fields;
    std::array<std::optional<std::string_view>, static_cast<std::size_t>(Option::Count)> options;

    const std::optional<std::string_view> &operator[](Option option) const
    {
        return options[static_cast<std::size_t>(option)];
    }
};

// Thrown for arguments that make no sense; becomes exit 64 with the usage.
struct UsageProblem {
    std::string text;
};

// Thrown when the filter cannot exist; becomes exit 1 with the reason.
struct NoFilter {
    std::string reason;
};

// Thrown for an arithmetic fault; becomes exit 2 with the fault's text.
struct Faulted {
    std::string_view text;
};

[[noreturn]] void overflow()
{
    throw Faulted{ArithmeticFault::text(ArithmeticFault::Kind::Overflow)};
}

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// An option's number, read like a field: above zero, or at least zero when
// `zeroAllowed`. An overflowing text throws the page's fault.
double optionNumber(const Arguments &args, Option option, double fallback, bool zeroAllowed = false)
{
    const std::optional<std::string_view> &text = args[option];
    if (!text)
        return fallback;
    const NumberRead read = readNumber(*text);
    const bool inRange = read.value > 0 || (zeroAllowed && read.value == 0);
    const bool usable = read.errorPos == 0 && std::isfinite(read.value) && inRange;
    if (!usable)
        throw UsageProblem{std::string(formOf(option).flag) + " " + quoted(*text) + " is not a usable number"};
    return read.value;
}

Tolerance readTolerance(const Arguments &args, double defaultResistorPercent)
{
    const Tolerance tolerance{optionNumber(args, Option::ResistorTolerance, defaultResistorPercent, true),
                              optionNumber(args, Option::CapacitorTolerance, kDefaultCapacitorTolerance, true)};
    if (tolerance.resistorPercent >= 100 || tolerance.capacitorPercent >= 100)
        throw UsageProblem{"a tolerance must stay below 100 %"};
    return tolerance;
}

OpAmp readOpAmp(const Arguments &args)
{
    OpAmp opamp;
    opamp.gbw = optionNumber(args, Option::Gbw, opamp.gbw);
    return opamp;
}

// The sweep as given; what is missing follows from the filter's f0.
struct SweepOptions {
    std::optional<double> from, to;
    int points;

    SweepRange around(double f0) const
    {
        const SweepRange fallback = defaultSweep(f0);
        const SweepRange range{from.value_or(fallback.from), to.value_or(fallback.to), points};
        if (!(range.from < range.to))
            throw UsageProblem{"the sweep must run from a lower to a higher frequency"};
        return range;
    }
};

std::optional<double> optionalNumber(const Arguments &args, Option option)
{
    return args[option] ? std::optional(optionNumber(args, option, 0)) : std::nullopt;
}

SweepOptions readSweep(const Arguments &args)
{
    SweepOptions sweep{optionalNumber(args, Option::From), optionalNumber(args, Option::To), defaultSweep(1).points};
    if (const auto &text = args[Option::Points]) {
        const char *end = text->data() + text->size();
        const auto [stop, error] = std::from_chars(text->data(), end, sweep.points);
        if (error != std::errc{} || stop != end || sweep.points < 2 || sweep.points > kMaxPoints)
            throw UsageProblem{"--points " + quoted(*text) + " is not a count from 2 to 1000000"};
    }
    return sweep;
}

// The page's own answer first: a page that clears means no filter, a page
// fault is the command's fault. Then every value as read.
std::vector<double> readFields(std::string_view pageName, std::span<const std::string_view> fields)
{
    const PageCommand &page = *findPageCommand(pageName);
    const PageOutcome outcome = page.calculate(fields);
    if (outcome.state == PageOutcome::State::Cleared)
        throw NoFilter{clearReason(page, fields, outcome.clearing)};
    if (outcome.state == PageOutcome::State::Fault)
        throw Faulted{outcome.fault};
    std::vector<double> values;
    for (std::string_view field : fields)
        values.push_back(readNumber(field).value);
    return values;
}

// Field units to SI; dividing by the exact 1e9 keeps 100 nF at the double nearest 1e-7.
double kiloToUnit(double kilo)
{
    return kilo * 1e3;
}

double nanoToUnit(double nano)
{
    return nano / 1e9;
}

// The pages accept negative parts; a filter on the bench cannot have them.
void requirePositive(std::string_view name, std::string_view text, double value)
{
    if (value < 0)
        throw NoFilter{std::string(name) + " " + quoted(text)
                       + " is negative, and a built filter needs positive parts"};
}

constexpr std::array<std::string_view, 4> kBuiltFields{"R1", "R2", "R3", "C"};

Parts readBuiltParts(std::span<const std::string_view> fields)
{
    const std::vector<double> values = readFields("frequency", fields);
    for (std::size_t i = 0; i < values.size(); ++i)
        requirePositive(kBuiltFields[i], fields[i], values[i]);
    return equalCapacitors(kiloToUnit(values[0]), kiloToUnit(values[1]), kiloToUnit(values[2]), nanoToUnit(values[3]));
}

// ---- text output ------------------------------------------------------------

std::string fixed(double value)
{
    return formatFixed(value, 0, 3);
}

std::string Signed(double value)
{
    return (value >= 0 ? "+" : "") + fixed(value);
}

std::string ohm(double value)
{
    return formatWithPrefix(value) + "ohm";
}

std::string hertz(double value)
{
    return formatWithPrefix(value) + "Hz";
}

std::string percentRange(const Range &range)
{
    return Signed(range.low) + " % … " + Signed(range.high) + " %";
}

// Caption and text lines, the way the window shows them.
class Lines {
public:
    void add(const std::string &caption, const std::string &text)
    {
        m_text.append(caption).append(": ").append(text).append("\n");
    }

    // "Frekvencia<qualifier>: ..." and so on; each with its error when given.
    void addFigures(const std::string &qualifier, const Figures &figures, const Figures *errorPercent = nullptr)
    {
        const std::array<std::string, 4> texts{hertz(figures.f0), hertz(figures.b), fixed(figures.g), fixed(figures.q)};
        const std::array<double, 4> errors =
            errorPercent ? std::array{errorPercent->f0, errorPercent->b, errorPercent->g, errorPercent->q}
                         : std::array<double, 4>{};
        for (std::size_t i = 0; i < texts.size(); ++i)
            add(kFigureCaptions[i] + qualifier, errorPercent ? texts[i] + " (" + Signed(errors[i]) + " %)" : texts[i]);
    }

    void addDeviations(const std::string &qualifier, const Deviations &deviations)
    {
        add("Frekvencia" + qualifier, percentRange(deviations.f0));
        add("Jósági tényező" + qualifier, percentRange(deviations.q));
        add("Erősítés" + qualifier, percentRange(deviations.g));
    }

    const std::string &text() const { return m_text; }

private:
    static constexpr std::array<const char *, 4> kFigureCaptions{"Frekvencia", "Sávszélesség", "Erősítés",
                                                                 "Jósági tényező"};
    std::string m_text;
};

constexpr std::string_view kNoOpAmpFastEnough =
    "Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.\n";

std::string reportText(const Report &report)
{
    Lines lines;
    if (report.choice) {
        lines.add("Ideális R1", ohm(report.choice->ideal.r1));
        lines.add("Ideális R2", ohm(report.choice->ideal.r2));
        lines.add("Ideális R3", ohm(report.choice->ideal.r3));
    }
    lines.add("R1", ohm(report.parts.r1));
    lines.add("R2", ohm(report.parts.r2));
    lines.add("R3", ohm(report.parts.r3));
    lines.add("C", fixed(report.parts.c1 * 1e9) + " nF");
    if (report.choice)
        lines.addFigures(" (cél)", report.choice->target);
    lines.addFigures("", report.realised, report.choice ? &report.choice->errorPercent : nullptr);
    lines.add("Ellenállások tűrése", fixed(report.tolerance.resistorPercent) + " %");
    lines.add("Kondenzátorok tűrése", fixed(report.tolerance.capacitorPercent) + " %");
    lines.addDeviations(" a legrosszabb esetben", report.worstCase);
    lines.addDeviations(" szórása (99 %)", report.spread);
    lines.add("Műveleti erősítő GBW", hertz(report.opamp.gbw));
    lines.add("Műveleti erősítő nyílthurkú erősítése", formatFixed(report.opamp.a0, 0, 0));
    lines.addFigures(" a műveleti erősítővel", report.withOpAmp);
    if (!report.gbwNeeded)
        return lines.text() + std::string(kNoOpAmpFastEnough);
    lines.add("Szükséges GBW", hertz(*report.gbwNeeded));
    return lines.text();
}

// ---- JSON output ------------------------------------------------------------

using Json = nlohmann::ordered_json;

Json figuresJson(const Figures &f)
{
    return {{"f0", f.f0}, {"b", f.b}, {"g", f.g}, {"q", f.q}};
}

Json deviationsJson(const Deviations &d)
{
    return {{"f0", {d.f0.low, d.f0.high}}, {"q", {d.q.low, d.q.high}}, {"g", {d.g.low, d.g.high}}};
}

Json reportJson(const Report &report, std::optional<Series> series)
{
    Json json;
    if (series)
        json["series"] = std::string(seriesName(*series));
    if (report.choice) {
        const Parts &ideal = report.choice->ideal;
        json["ideal"] = {{"r1", ideal.r1}, {"r2", ideal.r2}, {"r3", ideal.r3}};
        json["target"] = figuresJson(report.choice->target);
        json["error_percent"] = figuresJson(report.choice->errorPercent);
    }
    const Parts &p = report.parts;
    json["parts"] = {{"r1", p.r1}, {"r2", p.r2}, {"r3", p.r3}, {"c", p.c1}};
    json["realised"] = figuresJson(report.realised);
    json["tolerance_percent"] = {{"r", report.tolerance.resistorPercent}, {"c", report.tolerance.capacitorPercent}};
    json["worst_case_percent"] = deviationsJson(report.worstCase);
    json["spread_percent"] = deviationsJson(report.spread);
    Json opamp{{"gbw", report.opamp.gbw}, {"a0", report.opamp.a0}};
    opamp.update(figuresJson(report.withOpAmp));
    opamp["gbw_needed"] = report.gbwNeeded ? Json(*report.gbwNeeded) : Json(nullptr);
    json["opamp"] = std::move(opamp);
    return json;
}

// A figure that is not finite means the doubles overflowed.
bool allFinite(const Json &value)
{
    if (value.is_number())
        return std::isfinite(value.get<double>());
    return !value.is_structured()
           || std::all_of(value.begin(), value.end(), [](const Json &inner) { return allFinite(inner); });
}

std::string reportOutput(const Report &report, const Arguments &args, std::optional<Series> series)
{
    const Json json = reportJson(report, series);
    if (!allFinite(json))
        overflow();
    return args[Option::Json] ? json.dump(2) + "\n" : reportText(report);
}

// ---- the commands -------------------------------------------------------------

// Options are read before fields, so a bad argument is reported as such even
// when the fields describe no filter.

std::string runParts(const Arguments &args)
{
    const std::optional<Series> series = seriesFromName(args.fields[0]);
    if (!series)
        throw UsageProblem{"unknown series " + quoted(args.fields[0]) + " (E6, E12, E24, E48, E96 or E192)"};
    const Tolerance tolerance = readTolerance(args, defaultResistorTolerancePercent(*series));
    const OpAmp opamp = readOpAmp(args);
    const std::span<const std::string_view> pageFields = std::span(args.fields).subspan(1);
    const std::vector<double> v = readFields("components", pageFields);
    requirePositive("C", pageFields[3], v[3]);
    const Report report = designWithStandardParts(*series, v[0], v[1], v[2], nanoToUnit(v[3]), v[4], tolerance, opamp);
    return reportOutput(report, args, series);
}

std::string runCheck(const Arguments &args)
{
    const Tolerance tolerance = readTolerance(args, kDefaultCheckResistorTolerance);
    const OpAmp opamp = readOpAmp(args);
    return reportOutput(checkBuilt(readBuiltParts(args.fields), tolerance, opamp), args, std::nullopt);
}

std::string runResponse(const Arguments &args)
{
    const std::optional<OpAmp> opamp = args[Option::Gbw] ? std::optional(readOpAmp(args)) : std::nullopt;
    const SweepOptions sweepOptions = readSweep(args);
    const Parts parts = readBuiltParts(args.fields);
    const std::vector<ResponsePoint> points = sweep(parts, opamp, sweepOptions.around(idealFigures(parts).f0));
    const bool finite = std::ranges::all_of(points, [](const ResponsePoint &p) {
        return std::isfinite(p.frequency) && std::isfinite(p.gainDb) && std::isfinite(p.phaseDeg);
    });
    if (!finite)
        overflow();
    return responseCsv(points);
}

std::string runNetlist(const Arguments &args)
{
    const OpAmp opamp = readOpAmp(args);
    const SweepOptions sweep = readSweep(args);
    const Parts parts = readBuiltParts(args.fields);
    return netlist(parts, opamp, sweep.around(idealFigures(parts).f0));
}

struct CommandForm {
    std::string_view name;
    std::span<const std::string_view> fields;
    std::span<const Option> options;
    std::string (*run)(const Arguments &);
};

constexpr std::array<std::string_view, 6> kDesignFields{"SERIES", "FL", "FH", "GAIN", "C", "Q"};
constexpr std::array<Option, 4> kReportOptions{Option::ResistorTolerance, Option::CapacitorTolerance, Option::Gbw,
                                               Option::Json};
constexpr std::array<Option, 4> kResponseOptions{Option::Gbw, Option::From, Option::To, Option::Points};
constexpr std::array<Option, 3> kNetlistOptions{Option::Gbw, Option::From, Option::To};

constexpr std::array<CommandForm, 4> kCommands{{
    {"parts", kDesignFields, kReportOptions, runParts},
    {"check", kBuiltFields, kReportOptions, runCheck},
    {"response", kBuiltFields, kResponseOptions, runResponse},
    {"netlist", kBuiltFields, kNetlistOptions, runNetlist},
}};

Arguments sortArguments(const CommandForm &command, std::span<const std::string_view> args)
{
    Arguments sorted;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].starts_with("--")) {
            sorted.fields.push_back(args[i]);
            continue;
        }
        const auto form = std::ranges::find(kOptionForms, args[i], &OptionForm::flag);
        if (form == kOptionForms.end() || std::ranges::find(command.options, form->option) == command.options.end())
            throw UsageProblem{std::string(command.name) + " has no option " + std::string(args[i])};
        std::optional<std::string_view> &slot = sorted.options[static_cast<std::size_t>(form->option)];
        if (slot)
            throw UsageProblem{std::string(form->flag) + " is given twice"};
        if (form->valueName.empty())
            slot = "";
        else if (i + 1 < args.size())
            slot = args[++i];
        else
            throw UsageProblem{std::string(form->flag) + " needs a value"};
    }
    if (sorted.fields.size() != command.fields.size())
        throw UsageProblem{std::string(command.name) + " takes " + std::to_string(command.fields.size())
                           + " field texts, got " + std::to_string(sorted.fields.size())};
    return sorted;
}

}  // namespace

bool isCircuitCommand(std::string_view name)
{
    return std::ranges::find(kCommands, name, &CommandForm::name) != kCommands.end();
}

std::string circuitSynopses()
{
    std::string synopses;
    for (const CommandForm &command : kCommands) {
        synopses.append("  zentavo-calc ").append(command.name);
        for (std::string_view field : command.fields)
            synopses.append(" ").append(field);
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
    const CommandForm &command = *std::ranges::find(kCommands, name, &CommandForm::name);
    try {
        return {kResults, command.run(sortArguments(command, args)), {}};
    } catch (const UsageProblem &problem) {
        return {kUsage, {}, problem.text};
    } catch (const NoFilter &noFilter) {
        return {kCleared, {}, "No such filter: " + noFilter.reason + ".\n"};
    } catch (const Faulted &fault) {
        return {kFault, {}, std::string(fault.text) + "\n"};
    } catch (const ArithmeticFault &fault) {
        return {kFault, {}, std::string(fault.what()) + "\n"};
    }
}

}  // namespace zentavo::cli
