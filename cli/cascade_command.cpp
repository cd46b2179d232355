// The cascade command: the same engine and joint part choice the response
// window uses, read with the pages' number rules.
#include "cli/cascade_command.h"

#include "cli/noise_command.h"
#include "cli/opamp_options.h"
#include "cli/part_warnings.h"
#include "cli/quote.h"
#include "cli/report_format.h"
#include "cli/schematic_output.h"
#include "cli/supply_output.h"
#include "cli/time_format.h"
#include "cli/translated.h"
#include "translations/captions.h"

#include "calc/numtext.h"
#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/compensation.h"
#include "circuit/defaults.h"
#include "circuit/headroom.h"
#include "circuit/opamp_fit.h"
#include "circuit/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace zentavo::cli {
namespace {

using namespace zentavo::circuit;

constexpr std::size_t kFieldCount = 6;  // SHAPE N FL FH GAIN C

struct ShapeName {
    Family family;
    std::string_view key;
    const char *caption;  // in the user's language when written
};

constexpr std::array<ShapeName, 3> kShapes{{
    {Family::Butterworth, "butterworth", "Butterworth"},
    {Family::Bessel, "bessel", "Bessel"},
    {Family::Chebyshev, "chebyshev", QT_TRANSLATE_NOOP("zentavo-calc", "Csebisev")},
}};

const ShapeName &shapeOf(Family family)
{
    return *std::ranges::find(kShapes, family, &ShapeName::family);
}

bool sameLetters(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

// "butterworth", "bessel" or "chebyshev:R"; the order is N's to set.
Prototype readShape(std::string_view text)
{
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const auto shape = std::ranges::find_if(kShapes, [&](const ShapeName &s) { return sameLetters(name, s.key); });
    if (shape == kShapes.end())
        throw UsageProblem{"unknown shape " + quoted(text) + " (butterworth, bessel or chebyshev:R)"};
    if (shape->family != Family::Chebyshev) {
        if (colon != std::string_view::npos)
            throw UsageProblem{"only chebyshev takes a ripple, not " + quoted(text)};
        return {shape->family};
    }
    if (colon == std::string_view::npos)
        throw UsageProblem{"chebyshev needs its ripple in dB, as in chebyshev:0.5"};
    const std::string_view rippleText = text.substr(colon + 1);
    const NumberRead ripple = readNumber(rippleText);
    if (ripple.errorPos != 0 || !(ripple.value >= kMinRippleDb && ripple.value <= kMaxRippleDb))
        throw UsageProblem{"the ripple " + quoted(rippleText) + " is not a number of dB from 0.01 to 3"};
    return {Family::Chebyshev, kMinOrder, ripple.value};
}

int readOrder(std::string_view text)
{
    int order = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, order);
    if (error != std::errc{} || stop != end || order < kMinOrder || order > kMaxOrder)
        throw UsageProblem{"N " + quoted(text) + " is not a number of stages from 1 to 5"};
    return order;
}

void requireEdge(std::string_view name, std::string_view text, double value)
{
    if (value < 0)
        throw NoFilter{std::string(name) + " " + quoted(text) + " is negative, and a band needs positive edges"};
}

// Everything the command reports, in SI units.
struct CascadeResult {
    CascadeDesign design;
    Series series;
    Tolerance tolerance;
    OpAmp opamp;
    CascadeFigures target{};  // the band asked for; rippleDb unused
    CascadeChoice choice{};
    CascadeFigures ideal{}, realised{}, withOpAmp{};
    std::optional<CascadeFigures> idealWithOpAmp{};  // only when compensated: the target again
    CascadeDeviations spread{};
    std::optional<double> gbwNeeded{};
    std::vector<std::optional<double>> stageGbwNeeded{};
    // Signal order as indices into the design's stages (ascending f0), and
    // what that order gives: each stage output's peak and the noise.
    std::vector<std::size_t> order{};
    std::vector<Section> signalParts{};
    std::vector<StageHeadroom> headroom{};
    NoiseInputs noiseInputs{};
    NoiseFigures noise{};
    // With --supply: what it leaves the op-amp, and each node's room.
    std::optional<Supply> supply{};
    SupplyLimits limits{};
    std::vector<std::optional<double>> swingHeadroom{};
};

enum class StageOrdering { Ascending, Best };

StageOrdering readOrdering(const Arguments &args)
{
    const std::optional<std::string_view> &text = args[Option::Order];
    if (!text || sameLetters(*text, "ascending"))
        return StageOrdering::Ascending;
    if (sameLetters(*text, "best"))
        return StageOrdering::Best;
    throw UsageProblem{"unknown order " + quoted(*text) + " (ascending or best)"};
}

// The stages reordered for headroom, and the nodes and noise of the order.
void analyseOrder(CascadeResult &result, std::span<const Section> parts, StageOrdering ordering)
{
    if (ordering == StageOrdering::Best)
        result.order = bestOrder(parts, result.opamp, result.noiseInputs).order;
    else {
        result.order.resize(parts.size());
        std::iota(result.order.begin(), result.order.end(), std::size_t{0});
    }
    result.signalParts.clear();
    for (std::size_t i : result.order)
        result.signalParts.push_back(parts[i]);
    result.headroom = stageHeadroom(result.signalParts, result.opamp, result.noiseInputs.fullScale);
    result.noise = noiseFigures(result.signalParts, result.opamp, result.noiseInputs);
    if (result.supply) {
        result.limits = supplyLimits(result.opamp, *result.supply);
        result.swingHeadroom = swingHeadroomDb(result.headroom, result.limits);
    }
}

// Edges over the designed bandwidth, as the joint choice scores them: on a
// narrow band a small share of FL is a large share of B.
CascadeFigures errorPercent(const CascadeFigures &realised, const CascadeFigures &target)
{
    const auto ratio = [](double value, double wanted) { return 100 * (value / wanted - 1); };
    return {100 * (realised.fl - target.fl) / target.b,
            100 * (realised.fh - target.fh) / target.b,
            ratio(realised.fm, target.fm),
            ratio(realised.b, target.b),
            ratio(realised.g, target.g),
            0,
            0,
            0};
}

// A cascade's figures are all positive but its ripple, which may be zero.
void requireFigures(const CascadeFigures &f)
{
    for (double value : {f.fl, f.fh, f.fm, f.b, f.g})
        representable(value);
    if (!std::isfinite(f.rippleDb))
        overflow();
}

void requireParts(const Section &p)
{
    for (double value : {p["R1"], p["R2"], p["R3"], p["C1"]})
        representable(value);
}

CascadeDesign designOf(const Prototype &prototype, double low, double high, double gain, double c)
{
    // The band's geometric middle and C in farad are the design's first steps.
    representable(low * high);
    const CascadeDesign design = designCascade({prototype, low, high, gain, representable(faradFromNanofarad(c))});
    if (design.error == DesignError::GainTooHigh)
        throw NoFilter{"stage " + std::to_string(design.failingStage + 1) + " would need a peak gain of 2*Q*Q or more; "
                       + (design.maxGain > 0 ? "|GAIN| must stay below " + numberText(design.maxGain)
                                             : "this band is too wide for any gain")};
    if (!design.exists())
        throw NoFilter{"no band-pass of this shape has these edges, gain and C"};
    for (const Stage &s : design.stages)
        for (double value : {s.f0, s.q, s.gain})
            representable(value);
    for (const Section &p : design.parts)
        requireParts(p);
    return design;
}

CascadeDesign compensated(const CascadeDesign &design, const OpAmp &opamp)
{
    const CascadeCompensation compensation = compensateCascade(design, opamp);
    if (!compensation.exists())
        throw NoFilter{"no parts of stage " + std::to_string(compensation.failingStage + 1)
                       + " reach its target with this op-amp; "
                       + (compensation.gbwNeeded
                              ? "a GBW of " + siText(*compensation.gbwNeeded, "Hz") + " would be enough for every stage"
                              : std::string("no GBW is enough with this open-loop gain"))};
    for (const Section &p : compensation.design.parts)
        requireParts(p);
    return compensation.design;
}

CascadeResult analyse(const CascadeDesign &design, Series series, const Tolerance &tolerance,
                      const DesignOptions &options, StageOrdering ordering)
{
    const CascadeRequest &request = design.request;
    const Prototype &prototype = request.prototype;
    const double fm = std::sqrt(request.fl * request.fh);
    const OpAmp &opamp = options.chosen.opamp;
    CascadeResult result{design, series, tolerance, opamp};
    result.noiseInputs.fullScale = options.fullScale;
    result.supply = options.supply;
    result.target = {request.fl, request.fh, fm, request.fh - request.fl, std::abs(request.gain), 0, 0, 0};
    requireFigures(result.target);

    result.ideal = realisedCascade(design.parts, prototype);
    requireFigures(result.ideal);
    std::optional<CascadeChoice> choice = chooseCascadeParts(series, design);
    if (!choice)
        throw NoFilter{"no standard parts of " + std::string(seriesName(series)) + " fit this design"};
    result.choice = std::move(*choice);
    const std::vector<Section> parts = result.choice.parts();
    for (const Section &p : parts)
        requireParts(p);
    result.realised = result.choice.realised;
    requireFigures(result.realised);

    result.spread = *cascadeSpread(parts, prototype, tolerance);
    result.withOpAmp = realisedCascade(parts, opamp, prototype);
    requireFigures(result.withOpAmp);
    if (design.opamp) {
        result.idealWithOpAmp = realisedCascade(design.parts, opamp, prototype);
        requireFigures(*result.idealWithOpAmp);
    }
    result.gbwNeeded = cascadeGbwNeeded(parts, opamp.a0, prototype);
    for (const Section &p : parts)
        result.stageGbwNeeded.push_back(circuit::gbwNeeded(p, opamp.a0));
    for (const std::optional<double> &gbw : result.stageGbwNeeded)
        if (gbw)
            representable(*gbw);
    if (result.gbwNeeded)
        representable(*result.gbwNeeded);
    analyseOrder(result, parts, ordering);
    return result;
}

// What the chosen parts are measured by: with the op-amp when they were
// designed for it, else with an ideal one.
const CascadeFigures &builtFigures(const CascadeResult &r)
{
    return r.design.opamp ? r.withOpAmp : r.realised;
}

// ---- JSON ---------------------------------------------------------------------

Json bandJson(const CascadeFigures &f)
{
    return {{"fl", f.fl}, {"fh", f.fh}, {"fm", f.fm}, {"b", f.b}, {"g", f.g}};
}

Json wholeJson(const CascadeFigures &f)
{
    Json json = bandJson(f);
    json["ripple_db"] = f.rippleDb;
    json["fl_3db"] = f.fl3db;
    json["fh_3db"] = f.fh3db;
    return json;
}

Json nodePeakJson(const CascadeResult &r, std::size_t position)
{
    const NodePeak &peak = r.headroom[position].peak;
    Json json{{"gain", peak.gain}, {"f", peak.frequency}, {"headroom_db", peak.headroomDb}};
    if (r.supply) {
        json["peak_voltage"] = r.headroom[position].peakVoltage;
        json["swing_headroom_db"] = optionalJson(r.swingHeadroom[position]);
    }
    return json;
}

// The stage at `position` in signal order.
Json stageJson(const CascadeResult &r, std::size_t position)
{
    const std::size_t i = r.order[position];
    const Stage &s = r.design.stages[i];
    const StandardChoice &choice = r.choice.stages[i];
    const Section &ideal = choice.ideal, &chosen = choice.chosen;
    const Figures &realised = choice.realised, &error = choice.errorPercent;
    return {{"f0", s.f0},
            {"q", s.q},
            {"g", s.gain},
            {"ideal", {{"r1", ideal["R1"]}, {"r2", ideal["R2"]}, {"r3", ideal["R3"]}}},
            {"parts", {{"r1", chosen["R1"]}, {"r2", chosen["R2"]}, {"r3", chosen["R3"]}, {"c", chosen["C1"]}}},
            {"realised", {{"f0", realised.f0}, {"q", realised.q}, {"g", realised.g}}},
            {"error_percent", {{"f0", error.f0}, {"q", error.q}, {"g", error.g}}},
            {"gbw_needed", optionalJson(r.stageGbwNeeded[i])},
            {"node_peak", nodePeakJson(r, position)},
            {"slew_needed", r.headroom[position].slewNeeded}};
}

Json cascadeJson(const CascadeResult &r, const ChosenOpAmp &chosen)
{
    const Prototype &prototype = r.design.request.prototype;
    const bool chebyshev = prototype.family == Family::Chebyshev;
    Json json;
    json["shape"] = std::string(shapeOf(prototype.family).key);
    json["ripple_db"] = chebyshev ? Json(prototype.rippleDb) : Json(nullptr);
    json["stages"] = r.design.stages.size();
    if (r.design.opamp)
        json["compensated"] = true;
    json["order"] = Json::array();
    for (std::size_t i : r.order)
        json["order"].push_back(i + 1);
    json["target"] = bandJson(r.target);
    json["stage"] = Json::array();
    for (std::size_t i = 0; i < r.design.stages.size(); ++i)
        json["stage"].push_back(stageJson(r, i));
    json["ideal"] = wholeJson(r.ideal);
    json["realised"] = wholeJson(r.realised);
    json["error_percent"] = bandJson(errorPercent(builtFigures(r), r.target));
    json["tolerance_percent"] = {{"r", r.tolerance.resistorPercent}, {"c", r.tolerance.capacitorPercent}};
    const auto range = [](const Range &d) { return Json::array({d.low, d.high}); };
    json["spread_percent"] = {{"fl", range(r.spread.fl)}, {"fh", range(r.spread.fh)}, {"g", range(r.spread.g)}};
    Json opamp = opAmpNameJson(chosen);
    opamp["gbw"] = r.opamp.gbw;
    opamp["a0"] = r.opamp.a0;
    opamp.update(wholeJson(r.withOpAmp));
    opamp["gbw_needed"] = optionalJson(r.gbwNeeded);
    if (r.idealWithOpAmp)
        opamp["ideal"] = wholeJson(*r.idealWithOpAmp);
    json["opamp"] = std::move(opamp);
    json["noise"] = noiseJson(r.noise, r.noiseInputs, r.opamp);
    if (r.supply) {
        json["supply"] = supplyJson(*r.supply, r.limits);
        json["supply"]["full_scale"] = r.noiseInputs.fullScale;
    }
    return json;
}

// ---- text ---------------------------------------------------------------------

// The whole's figures under one qualifier (marked source texts): " (cél)", "", " a műveleti erősítővel".
void addWhole(Lines &lines, const char *qualifier, const CascadeFigures &f,
              const CascadeFigures *errorPercent = nullptr, bool withRipple = true)
{
    const auto withError = [&](const std::string &text, double error) {
        return errorPercent ? text + " (" + signedFixed(error) + " %)" : text;
    };
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Alsó határ"),
              withError(siText(f.fl, "Hz"), errorPercent ? errorPercent->fl : 0), qualifier);
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Felső határ"),
              withError(siText(f.fh, "Hz"), errorPercent ? errorPercent->fh : 0), qualifier);
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Középfrekvencia"),
              withError(siText(f.fm, "Hz"), errorPercent ? errorPercent->fm : 0), qualifier);
    lines.addFigure(translations::kBandwidthCaption, withError(siText(f.b, "Hz"), errorPercent ? errorPercent->b : 0),
                    qualifier);
    lines.addFigure(translations::kGainCaption, withError(numberText(f.g), errorPercent ? errorPercent->g : 0),
                    qualifier);
    if (withRipple)
        lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Hullámosság"), fixed(f.rippleDb) + " dB", qualifier);
}

std::string stageText(const CascadeResult &r, std::size_t position)
{
    const std::size_t i = r.order[position];
    const StandardChoice &choice = r.choice.stages[i];
    Lines lines("  ");
    lines.addFigure(translations::kFrequencyCaption, siText(choice.target.f0, "Hz"),
                    QT_TRANSLATE_NOOP("zentavo-calc", " (cél)"));
    lines.addFigure(translations::kQualityCaption, numberText(choice.target.q),
                    QT_TRANSLATE_NOOP("zentavo-calc", " (cél)"));
    lines.addFigure(translations::kGainCaption, numberText(choice.target.g),
                    QT_TRANSLATE_NOOP("zentavo-calc", " (cél)"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ideális R1"), siText(choice.ideal["R1"], "ohm"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ideális R2"), siText(choice.ideal["R2"], "ohm"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ideális R3"), siText(choice.ideal["R3"], "ohm"));
    lines.add("R1", siText(choice.chosen["R1"], "ohm"));
    lines.add("R2", siText(choice.chosen["R2"], "ohm"));
    lines.add("R3", siText(choice.chosen["R3"], "ohm"));
    lines.add("C", siText(choice.chosen["C1"], "F"));
    const auto withError = [](const std::string &text, double error) {
        return text + " (" + signedFixed(error) + " %)";
    };
    lines.addFigure(translations::kFrequencyCaption,
                    withError(siText(choice.realised.f0, "Hz"), choice.errorPercent.f0));
    lines.addFigure(translations::kQualityCaption, withError(numberText(choice.realised.q), choice.errorPercent.q));
    lines.addFigure(translations::kGainCaption, withError(numberText(choice.realised.g), choice.errorPercent.g));
    if (const std::optional<double> &gbw = r.stageGbwNeeded[i])
        lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Szükséges GBW"), siText(*gbw, "Hz"));
    else
        lines.addSentence(kNoOpAmpFastEnough);
    const StageHeadroom &node = r.headroom[position];
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Csúcserősítés a kimenetén"),
              numberText(node.peak.gain) + " (" + siText(node.peak.frequency, "Hz") + ")");
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Tartalék a kimenet csúcsáig"),
              signedFixed(node.peak.headroomDb) + " dB");
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Szükséges jelváltozási sebesség"), siText(node.slewNeeded, "V/s"));
    if (r.supply) {
        lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Csúcsfeszültség a kimenetén"), siText(node.peakVoltage, "V"));
        lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Tartalék a kivezérlésig"),
                  swingHeadroomText(r.swingHeadroom[position]));
    }
    return translated(QT_TRANSLATE_NOOP("zentavo-calc", "%1. fokozat"), {std::to_string(position + 1)}) + "\n"
           + lines.text() + warningsText(partWarnings(choice.chosen, static_cast<int>(position) + 1), "  ");
}

std::string signText(const CascadeDesign &design)
{
    const std::size_t n = design.stages.size();
    const std::string sign = design.sign < 0 ? "-1" : "+1";
    if (n == 1)
        return sign + translated(QT_TRANSLATE_NOOP("zentavo-calc", " (a fokozat invertál)"));
    return sign
           + translated(QT_TRANSLATE_NOOP("zentavo-calc", " ((-1)^%1: mind a %1 fokozat invertál)"),
                        {std::to_string(n)});
}

std::string cascadeText(const CascadeResult &r, const ChosenOpAmp &chosen)
{
    const Prototype &prototype = r.design.request.prototype;
    const std::size_t n = r.design.stages.size();
    Lines head;
    std::string shape = translated(shapeOf(prototype.family).caption);
    if (prototype.family == Family::Chebyshev)
        shape += translated(QT_TRANSLATE_NOOP("zentavo-calc", ", %1 dB hullámosság"), {numberText(prototype.rippleDb)});
    head.add(QT_TRANSLATE_NOOP("zentavo-calc", "Jelleg"), shape);
    head.add(QT_TRANSLATE_NOOP("zentavo-calc", "Fokozatok"),
             translated(QT_TRANSLATE_NOOP("zentavo-calc", "%1 (%2. rendű sáváteresztő)"),
                        {std::to_string(n), std::to_string(2 * n)}));
    head.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ellenállássor"), std::string(seriesName(r.series)));
    std::string text = head.text();
    for (std::size_t i = 0; i < n; ++i)
        text += stageText(r, i);

    Lines whole("  ");
    addWhole(whole, QT_TRANSLATE_NOOP("zentavo-calc", " (cél)"), r.target, nullptr, false);
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Előjel"), signText(r.design));
    addWhole(whole, QT_TRANSLATE_NOOP("zentavo-calc", " (ideális)"), r.ideal);
    const CascadeFigures error = errorPercent(builtFigures(r), r.target);
    const bool compensated = r.design.opamp.has_value();
    addWhole(whole, "", r.realised, compensated ? nullptr : &error);
    whole.addSentence(QT_TRANSLATE_NOOP("zentavo-calc", "FL és FH eltérése a tervezett sávszélesség százalékában."));
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ellenállások tűrése"), fixed(r.tolerance.resistorPercent) + " %");
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Kondenzátorok tűrése"), fixed(r.tolerance.capacitorPercent) + " %");
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Alsó határ"), percentRange(r.spread.fl),
              QT_TRANSLATE_NOOP("zentavo-calc", " szórása (99 %)"));
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Felső határ"), percentRange(r.spread.fh),
              QT_TRANSLATE_NOOP("zentavo-calc", " szórása (99 %)"));
    whole.addFigure(translations::kGainCaption, percentRange(r.spread.g),
                    QT_TRANSLATE_NOOP("zentavo-calc", " szórása (99 %)"));
    whole.addLines(opAmpNameText(chosen));
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő GBW"), siText(r.opamp.gbw, "Hz"));
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő nyílthurkú erősítése"), numberText(r.opamp.a0));
    addWhole(whole, QT_TRANSLATE_NOOP("zentavo-calc", " a műveleti erősítővel"), r.withOpAmp,
             compensated ? &error : nullptr);
    if (r.idealWithOpAmp)
        whole.addSentence(QT_TRANSLATE_NOOP("zentavo-calc", "Az ideális alkatrészek a műveleti erősítőhöz tervezve."));
    if (r.gbwNeeded)
        whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Szükséges GBW"), siText(*r.gbwNeeded, "Hz"));
    else
        whole.addSentence(kNoOpAmpFastEnough);
    std::string ranks;
    for (std::size_t i : r.order)
        ranks += (ranks.empty() ? "" : ", ") + std::to_string(i + 1);
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Sorrend (helyük f0 szerint)"), ranks);
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Zaj a sávban"), siText(r.noise.band.rms, "V") + " rms");
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Jel-zaj viszony"), fixed(r.noise.snrDb) + " dB");
    if (r.supply) {
        whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Teljes kivezérlés"),
                  siText(r.noiseInputs.fullScale, "V") + " rms");
        whole.addLines(supplyText(*r.supply, r.limits));
    }
    return text + translated(QT_TRANSLATE_NOOP("zentavo-calc", "Az egész")) + "\n" + whole.text();
}

}  // namespace

std::string runCascade(const Arguments &args)
{
    if (args.fields.size() != kFieldCount)
        throw UsageProblem{"cascade takes " + std::to_string(kFieldCount) + " field texts, got "
                           + std::to_string(args.fields.size())};
    Prototype prototype = readShape(args.fields[0]);
    prototype.order = readOrder(args.fields[1]);
    Series series = kDefaultSeries;
    if (const std::optional<std::string_view> &name = args[Option::Series]) {
        const std::optional<Series> named = seriesFromName(*name);
        if (!named)
            throw UsageProblem{"unknown series " + quoted(*name) + " (E6, E12, E24, E48, E96 or E192)"};
        series = *named;
    }
    const Tolerance tolerance = readTolerance(args, defaultResistorTolerancePercent(series));
    const DesignOptions options = readDesignOptions(args);
    const OpAmp &opamp = options.chosen.opamp;
    const StageOrdering ordering = readOrdering(args);

    // In the Components page's order, with its reasons; swapped edges are the
    // same band, as on the page.
    const std::string_view flText = args.fields[2], fhText = args.fields[3];
    const double fl = readField("FL", flText), fh = readField("FH", fhText);
    if (fl == fh)
        throw NoFilter{"the band edges FL and FH are equal"};
    const double gain = readField("GAIN", args.fields[4]);
    const double c = readPart("C", args.fields[5]);
    requireEdge("FL", flText, fl);
    requireEdge("FH", fhText, fh);

    CascadeDesign design = designOf(prototype, std::min(fl, fh), std::max(fl, fh), gain, c);
    if (args[Option::Compensate])
        design = compensated(design, opamp);
    const CascadeResult result = analyse(design, series, tolerance, options, ordering);
    const CascadeTime time = cascadeTime(result.signalParts, prototype);
    Json json = cascadeJson(result, options.chosen);
    addTimeJson(json, time);
    std::string fitLines;
    if (options.fit) {
        const std::vector<Section> &parts = result.signalParts;
        const FitRequirements requirements{parts, [&](double a0) { return cascadeGbwNeeded(parts, a0, prototype); },
                                           result.noiseInputs, options.supply, options.snrDb};
        const std::vector<PartFit> fits = fitParts(fullCatalogue(), requirements);
        json["fit"] = fitJson(fits);
        fitLines = fitText(fits, requirements);
    }
    // The parts no shop sells come last, where a reader's eye ends.
    json["warnings"] = warningsJson(partWarnings(result.signalParts));
    if (!allFinite(json))
        overflow();
    writeSchematicOption(args, result.signalParts);
    return args[Option::Json] ? json.dump(2) + "\n" : cascadeText(result, options.chosen) + timeText(time) + fitLines;
}

}  // namespace zentavo::cli
