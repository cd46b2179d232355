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

enum class Option { ResistorTolerance, CapacitorTolerance, Gbw, From, To, Points, Json, Count };

struct OptionSpec {
    std::string_view flag;
    Option option;
    bool takesValue;
};

constexpr std::array<OptionSpec, 7> kOptionSpecs{{
    {"--rtol", Option::ResistorTolerance, true},
    {"--ctol", Option::CapacitorTolerance, true},
    {"--gbw", Option::Gbw, true},
    {"--from", Option::From, true},
    {"--to", Option::To, true},
    {"--points", Option::Points, true},
    {"--json", Option::Json, false},
}};

struct CommandSpec {
    std::string_view name;
    std::span<const std::string_view> fields;
    std::span<const Option> options;
    std::string_view synopsisTail;
};

constexpr std::array<std::string_view, 6> kPartsFields{"SERIES", "FL", "FH", "GAIN", "C", "Q"};
constexpr std::array<std::string_view, 4> kBuiltFields{"R1", "R2", "R3", "C"};
constexpr std::array<Option, 4> kReportOptions{Option::ResistorTolerance, Option::CapacitorTolerance, Option::Gbw,
                                               Option::Json};
constexpr std::array<Option, 4> kResponseOptions{Option::Gbw, Option::From, Option::To, Option::Points};
constexpr std::array<Option, 3> kNetlistOptions{Option::Gbw, Option::From, Option::To};

constexpr std::array<CommandSpec, 4> kCommands{{
    {"parts", kPartsFields, kReportOptions, "[--rtol PCT] [--ctol PCT] [--gbw HZ] [--json]"},
    {"check", kBuiltFields, kReportOptions, "[--rtol PCT] [--ctol PCT] [--gbw HZ] [--json]"},
    {"response", kBuiltFields, kResponseOptions, "[--gbw HZ] [--from HZ] [--to HZ] [--points N]"},
    {"netlist", kBuiltFields, kNetlistOptions, "[--gbw HZ] [--from HZ] [--to HZ]"},
}};

constexpr double kDefaultCheckResistorTolerance = 1;  // percent
constexpr double kDefaultCapacitorTolerance = 5;      // percent
constexpr int kMaxPoints = 1000000;

// A command's arguments sorted into field texts and option texts.
struct Arguments {
    std::vector<std::string_view> fields;
    std::array<std::optional<std::string_view>, static_cast<std::size_t>(Option::Count)> options;

    const std::optional<std::string_view> &operator[](Option option) const {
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

[[noreturn]] void Overflow() { throw Faulted{ArithmeticFault::text(ArithmeticFault::Kind::Overflow)}; }

Arguments SortArguments(const CommandSpec &command, std::span<const std::string_view> args) {
    Arguments sorted;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].starts_with("--")) {
            sorted.fields.push_back(args[i]);
            continue;
        }
        const auto spec = std::ranges::find(kOptionSpecs, args[i], &OptionSpec::flag);
        if (spec == kOptionSpecs.end() || std::ranges::find(command.options, spec->option) == command.options.end())
            throw UsageProblem{std::string(command.name) + " has no option " + std::string(args[i])};
        auto &slot = sorted.options[static_cast<std::size_t>(spec->option)];
        if (slot) throw UsageProblem{std::string(spec->flag) + " is given twice"};
        if (!spec->takesValue) {
            slot = "";
        } else if (i + 1 < args.size()) {
            slot = args[++i];
        } else {
            throw UsageProblem{std::string(spec->flag) + " needs a value"};
        }
    }
    if (sorted.fields.size() != command.fields.size())
        throw UsageProblem{std::string(command.name) + " takes " + std::to_string(command.fields.size()) +
                           " field texts, got " + std::to_string(sorted.fields.size())};
    return sorted;
}

// An option's number, read like a field; `least` is the smallest it may be
// (exclusive when `strict`). An overflowing text throws the page's fault.
double OptionNumber(const Arguments &args, Option option, std::string_view flag, double fallback, double least,
                    bool strict) {
    const std::optional<std::string_view> &text = args[option];
    if (!text) return fallback;
    const NumberRead read = ReadNumber(*text);
    const bool tooSmall = strict ? read.value <= least : read.value < least;
    if (read.errorPos != 0 || tooSmall || !std::isfinite(read.value))
        throw UsageProblem{std::string(flag) + " \"" + std::string(*text) + "\" is not a usable number"};
    return read.value;
}

Tolerance ReadTolerance(const Arguments &args, double defaultResistorPercent) {
    const Tolerance tolerance{OptionNumber(args, Option::ResistorTolerance, "--rtol", defaultResistorPercent, 0, false),
                              OptionNumber(args, Option::CapacitorTolerance, "--ctol", kDefaultCapacitorTolerance, 0,
                                           false)};
    if (tolerance.resistorPercent >= 100 || tolerance.capacitorPercent >= 100)
        throw UsageProblem{"a tolerance must stay below 100 %"};
    return tolerance;
}

OpAmp ReadOpAmp(const Arguments &args) {
    OpAmp opamp;
    opamp.gbw = OptionNumber(args, Option::Gbw, "--gbw", opamp.gbw, 0, true);
    return opamp;
}

// The sweep as given; what is missing comes from the filter's f0 later.
struct SweepOptions {
    std::optional<double> from, to;
    int points;

    SweepRange For(double f0) const {
        const SweepRange fallback = DefaultSweep(f0);
        const SweepRange range{from.value_or(fallback.from), to.value_or(fallback.to), points};
        if (!(range.from < range.to)) throw UsageProblem{"the sweep must run from a lower to a higher frequency"};
        return range;
    }
};

std::optional<double> OptionalNumber(const Arguments &args, Option option, std::string_view flag) {
    if (!args[option]) return std::nullopt;
    return OptionNumber(args, option, flag, 0, 0, true);
}

SweepOptions ReadSweep(const Arguments &args) {
    SweepOptions sweep{OptionalNumber(args, Option::From, "--from"), OptionalNumber(args, Option::To, "--to"),
                       DefaultSweep(1).points};
    if (const auto &text = args[Option::Points]) {
        const auto end = text->data() + text->size();
        const auto [stop, error] = std::from_chars(text->data(), end, sweep.points);
        if (error != std::errc{} || stop != end || sweep.points < 2 || sweep.points > kMaxPoints)
            throw UsageProblem{"--points \"" + std::string(*text) + "\" is not a count from 2 to 1000000"};
    }
    return sweep;
}

// The page's own answer first: a page that clears means no filter, a page
// fault is the command's fault. Then every value as read.
std::vector<double> ReadFields(std::string_view pageName, std::span<const std::string_view> fields) {
    const PageCommand &page = *FindPageCommand(pageName);
    const PageOutcome outcome = page.calculate(fields);
    if (outcome.state == PageOutcome::State::Cleared) throw NoFilter{ClearReason(page, fields, outcome.clearing)};
    if (outcome.state == PageOutcome::State::Fault) throw Faulted{outcome.fault};
    std::vector<double> values;
    for (std::string_view field : fields) values.push_back(ReadNumber(field).value);
    return values;
}

// Field units to SI; dividing by the exact 1e9 keeps 100 nF at the double nearest 1e-7.
double KiloToUnit(double kilo) { return kilo * 1e3; }
double NanoToUnit(double nano) { return nano / 1e9; }

void RequirePositive(std::string_view name, std::string_view text, double value) {
    if (value < 0)
        throw NoFilter{std::string(name) + " \"" + std::string(text) + "\" is negative, and a built filter needs positive parts"};
}

Parts ReadBuiltParts(std::span<const std::string_view> fields) {
    const std::vector<double> values = ReadFields("frequency", fields);
    for (std::size_t i = 0; i < values.size(); ++i) RequirePositive(kBuiltFields[i], fields[i], values[i]);
    return EqualCapacitors(KiloToUnit(values[0]), KiloToUnit(values[1]), KiloToUnit(values[2]),
                           NanoToUnit(values[3]));
}

// ---- text output ----------------------------------------------------------

std::string Fixed(double value) { return FormatFixed(value, 0, 3); }
std::string Signed(double value) { return (value >= 0 ? "+" : "") + Fixed(value); }
std::string Ohm(double value) { return FormatWithPrefix(value) + "ohm"; }
std::string Hertz(double value) { return FormatWithPrefix(value) + "Hz"; }
std::string Nanofarad(double value) { return Fixed(value * 1e9) + " nF"; }
std::string Percent(double value) { return Fixed(value) + " %"; }
std::string PercentRange(const Range &range) { return Signed(range.low) + " % … " + Signed(range.high) + " %"; }

class Lines {
public:
    void add(std::string_view caption, const std::string &text) {
        text_.append(caption).append(": ").append(text).append("\n");
    }
    // Captions "Frekvencia", ... followed by `qualifier` (" (cél)").
    void addFigures(std::string_view qualifier, const Figures &figures, const Figures *errorPercent = nullptr) {
        const std::array<std::pair<std::string_view, std::string>, 4> rows{{
            {"Frekvencia", Hertz(figures.f0)},
            {"Sávszélesség", Hertz(figures.b)},
            {"Erősítés", Fixed(figures.g)},
            {"Jósági tényező", Fixed(figures.q)},
        }};
        const std::array<double, 4> errors =
            errorPercent ? std::array{errorPercent->f0, errorPercent->b, errorPercent->g, errorPercent->q}
                         : std::array<double, 4>{};
        for (std::size_t i = 0; i < rows.size(); ++i)
            add(std::string(rows[i].first) + std::string(qualifier),
                errorPercent ? rows[i].second + " (" + Signed(errors[i]) + " %)" : rows[i].second);
    }
    void addDeviations(std::string_view qualifier, const Deviations &deviations) {
        add("Frekvencia" + std::string(qualifier), PercentRange(deviations.f0));
        add("Jósági tényező" + std::string(qualifier), PercentRange(deviations.q));
        add("Erősítés" + std::string(qualifier), PercentRange(deviations.g));
    }
    const std::string &text() const { return text_; }

private:
    std::string text_;
};

constexpr std::string_view kNoOpAmpFastEnough =
    "Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.";

std::string ReportText(const Report &report) {
    Lines lines;
    if (report.choice) {
        lines.add("Ideális R1", Ohm(report.choice->ideal.r1));
        lines.add("Ideális R2", Ohm(report.choice->ideal.r2));
        lines.add("Ideális R3", Ohm(report.choice->ideal.r3));
    }
    lines.add("R1", Ohm(report.parts.r1));
    lines.add("R2", Ohm(report.parts.r2));
    lines.add("R3", Ohm(report.parts.r3));
    lines.add("C", Nanofarad(report.parts.c1));
    if (report.choice) lines.addFigures(" (cél)", report.choice->target);
    lines.addFigures("", report.realised, report.choice ? &report.choice->errorPercent : nullptr);
    lines.add("Ellenállások tűrése", Percent(report.tolerance.resistorPercent));
    lines.add("Kondenzátorok tűrése", Percent(report.tolerance.capacitorPercent));
    lines.addDeviations(" a legrosszabb esetben", report.worstCase);
    lines.addDeviations(" szórása (99 %)", report.spread);
    lines.add("Műveleti erősítő GBW", Hertz(report.opamp.gbw));
    lines.add("Műveleti erősítő nyílthurkú erősítése", FormatFixed(report.opamp.a0, 0, 0));
    lines.addFigures(" a műveleti erősítővel", report.withOpAmp);
    if (report.gbwNeeded)
        lines.add("Szükséges GBW", Hertz(*report.gbwNeeded));
    return lines.text() + (report.gbwNeeded ? "" : std::string(kNoOpAmpFastEnough) + "\n");
}

// ---- JSON output ----------------------------------------------------------

using Json = nlohmann::ordered_json;

Json FiguresJson(const Figures &f) { return {{"f0", f.f0}, {"b", f.b}, {"g", f.g}, {"q", f.q}}; }

Json DeviationsJson(const Deviations &d) {
    return {{"f0", {d.f0.low, d.f0.high}}, {"q", {d.q.low, d.q.high}}, {"g", {d.g.low, d.g.high}}};
}

Json ReportJson(const Report &report, std::optional<Series> series) {
    Json json;
    if (series) json["series"] = std::string(SeriesName(*series));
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
    const Figures &w = report.withOpAmp;
    json["opamp"] = {{"gbw", report.opamp.gbw}, {"a0", report.opamp.a0}, {"f0", w.f0}, {"b", w.b},
                     {"g", w.g},                {"q", w.q},             {"gbw_needed", nullptr}};
    if (report.gbwNeeded) json["opamp"]["gbw_needed"] = *report.gbwNeeded;
    return json;
}

// A figure that is not finite means the doubles overflowed.
bool AllFinite(const Json &value) {
    if (value.is_number()) return std::isfinite(value.get<double>());
    if (!value.is_structured()) return true;
    return std::all_of(value.begin(), value.end(), [](const Json &inner) { return AllFinite(inner); });
}

std::string ReportOutput(const Report &report, const Arguments &args, std::optional<Series> series) {
    if (!AllFinite(ReportJson(report, series))) Overflow();
    return args[Option::Json] ? ReportJson(report, series).dump(2) + "\n" : ReportText(report);
}

// ---- the commands -----------------------------------------------------------

// Options are read before fields, so a bad argument is reported as such
// even when the fields describe no filter.

std::string RunParts(const Arguments &args) {
    const std::optional<Series> series = SeriesFromName(args.fields[0]);
    if (!series) throw UsageProblem{"unknown series \"" + std::string(args.fields[0]) + "\" (E6 ... E192)"};
    const Tolerance tolerance = ReadTolerance(args, DefaultResistorTolerancePercent(*series));
    const OpAmp opamp = ReadOpAmp(args);
    const std::span<const std::string_view> pageFields = std::span(args.fields).subspan(1);
    const std::vector<double> v = ReadFields("components", pageFields);
    RequirePositive("C", pageFields[3], v[3]);
    const Report report = DesignWithStandardParts(*series, v[0], v[1], v[2], NanoToUnit(v[3]), v[4], tolerance, opamp);
    return ReportOutput(report, args, series);
}

std::string RunCheck(const Arguments &args) {
    const Tolerance tolerance = ReadTolerance(args, kDefaultCheckResistorTolerance);
    const OpAmp opamp = ReadOpAmp(args);
    return ReportOutput(CheckBuilt(ReadBuiltParts(args.fields), tolerance, opamp), args, std::nullopt);
}

std::string RunResponse(const Arguments &args) {
    const std::optional<OpAmp> opamp = args[Option::Gbw] ? std::optional(ReadOpAmp(args)) : std::nullopt;
    const SweepOptions sweep = ReadSweep(args);
    const Parts parts = ReadBuiltParts(args.fields);
    const std::vector<ResponsePoint> points = Sweep(parts, opamp, sweep.For(IdealFigures(parts).f0));
    const bool finite = std::ranges::all_of(points, [](const ResponsePoint &p) {
        return std::isfinite(p.frequency) && std::isfinite(p.gainDb) && std::isfinite(p.phaseDeg);
    });
    if (!finite) Overflow();
    return ResponseCsv(points);
}

std::string RunNetlist(const Arguments &args) {
    const OpAmp opamp = ReadOpAmp(args);
    const SweepOptions sweep = ReadSweep(args);
    const Parts parts = ReadBuiltParts(args.fields);
    return Netlist(parts, opamp, sweep.For(IdealFigures(parts).f0));
}

struct Runner {
    std::string_view name;
    std::string (*run)(const Arguments &);
};

constexpr std::array<Runner, 4> kRunners{{
    {"parts", RunParts},
    {"check", RunCheck},
    {"response", RunResponse},
    {"netlist", RunNetlist},
}};

} // namespace

bool IsCircuitCommand(std::string_view name) {
    return std::ranges::find(kCommands, name, &CommandSpec::name) != kCommands.end();
}

std::string CircuitSynopses() {
    std::string synopses;
    for (const CommandSpec &command : kCommands) {
        synopses.append("  zentavo-calc ").append(command.name);
        for (std::string_view field : command.fields) synopses.append(" ").append(field);
        synopses.append(" ").append(command.synopsisTail).append("\n");
    }
    return synopses;
}

CommandOutput RunCircuitCommand(std::string_view name, std::span<const std::string_view> args) {
    const CommandSpec &command = *std::ranges::find(kCommands, name, &CommandSpec::name);
    try {
        const Arguments sorted = SortArguments(command, args);
        return {kResults, std::ranges::find(kRunners, name, &Runner::name)->run(sorted), {}};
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
