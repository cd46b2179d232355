// The supply lines and the fit table: figures from circuit/, words here.
#include "cli/supply_output.h"

#include "cli/arguments.h"
#include "cli/part_warnings.h"
#include "cli/time_format.h"
#include "cli/translated.h"
#include "translations/language.h"

#include "calc/numtext.h"
#include "circuit/figure_table.h"
#include "circuit/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zentavo::cli {
namespace {

using namespace zentavo::circuit;

constexpr const char *kUnknown = "—";

std::string volts(double value)
{
    return siText(value, "V");
}

std::string spanText(const VoltageSpan &span)
{
    if (!span.low && !span.high)
        return kUnknown;
    return (span.low ? volts(*span.low) : kUnknown) + std::string(" … ") + (span.high ? volts(*span.high) : kUnknown);
}

std::string railsText(const Supply &supply)
{
    if (supply.vref == 0 && supply.vMinus == -supply.vPlus)
        return "±" + volts(supply.vPlus);
    return volts(supply.total()) + ", Vref " + volts(supply.vref);
}

// A limit the supply breaks: the sentence in both languages and its figures.
struct SupplyWarning {
    const char *text;     // QT_TRANSLATE_NOOP("zentavo-calc", ...) with %1, %2
    const char *english;  // for JSON, with the same %1, %2
    std::array<std::string, 2> args;
};

std::string filled(std::string text, const std::array<std::string, 2> &args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "%" + std::to_string(i + 1);
        if (const std::size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

std::vector<SupplyWarning> warningsOf(const Supply &supply, const SupplyLimits &limits)
{
    std::vector<SupplyWarning> warnings;
    if (limits.supplyOk == false)
        warnings.push_back(
            {QT_TRANSLATE_NOOP("zentavo-calc", "Figyelem: a %1 táp kívül esik a műveleti erősítő tartományán (%2)."),
             "the supply of %1 lies outside the op-amp's range (%2)",
             {volts(supply.total()), spanText(limits.supplyRange)}});
    if (limits.inputOk == false)
        warnings.push_back(
            {QT_TRANSLATE_NOOP("zentavo-calc", "Figyelem: Vref (%1) kívül esik a bemenet tartományán (%2)."),
             "Vref (%1) lies outside the op-amp's common-mode input range (%2)",
             {volts(supply.vref), spanText(limits.input)}});
    if (!(limits.outputPeak > 0))
        warnings.push_back(
            {QT_TRANSLATE_NOOP("zentavo-calc", "Figyelem: a kimenet (%1) nem éri el Vref-et (%2): nem vezérelhető ki."),
             "the output (%1) does not reach Vref (%2): it cannot swing at all",
             {volts(limits.outputLow) + " … " + volts(limits.outputHigh), volts(supply.vref)}});
    return warnings;
}

Json optionalJsonOf(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// ---- the fit table --------------------------------------------------------------

std::string mark(const std::optional<bool> &ok)
{
    return !ok ? "?" : *ok ? "✓" : "✗";
}

// A figure as its column writes it; the noise check's SNR is the whole's row.
std::string figureText(FitCheck what, const std::optional<double> &value)
{
    if (!value)
        return kUnknown;
    const FitColumn &column = fitColumn(what);
    return rowText(column.row, *value / column.scale);
}

std::string needText(const FitVerdict &v)
{
    const std::string figure = figureText(v.what, v.need);
    return v.what == FitCheck::InputRange || v.what == FitCheck::Supply ? figure : "≥ " + figure;
}

std::string haveText(const FitVerdict &v)
{
    if (v.what == FitCheck::InputRange || v.what == FitCheck::Supply)
        return spanText(v.haveRange);
    if (v.what == FitCheck::Gbw)
        return figureText(v.what, v.have) + " / " + (v.need ? figureText(v.what, v.need) : std::string(kUnknown));
    return figureText(v.what, v.have);
}

std::string figureWord(const char *text)
{
    return translations::translate(kFigureContext, text).toStdString();
}

// In the user's language.
std::string checkCaption(FitCheck what)
{
    return figureWord(fitColumn(what).row.caption);
}

// Characters on a terminal: every code point here is one column wide.
std::size_t width(const std::string &text)
{
    return std::size_t(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

std::string tableText(const std::vector<std::vector<std::string>> &rows)
{
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto &row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], width(row[c]));
    std::string text;
    for (const auto &row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            text += row[c] + (c + 1 < row.size() ? std::string(widths[c] - width(row[c]) + 2, ' ') : "");
        text += "\n";
    }
    return text;
}

}  // namespace

std::string supplyText(const Supply &supply, const SupplyLimits &limits, const std::string &indent)
{
    Lines lines(indent);
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Tápfeszültség"), railsText(supply));
    std::string output = volts(limits.outputLow) + " … " + volts(limits.outputHigh);
    if (!limits.swingKnown)
        output += translated(QT_TRANSLATE_NOOP("zentavo-calc", " (a sínek: a kivezérelhetőség nem ismert)"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "A kimenet tartománya"), output);
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "A bemenet tartománya"), spanText(limits.input));
    std::string text = lines.text();
    for (const SupplyWarning &w : warningsOf(supply, limits))
        text += indent + translated(w.text, {w.args[0], w.args[1]}) + "\n";
    return text;
}

Json supplyJson(const Supply &supply, const SupplyLimits &limits)
{
    Json warnings = Json::array();
    for (const SupplyWarning &w : warningsOf(supply, limits))
        warnings.push_back(filled(w.english, w.args));
    return {{"v_plus", supply.vPlus},
            {"v_minus", supply.vMinus},
            {"vref", supply.vref},
            {"output", {{"low", limits.outputLow}, {"high", limits.outputHigh}, {"swing_known", limits.swingKnown}}},
            {"input_range", {{"low", optionalJsonOf(limits.input.low)}, {"high", optionalJsonOf(limits.input.high)}}},
            {"warnings", std::move(warnings)}};
}

std::string swingHeadroomText(const std::optional<double> &db)
{
    return db ? formatFigure(*db, 3, true) + " dB" : kUnknown;
}

std::string fitText(const Analysis &a)
{
    const std::span<const PartFit> fits = a.fit;
    const std::optional<double> &snrDb = a.request.fit->snrDb;
    std::vector<std::vector<std::string>> rows(2);
    rows[0] = {figureWord(kFitWords.name), figureWord(kFitWords.fits)};
    rows[1] = {translated(QT_TRANSLATE_NOOP("zentavo-calc", "szükséges")), ""};
    for (const FitVerdict &v : fits.front().checks) {
        rows[0].push_back(checkCaption(v.what));
        rows[1].push_back(v.what == FitCheck::Gbw ? std::string() : needText(v));
    }
    // Without a requirement the SNR is shown, not judged.
    if (!snrDb) {
        rows[0].push_back(checkCaption(FitCheck::Noise));
        rows[1].push_back("");
    }
    for (const PartFit &fit : fits) {
        std::vector<std::string> row{fit.defaulted.empty() ? fit.name : fit.name + " *",
                                     figureWord(fit.fits ? kFitWords.yes : kFitWords.no)};
        for (const FitVerdict &v : fit.checks)
            row.push_back(mark(v.ok) + " " + haveText(v));
        if (!snrDb)
            row.push_back(figureText(FitCheck::Noise, fit.snrDb));
        rows.push_back(std::move(row));
    }
    std::string text = translated(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítők a katalógusból")) + "\n"
                       + tableText(rows) + "\n";
    text += translated(QT_TRANSLATE_NOOP("zentavo-calc", "✓ megfelel, ✗ nem felel meg, ? a katalógus nem adja meg. "
                                                         "A GBW-igény az alkatrész saját A0-jával; a kimenet: a "
                                                         "legnagyobb csomópont csúcsa %1 rms kimenetnél a Vref körüli "
                                                         "tartományhoz; a bemenet: Vref a közös módusú tartományban."),
                       {volts(a.request.noise.fullScale)})
            + "\n";
    if (snrDb)
        text += translated(QT_TRANSLATE_NOOP("zentavo-calc",
                                             "Zaj: a jel-zaj viszony (teljes kivezérlés a sáv zajához, az alkatrész "
                                             "en és in zajával) legalább a kért %1."),
                           {figureText(FitCheck::Noise, *snrDb)})
                + "\n";
    else
        text += translated(QT_TRANSLATE_NOOP("zentavo-calc", "Zaj: nincs követelmény (--snr DB); a jel-zaj viszony "
                                                             "az alkatrész en és in zajával."))
                + "\n";
    if (std::ranges::any_of(fits, [](const PartFit &f) { return !f.defaulted.empty(); }))
        text += translated(QT_TRANSLATE_NOOP("zentavo-calc", "* a katalógus nem adja meg minden adatát: a csúcsokhoz, "
                                                             "a jelváltozáshoz és a zajhoz a hiányzók alapértéken."))
                + "\n";
    if (!a.request.supply)
        text += translated(QT_TRANSLATE_NOOP("zentavo-calc", "Táp nélkül (--supply) a kimenet, a bemenet és a táp "
                                                             "nincs vizsgálva."))
                + "\n";
    return text;
}

Json fitJson(std::span<const PartFit> fits)
{
    Json list = Json::array();
    for (const PartFit &fit : fits) {
        Json checks = Json::array();
        for (const FitVerdict &v : fit.checks) {
            const bool range = v.what == FitCheck::InputRange || v.what == FitCheck::Supply;
            checks.push_back(
                {{"what", std::string(fitCheckKey(v.what))},
                 {"ok", v.ok ? Json(*v.ok) : Json(nullptr)},
                 {"need", optionalJsonOf(v.need)},
                 {"have", range ? Json::array({optionalJsonOf(v.haveRange.low), optionalJsonOf(v.haveRange.high)})
                                : optionalJsonOf(v.have)}});
        }
        Json defaulted = Json::array();
        for (std::string_view key : fit.defaulted)
            defaulted.push_back(std::string(key));
        list.push_back({{"name", fit.name},
                        {"fits", fit.fits},
                        {"checks", std::move(checks)},
                        {"defaulted", std::move(defaulted)},
                        {"band_noise", fit.bandNoise},
                        {std::string(fitColumn(FitCheck::Noise).row.jsonKey), fit.snrDb}});
    }
    return list;
}

void closeReportJson(Json &json, const circuit::Analysis &a)
{
    addTimeJson(json, a);
    if (a.request.fit)
        json["fit"] = fitJson(a.fit);
    // The parts no shop sells come last, where a reader's eye ends.
    json["warnings"] = warningsJson(a.warnings);
    if (!allFinite(json))
        overflow();
}

}  // namespace zentavo::cli
