// Reading the op-amp and supply options, and the lines that name the part.
#include "cli/opamp_options.h"

#include "cli/opamps_command.h"
#include "cli/quote.h"
#include "cli/translated.h"

#include "circuit/defaults.h"
#include "circuit/response.h"
#include "circuit/units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zentavo::cli {
namespace {

using namespace zentavo::circuit;

// How each option replaces one figure of the chosen part.
struct FigureOption {
    Option option;
    std::string_view key;
    double OpAmp::*figure;
    int exponent;  // the option's unit is 10^exponent of the SI unit
    bool zeroAllowed;
};

constexpr std::array<FigureOption, 2> kSpeedOptions{{
    {Option::Gbw, "gbw", &OpAmp::gbw, 0, false},
    {Option::OpenLoopGain, "a0", &OpAmp::a0, 0, false},
}};
constexpr std::array<FigureOption, 2> kNoiseOptions{{
    {Option::VoltageNoise, "en", &OpAmp::en, -9, true},
    {Option::CurrentNoise, "in", &OpAmp::in, -12, true},
}};

// The option's number in SI units, read as the catalogue reads its cells:
// 18 nV is the double nearest 18e-9, what --opamp takes from a row of 18.
double siFigure(const Arguments &args, const FigureOption &f)
{
    const double value = optionNumber(args, f.option, 0, f.zeroAllowed);
    if (f.exponent == 0 || value == 0)
        return value;
    std::string_view text = *args[f.option];
    if (text.starts_with('+'))
        text.remove_prefix(1);
    return inSiUnits(text, f.exponent).value_or(value * std::pow(10.0, f.exponent));
}

// The typed figures, all read before any is used.
std::array<std::optional<double>, 2> typedFigures(const Arguments &args, std::span<const FigureOption, 2> options)
{
    std::array<std::optional<double>, 2> typed;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (args[options[i].option])
            typed[i] = siFigure(args, options[i]);
    return typed;
}

void applyFigures(ChosenOpAmp &chosen, std::span<const FigureOption, 2> options,
                  const std::array<std::optional<double>, 2> &typed)
{
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (!typed[i])
            continue;
        chosen.opamp.*options[i].figure = *typed[i];
        std::erase(chosen.defaulted, options[i].key);
    }
}

std::string namesText(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

ChosenOpAmp namedOpAmp(std::string_view name)
{
    const std::vector<ListedOpAmp> parts = fullCatalogue();
    if (const ListedOpAmp *found = findOpAmp(parts, name)) {
        CatalogueModel model = opAmpOf(found->part);
        return {model.opamp, found->part.name, std::move(model.defaulted)};
    }
    const std::vector<std::string> close = closeNames(parts, name);
    throw UsageProblem{"unknown op-amp " + quoted(name)
                       + (close.empty() ? std::string() : " (close: " + namesText(close) + ")")
                       + "; 'zentavo-calc opamps' lists them"};
}

double supplyVolts(std::string_view text, std::string_view whole)
{
    const std::optional<double> volts = plainNumber(text);
    if (!volts || !std::isfinite(*volts) || !(*volts > 0))
        throw UsageProblem{"--supply " + quoted(whole) + " is not a supply (±15, +-15 or 5)"};
    return *volts;
}

}  // namespace

std::vector<ListedOpAmp> fullCatalogue()
{
    return mergeCatalogues(builtInCatalogue(), readUserCatalogue(userCataloguePath()));
}

bool opAmpChosen(const Arguments &args)
{
    return args[Option::OpAmpName] || args[Option::Gbw] || args[Option::OpenLoopGain];
}

OpAmp readOpAmp(const Arguments &args)
{
    return readChosenOpAmp(args).opamp;
}

ChosenOpAmp readChosenOpAmp(const Arguments &args)
{
    // The typed figures are read before the catalogue, so that a bad number
    // is reported as such whatever the name.
    const auto typed = typedFigures(args, kSpeedOptions);
    ChosenOpAmp chosen = args[Option::OpAmpName] ? namedOpAmp(*args[Option::OpAmpName]) : ChosenOpAmp{};
    applyFigures(chosen, kSpeedOptions, typed);
    return chosen;
}

void readNoiseFigures(const Arguments &args, ChosenOpAmp &chosen)
{
    applyFigures(chosen, kNoiseOptions, typedFigures(args, kNoiseOptions));
}

std::optional<Supply> readSupply(const Arguments &args)
{
    const std::optional<std::string_view> &text = args[Option::Supply];
    if (!text) {
        if (args[Option::Vref])
            throw UsageProblem{"--vref needs --supply"};
        return std::nullopt;
    }
    for (const std::string_view dual : {"±", "+-"})
        if (text->starts_with(dual)) {
            if (args[Option::Vref])
                throw UsageProblem{"--vref belongs to a single supply: a dual one's reference is its ground"};
            return dualSupply(supplyVolts(text->substr(dual.size()), *text));
        }
    const double volts = supplyVolts(*text, *text);
    const std::optional<double> vref = args[Option::Vref] ? plainNumber(*args[Option::Vref]) : std::nullopt;
    if (args[Option::Vref] && !(vref && *vref > 0 && *vref < volts))
        throw UsageProblem{"--vref " + quoted(*args[Option::Vref]) + " does not lie between 0 and "
                           + shortestDecimal(volts) + " V"};
    return singleSupply(volts, vref);
}

double readFullScale(const Arguments &args)
{
    return optionNumber(args, Option::FullScale, kDefaultFullScale);
}

std::string opAmpNameText(const ChosenOpAmp &chosen)
{
    if (chosen.name.empty())
        return {};
    Lines lines;
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő"), chosen.name);
    std::string text = lines.text();
    if (!chosen.defaulted.empty()) {
        std::string keys;
        for (std::string_view key : chosen.defaulted)
            keys += (keys.empty() ? "" : ", ") + std::string(key);
        text +=
            translated(QT_TRANSLATE_NOOP("zentavo-calc", "A katalógus nem adja meg, alapértéken: %1"), {keys}) + "\n";
    }
    return text;
}

Json opAmpNameJson(const ChosenOpAmp &chosen)
{
    Json json = Json::object();
    if (chosen.name.empty())
        return json;
    json["name"] = chosen.name;
    Json defaulted = Json::array();
    for (std::string_view key : chosen.defaulted)
        defaulted.push_back(std::string(key));
    json["defaulted"] = std::move(defaulted);
    return json;
}

DesignOptions readDesignOptions(const Arguments &args)
{
    DesignOptions options{readChosenOpAmp(args), readSupply(args), readFullScale(args), args[Option::Fit].has_value(),
                          std::nullopt};
    if (args[Option::Snr] && !options.fit)
        throw UsageProblem{"--snr belongs to --fit"};
    options.snrDb = optionalNumber(args, Option::Snr);
    return options;
}

void applyDesignOptions(AnalysisRequest &request, const DesignOptions &options)
{
    request.opamp = options.chosen.opamp;
    request.noise.fullScale = options.fullScale;
    request.supply = options.supply;
    if (options.fit)
        request.fit = FitRequest{fullCatalogue(), options.snrDb};
}

}  // namespace zentavo::cli
