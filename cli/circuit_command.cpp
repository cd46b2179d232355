// The built-filter commands: arguments read with the pages' number rules,
// then the circuit engine, then text, JSON, CSV or a netlist.
#include "circuit_command.h"

#include "exit_status.h"
#include "page_command.h"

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

const OptionForm &FormOf(Option option)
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

[[noreturn]] void Overflow()
{
    throw Faulted{ArithmeticFault::text(ArithmeticFault::Kind::Overflow)};
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// An option's number, read like a field: above zero, or at least zero when
// `zeroAllowed`. An overflowing text throws the page's fault.
double OptionNumber(const Arguments &args, Option option, double fallback, bool zeroAllowed = false)
{
    const std::optional<std::string_view> &text = args[option];
    if (!text)
        return fallback;
    const NumberRead read = ReadNumber(*text);
    const bool inRange = read.value > 0 || (zeroAllowed && read.value == 0);
    const bool usable = read.errorPos == 0 && std::isfinite(read.value) && inRange;
    if (!usable)
        throw UsageProblem{std::string(FormOf(option).flag) + " " + Quoted(*text) + " is not a usable number"};
    return read.value;
}

Tolerance ReadTolerance(const Arguments &args, double defaultResistorPercent)
{
    const Tolerance tolerance{OptionNumber(args, Option::ResistorTolerance, defaultResistorPercent, true),
                              OptionNumber(args, Option::CapacitorTolerance, kDefaultCapacitorTolerance, true)};
    if (tolerance.resistorPercent >= 100 || tolerance.capacitorPercent >= 100)
        throw UsageProblem{"a tolerance must stay below 100 %"};
    return tolerance;
}

OpAmp ReadOpAmp(const Arguments &args)
{
    OpAmp opamp;
    opamp.gbw = OptionNumber(args, Option::Gbw, opamp.gbw);
    return opamp;
}

// The sweep as given; what is missing follows from the filter's f0.
struct SweepOptions {
    std::optional<double> from, to;
    int points;

    SweepRange For(double f0) const
    {
        const SweepRange fallback = DefaultSweep(f0);
        const SweepRange range{from.value_or(fallback.from), to.value_or(fallback.to), points};
        if (!(range.from < range.to))
            throw UsageProblem{"the sweep must run from a lower to a higher frequency"};
        return range;
    }
};

std::optional<double> OptionalNumber(const Arguments &args, Option option)
{
    return args[option] ? std::optional(OptionNumber(args, option, 0)) : std::nullopt;
}

SweepOptions ReadSweep(const Arguments &args)
{
    SweepOptions sweep{OptionalNumber(args, Option::From), OptionalNumber(args, Option::To), DefaultSweep(1).points};
    if (const auto &text = args[Option::Points]) {
        const char *end = text->data() + text->size();
        const auto [stop, error] = std::from_chars(text->data(), end, sweep.points);
        if (error != std::errc{} || stop != end || sweep.points < 2 || sweep.points > kMaxPoints)
            throw UsageProblem{"--points " + Quoted(*text) + " is not a count from 2 to 1000000"};
    }
    return sweep;
}

// The page's own answer first: a page that clears means no filter, a page
// fault is the command's fault. Then every value as read.
std::vector<double> ReadFields(std::string_view pageName, std::span<const std::string_view> fields)
{
    const PageCommand &page = *FindPageCommand(pageName);
    const PageOutcome outcome = page.calculate(fields);
    if (outcome.state == PageOutcome::State::Cleared)
        throw NoFilter{ClearReason(page, fields, outcome.clearing)};
    if (outcome.state == PageOutcome::State::Fault)
        throw Faulted{outcome.fault};
    std::vector<double> values;
    for (std::string_view field : fields)
        values.push_back(ReadNumber(field).value);
    return values;
}

// Field units to SI; dividing by the exact 1e9 keeps 100 nF at the double nearest 1e-7.
double KiloToUnit(double kilo)
{
    return kilo * 1e3;
}

double NanoToUnit(double nano)
{
    return nano / 1e9;
}

// The pages accept negative parts; a filter on the bench cannot have them.
void RequirePositive(std::string_view name, std::string_view text, double value)
{
    if (value < 0)
        throw NoFilter{std::string(name) + " " + Quoted(text)
                       + " is negative, and a built filter needs positive parts"};
}

constexpr std::array<std::string_view, 4> kBuiltFields{"R1", "R2", "R3", "C"};

Parts ReadBuiltParts(std::span<const std::string_view> fields)
{
    const std::vector<double> values = ReadFields("frequency", fields);
    for (std::size_t i = 0; i < values.size(); ++i)
        RequirePositive(kBuiltFields[i], fields[i], values[i]);
    return EqualCapacitors(KiloToUnit(values[0]), KiloToUnit(values[1]), KiloToUnit(values[2]), NanoToUnit(values[3]));
}

// ---- text output ------------------------------------------------------------

std::string Fixed(double value)
{
    return FormatFixed(value, 0, 3);
}

std::string Signed(double value)
{
    return (value >= 0 ? "+" : "") + Fixed(value);
}

std::string Ohm(double value)
{
    return FormatWithPrefix(value) + "ohm";
}

std::string Hertz(double value)
{
    return FormatWithPrefix(value) + "Hz";
}

std::string PercentRange(const Range &range)
{
    return Signed(range.low) + " % … " + Signed(range.high) + " %";
}

// Caption and text lines, the way the window shows them.
class Lines {
public:
    void add(const std::string &caption, const std::string &text)
    {
        text_.append(caption).append(": ").append(text).append("\n");
    }

    // "Frekvencia<qualifier>: ..." and so on; each with its error when given.
    void addFigures(const std::string &qualifier, const Figures &figures, const Figures *errorPercent = nullptr)
    {
        const std::array<std::string, 4> texts{Hertz(figures.f0), Hertz(figures.b), Fixed(figures.g), Fixed(figures.q)};
        const std::array<double, 4> errors =
            errorPercent ? std::array{errorPercent->f0, errorPercent->b, errorPercent->g, errorPercent->q}
                         : std::array<double, 4>{};
        for (std::size_t i = 0; i < texts.size(); ++i)
            add(kFigureCaptions[i] + qualifier, errorPercent ? texts[i] + " (" + Signed(errors[i]) + " %)" : texts[i]);
    }

    void addDeviations(const std::string &qualifier, const Deviations &deviations)
    {
        add("Frekvencia" + qualifier, PercentRange(deviations.f0));
        add("Jósági tényező" + qualifier, PercentRange(deviations.q));
        add("Erősítés" + qualifier, PercentRange(deviations.g));
    }

    const std::string &text() const { return text_; }

private:
    static constexpr std::array<const char *, 4> kFigureCaptions{"Frekvencia", "Sávszélesség", "Erősítés",
                                                                 "Jósági tényező"};
    std::string text_;
};

constexpr std::string_view kNoOpAmpFastEnough =
    "Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.\n";

std::string ReportText(const Report &report)
{
    Lines lines;
    if (report.choice) {
        lines.add("Ideális R1", Ohm(report.choice->ideal.r1));
        lines.add("Ideális R2", Ohm(report.choice->ideal.r2));
        lines.add("Ideális R3", Ohm(report.choice->ideal.r3));
    }
    lines.add("R1", Ohm(report.parts.r1));
    lines.add("R2", Ohm(report.parts.r2));
    lines.add("R3", Ohm(report.parts.r3));
    lines.add("C", Fixed(report.parts.c1 * 1e9) + " nF");
    if (report.choice)
        lines.addFigures(" (cél)", report.choice->target);
    lines.addFigures("", report.realised, report.choice ? &report.choice->errorPercent : nullptr);
    lines.add("Ellenállások tűrése", Fixed(report.tolerance.resistorPercent) + " %");
    lines.add("Kondenzátorok tűrése", Fixed(report.tolerance.capacitorPercent) + " %");
    lines.addDeviations(" a legrosszabb esetben", report.worstCase);
    lines.addDeviations(" szórása (99 %)", report.spread);
    lines.add("Műveleti erősítő GBW", Hertz(report.opamp.gbw));
    lines.add("Műveleti erősítő nyílthurkú erősítése", FormatFixed(report.opamp.a0, 0, 0));
    lines.addFigures(" a műveleti erősítővel", report.withOpAmp);
    if (!report.gbwNeeded)
        return lines.text() + std::string(kNoOpAmpFastEnough);
    lines.add("Szükséges GBW", Hertz(*report.gbwNeeded));
    return lines.text();
}

// ---- JSON output ------------------------------------------------------------

using Json = nlohmann::ordered_json;

Json FiguresJson(const Figures &f)
{
    return {{"f0", f.f0}, {"b", f.b}, {"g", f.g}, {"q", f.q}};
}

Json DeviationsJson(const Deviations &d)
{
    return {{"f0", {d.f0.low, d.f0.high}}, {"q", {d.q.low, d.q.high}}, {"g", {d.g.low, d.g.high}}};
}

Json ReportJson(const Report &report, std::optional<Series> series)
{
    Json json;
    if (series)
        json["series"] = std::string(SeriesName(*series));
    if (report.choice) {
        const Parts &ideal = report.choice->ideal;
        json["ideal"] = {{"r1", ideal.r1}, {"r2", ideal.r2}, {"r3", ideal.r3}};
        json["target"] = FiguresJson(report.choice->target);
        json["error_percent"] = FiguresJson(report.choice->errorPercent);
    }
    const Parts &p = report.parts;
    json["parts"] = {{"r1", p.r1}, {"r2", p.r2}, {"r3", p.r3}, {"c", p.c1}};
    json["realised"] = FiguresJson(report.realised);
    json["tolerance_percent"] = {{"r", report.tolerance.resistorPercent}, {"c", report.tolerance.capacitorPercent}};
    json["worst_case_percent"] = DeviationsJson(report.worstCase);
    json["spread_percent"] = DeviationsJson(report.spread);
    Json opamp{{"gbw", report.opamp.gbw}, {"a0", report.opamp.a0}};
    opamp.update(FiguresJson(report.withOpAmp));
    opamp["gbw_needed"] = report.gbwNeeded ? Json(*report.gbwNeeded) : Json(nullptr);
    json["opamp"] = std::move(opamp);
    return json;
}

// A figure that is not finite means the doubles overflowed.
bool AllFinite(const Json &value)
{
    if (value.is_number())
        return std::isfinite(value.get<double>());
    return !value.is_structured() ||
           std::all_of(value.begin(), value.end(), [](const Json &inner) { return AllFinite(inner); });
}

std::string ReportOutput(const Report &report, const Arguments &args, std::optional<Series> series)
{
    const Json json = ReportJson(report, series);
    if (!AllFinite(json))
        Overflow();
    return args[Option::Json] ? json.dump(2) + "\n" : ReportText(report);
}

// ---- the commands -------------------------------------------------------------

// Options are read before fields, so a bad argument is reported as such even
// when the fields describe no filter.

std::string RunParts(const Arguments &args)
{
    const std::optional<Series> series = SeriesFromName(args.fields[0]);
    if (!series)
        throw UsageProblem{"unknown series " + Quoted(args.fields[0]) + " (E6, E12, E24, E48, E96 or E192)"};
    const Tolerance tolerance = ReadTolerance(args, DefaultResistorTolerancePercent(*series));
    const OpAmp opamp = ReadOpAmp(args);
    const std::span<const std::string_view> pageFields = std::span(args.fields).subspan(1);
    const std::vector<double> v = ReadFields("components", pageFields);
    RequirePositive("C", pageFields[3], v[3]);
    const Report report = DesignWithStandardParts(*series, v[0], v[1], v[2], NanoToUnit(v[3]), v[4], tolerance, opamp);
    return ReportOutput(report, args, series);
}

std::string RunCheck(const Arguments &args)
{
    const Tolerance tolerance = ReadTolerance(args, kDefaultCheckResistorTolerance);
    const OpAmp opamp = ReadOpAmp(args);
    return ReportOutput(CheckBuilt(ReadBuiltParts(args.fields), tolerance, opamp), args, std::nullopt);
}

std::string RunResponse(const Arguments &args)
{
    const std::optional<OpAmp> opamp = args[Option::Gbw] ? std::optional(ReadOpAmp(args)) : std::nullopt;
    const SweepOptions sweep = ReadSweep(args);
    const Parts parts = ReadBuiltParts(args.fields);
    const std::vector<ResponsePoint> points = Sweep(parts, opamp, sweep.For(IdealFigures(parts).f0));
    const bool finite = std::ranges::all_of(points, [](const ResponsePoint &p) {
        return std::isfinite(p.frequency) && std::isfinite(p.gainDb) && std::isfinite(p.phaseDeg);
    });
    if (!finite)
        Overflow();
    return ResponseCsv(points);
}

std::string RunNetlist(const Arguments &args)
{
    const OpAmp opamp = ReadOpAmp(args);
    const SweepOptions sweep = ReadSweep(args);
    const Parts parts = ReadBuiltParts(args.fields);
    return Netlist(parts, opamp, sweep.For(IdealFigures(parts).f0));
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
    {"parts", kDesignFields, kReportOptions, RunParts},
    {"check", kBuiltFields, kReportOptions, RunCheck},
    {"response", kBuiltFields, kResponseOptions, RunResponse},
    {"netlist", kBuiltFields, kNetlistOptions, RunNetlist},
}};

Arguments SortArguments(const CommandForm &command, std::span<const std::string_view> args)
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

} // namespace

bool IsCircuitCommand(std::string_view name)
{
    return std::ranges::find(kCommands, name, &CommandForm::name) != kCommands.end();
}

std::string CircuitSynopses()
{
    std::string synopses;
    for (const CommandForm &command : kCommands) {
        synopses.append("  zentavo-calc ").append(command.name);
        for (std::string_view field : command.fields)
            synopses.append(" ").append(field);
        for (Option option : command.options) {
            const OptionForm &form = FormOf(option);
            synopses.append(" [").append(form.flag);
            if (!form.valueName.empty())
                synopses.append(" ").append(form.valueName);
            synopses.append("]");
        }
        synopses.append("\n");
    }
    return synopses;
}

CommandOutput RunCircuitCommand(std::string_view name, std::span<const std::string_view> args)
{
    const CommandForm &command = *std::ranges::find(kCommands, name, &CommandForm::name);
    try {
        return {kResults, command.run(SortArguments(command, args)), {}};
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

} // namespace zentavo::cli
