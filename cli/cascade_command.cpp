// The cascade command: the same engine and joint part choice the response
// window uses, read with the pages' number rules.
#include "cli/cascade_command.h"

#include "cli/noise_command.h"
#include "cli/opamp_options.h"
#include "cli/part_warnings.h"
#include "cli/quote.h"
#include "cli/report_format.h"
#include "cli/schematic_output.h"
#include "cli/section_words.h"
#include "cli/supply_output.h"
#include "cli/time_format.h"
#include "cli/translated.h"

#include "calc/numtext.h"
#include "circuit/analysis.h"
#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/compensation.h"
#include "circuit/defaults.h"
#include "circuit/headroom.h"
#include "circuit/section_kind.h"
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

StageOrdering readOrdering(const Arguments &args)
{
    const std::optional<std::string_view> &text = args[Option::Order];
    if (!text || sameLetters(*text, "ascending"))
        return StageOrdering::Ascending;
    if (sameLetters(*text, "best"))
        return StageOrdering::Headroom;
    throw UsageProblem{"unknown order " + quoted(*text) + " (ascending or best)"};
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
    for (std::size_t i = 0; i < p.size(); ++i)
        representable(p.values[i]);
}

// What --topology may name: auto chooses by the band and what each refuses.
enum class TopologyChoice { Auto, Staggered, HighPassLowPass };

struct TopologyName {
    TopologyChoice choice;
    std::string_view key;
};

constexpr std::array<TopologyName, 3> kTopologies{{
    {TopologyChoice::Auto, "auto"},
    {TopologyChoice::Staggered, "staggered"},
    {TopologyChoice::HighPassLowPass, "hp-lp"},
}};

TopologyChoice readTopology(const Arguments &args)
{
    const std::optional<std::string_view> &text = args[Option::Topology];
    if (!text)
        return TopologyChoice::Auto;
    const auto named =
        std::ranges::find_if(kTopologies, [&](const TopologyName &t) { return sameLetters(*text, t.key); });
    if (named == kTopologies.end())
        throw UsageProblem{"unknown topology " + quoted(*text) + " (auto, staggered or hp-lp)"};
    return named->choice;
}

// The hp-lp's low-pass capacitors come from a series no finer than E24:
// finer ones are rarely stocked in capacitors.
Series readCapacitorSeries(const Arguments &args)
{
    const std::optional<std::string_view> &text = args[Option::CapacitorSeries];
    if (!text)
        return Series::E6;
    const std::optional<Series> named = seriesFromName(*text);
    if (!named || !(*named == Series::E6 || *named == Series::E12 || *named == Series::E24))
        throw UsageProblem{"unknown capacitor series " + quoted(*text) + " (E6, E12 or E24)"};
    return *named;
}

std::string shapeKey(const Prototype &prototype)
{
    const std::string key(shapeOf(prototype.family).key);
    return prototype.family == Family::Chebyshev ? key + ":" + numberText(prototype.rippleDb) : key;
}

constexpr std::string_view kHpLpPointer = "a wide band can be built as a high-pass and a low-pass: --topology hp-lp";
constexpr std::string_view kStaggeredPointer = "a narrow band is built from band-pass stages: --topology staggered";

std::string staggeredRefusal(const CascadeDesign &design)
{
    if (design.error == DesignError::GainTooHigh)
        return "stage " + std::to_string(design.failingStage + 1) + " would need a peak gain of 2*Q*Q or more; "
               + (design.maxGain > 0 ? "|GAIN| must stay below " + numberText(design.maxGain)
                                     : "this band is too wide for any gain");
    return "no band-pass of this shape has these edges, gain and C";
}

std::string hpLpRefusal(const CascadeDesign &design)
{
    const CascadeRequest &r = design.request;
    if (design.error == DesignError::BandTooNarrow)
        return "FH/FL is " + numberText(r.fh / r.fl) + ", and a high-pass and a low-pass of " + shapeKey(r.prototype)
               + " order " + std::to_string(2 * r.prototype.order) + " need at least " + numberText(design.minRatio);
    return "no high-pass and low-pass of this shape has these edges, gain and C";
}

// A form asked for by name: its design, or its refusal, and a pointer to the
// other form where that one overcomes the refusal.
CascadeDesign namedForm(const CascadeDesign &design, std::string (*refusal)(const CascadeDesign &),
                        DesignError otherFormOvercomes, std::string_view pointer)
{
    if (!design.exists())
        throw NoFilter{refusal(design) + (design.error == otherFormOvercomes ? "; " + std::string(pointer) : "")};
    return design;
}

// auto: designEitherForm's choice, as the window makes it.
CascadeDesign chooseDesign(TopologyChoice choice, CascadeRequest request)
{
    const auto designed = [&](Topology topology) {
        request.topology = topology;
        return designCascade(request);
    };
    if (choice == TopologyChoice::Staggered)
        return namedForm(designed(Topology::Staggered), staggeredRefusal, DesignError::GainTooHigh, kHpLpPointer);
    if (choice == TopologyChoice::HighPassLowPass)
        return namedForm(designed(Topology::HighPassLowPass), hpLpRefusal, DesignError::BandTooNarrow,
                         kStaggeredPointer);
    // The window's rule; when it refuses, both forms' reasons where both were tried.
    const CascadeDesign chosen = designEitherForm(request);
    if (chosen.exists())
        return chosen;
    const bool wide = request.fh > 2 * request.fl;
    const DesignError overcome = wide ? DesignError::BandTooNarrow : DesignError::GainTooHigh;
    const CascadeDesign first = designed(wide ? Topology::HighPassLowPass : Topology::Staggered);
    // Inputs out of range read the same for either form.
    if (first.error != overcome)
        throw NoFilter{wide && first.error != DesignError::InvalidInput ? hpLpRefusal(first) : staggeredRefusal(first)};
    const CascadeDesign second = designed(wide ? Topology::Staggered : Topology::HighPassLowPass);
    const CascadeDesign &hpLp = wide ? first : second, &staggered = wide ? second : first;
    throw NoFilter{staggeredRefusal(staggered) + "; as a high-pass and a low-pass, " + hpLpRefusal(hpLp)};
}

CascadeDesign designOf(const CascadeRequest &request, TopologyChoice choice)
{
    // The band's geometric middle and C in farad are the design's first steps.
    representable(request.fl * request.fh);
    const CascadeDesign design = chooseDesign(choice, request);
    for (const Stage &s : design.stages)
        for (double value : {s.f0, s.q, s.gain})
            representable(value);
    for (const Section &p : design.parts)
        requireParts(p);
    return design;
}

std::string noCompensation(const AnalysisProblem &problem)
{
    return "no parts of stage " + std::to_string(problem.stage + 1) + " reach its target with this op-amp; "
           + (problem.gbwNeeded ? "a GBW of " + siText(*problem.gbwNeeded, "Hz") + " would be enough for every stage"
                                : std::string("no GBW is enough with this open-loop gain"));
}

Analysis analyse(const CascadeDesign &design, const AnalysisRequest &request)
{
    requireFigures(targetBand(design.request));
    AnalysisOutcome outcome = analyseDesign({design, std::nullopt}, request);
    if (outcome.problem.kind == AnalysisProblem::Kind::NoCompensation)
        throw NoFilter{noCompensation(outcome.problem)};
    if (!outcome.analysis)
        throw NoFilter{"no standard parts of " + std::string(seriesName(request.series)) + " fit this design"};
    const Analysis &a = *outcome.analysis;
    if (a.compensated())
        for (const Section &p : a.built->parts)
            requireParts(p);
    requireFigures(a.ideal);
    for (const StageResult &s : a.stages)
        requireParts(s.parts);
    requireFigures(a.realised);
    requireFigures(a.withOpAmp);
    if (a.idealWithOpAmp)
        requireFigures(*a.idealWithOpAmp);
    for (const StageResult &s : a.stages)
        if (s.gbwNeeded)
            representable(*s.gbwNeeded);
    if (a.gbwNeeded)
        representable(*a.gbwNeeded);
    return std::move(*outcome.analysis);
}

// ---- JSON ---------------------------------------------------------------------

Json bandJson(const CascadeFigures &f)
{
    Json json;
    for (const FigureOf<CascadeFigures> &figure : kBandFigures)
        json[std::string(figure.row.jsonKey)] = figure.value(f);
    return json;
}

Json wholeJson(const CascadeFigures &f)
{
    Json json = bandJson(f);
    json[std::string(kRippleFigure.row.jsonKey)] = kRippleFigure.value(f);
    json["fl_3db"] = f.fl3db;
    json["fh_3db"] = f.fh3db;
    return json;
}

Json nodePeakJson(const Analysis &a, const StageResult &result)
{
    const NodePeak &peak = result.headroom.peak;
    Json json{{std::string(kNodePeak.row.jsonKey), kNodePeak.value(peak)},
              {"f", peak.frequency},
              {std::string(kNodeHeadroom.row.jsonKey), kNodeHeadroom.value(peak)}};
    if (a.supply) {
        json["peak_voltage"] = result.headroom.peakVoltage;
        json["swing_headroom_db"] = optionalJson(result.swingHeadroomDb);
    }
    return json;
}

// The stage at `position` in signal order.
Json stageJson(const Analysis &a, std::size_t position)
{
    const StageResult &result = a.stages[position];
    const Stage &s = a.built->stages[result.index];
    const StandardChoice &choice = *result.choice;
    const SectionModel &model = modelOf(choice.chosen);
    const auto figures = [&](const Figures &f) {
        Json json;
        for (const FigureOf<Figures> &figure : stageFigures(model.kind))
            json[std::string(figure.row.jsonKey)] = figure.value(f);
        return json;
    };
    return {{"kind", std::string(responseKey(model.kind))},
            {"order", model.order},
            {"f0", s.f0},
            {"q", s.q},
            {"g", s.gain},
            {"ideal", partsJson(choice.ideal, true)},
            {"parts", partsJson(choice.chosen, false)},
            {"realised", figures(choice.realised)},
            {std::string(kErrorPercent.jsonKey), figures(choice.errorPercent)},
            {std::string(kGbwNeeded.jsonKey), optionalJson(result.gbwNeeded)},
            {"node_peak", nodePeakJson(a, result)},
            {"slew_needed", result.headroom.slewNeeded}};
}

Json cascadeJson(const Analysis &a, const ChosenOpAmp &chosen)
{
    const Prototype &prototype = a.built->request.prototype;
    const bool chebyshev = prototype.family == Family::Chebyshev;
    const CascadeFigures target = targetBand(a.built->request);
    const Tolerance &tolerance = a.request.tolerance;
    Json json;
    json["shape"] = std::string(shapeOf(prototype.family).key);
    json["ripple_db"] = chebyshev ? Json(prototype.rippleDb) : Json(nullptr);
    json["topology"] = std::string(topologyKey(a.built->request.topology));
    if (a.built->request.topology == Topology::HighPassLowPass)
        json["capacitor_series"] = std::string(seriesName(a.built->request.capacitors));
    json["stages"] = a.stages.size();
    if (a.compensated())
        json["compensated"] = true;
    json["order"] = Json::array();
    for (std::size_t i : a.order)
        json["order"].push_back(i + 1);
    json["target"] = bandJson(target);
    json["stage"] = Json::array();
    for (std::size_t i = 0; i < a.stages.size(); ++i)
        json["stage"].push_back(stageJson(a, i));
    json["ideal"] = wholeJson(a.ideal);
    json["realised"] = wholeJson(a.realised);
    json[std::string(kErrorPercent.jsonKey)] = bandJson(a.errors());
    json["tolerance_percent"] = {{"r", tolerance.resistorPercent}, {"c", tolerance.capacitorPercent}};
    Json spread;
    for (const FigureOf<CascadeDeviations, Range> &figure : kSpreadFigures) {
        const Range range = figure.value(*a.cascadeSpread);
        spread[std::string(figure.row.jsonKey)] = Json::array({range.low, range.high});
    }
    json["spread_percent"] = std::move(spread);
    Json opamp = opAmpNameJson(chosen);
    opamp["gbw"] = a.request.opamp.gbw;
    opamp["a0"] = a.request.opamp.a0;
    opamp.update(wholeJson(a.withOpAmp));
    opamp[std::string(kGbwNeeded.jsonKey)] = optionalJson(a.gbwNeeded);
    if (a.idealWithOpAmp)
        opamp["ideal"] = wholeJson(*a.idealWithOpAmp);
    json["opamp"] = std::move(opamp);
    json["noise"] = noiseJson(*a.noise, a.request.noise, a.request.opamp);
    if (a.supply) {
        json["supply"] = supplyJson(*a.request.supply, *a.supply);
        json["supply"]["full_scale"] = a.request.noise.fullScale;
    }
    return json;
}

// ---- text ---------------------------------------------------------------------

// The whole's figures under one qualifier (marked source texts): " (cél)", "", " a műveleti erősítővel".
void addWhole(Lines &lines, const char *qualifier, const CascadeFigures &f,
              const CascadeFigures *errorPercent = nullptr, bool withRipple = true)
{
    for (const FigureOf<CascadeFigures> &figure : kBandFigures) {
        const std::string text = rowText(figure.row, figure.value(f));
        lines.addRow(figure.row, errorPercent ? withError(text, figure.value(*errorPercent)) : text, qualifier);
    }
    if (withRipple)
        lines.addRow(kRippleFigure.row, rowText(kRippleFigure.row, kRippleFigure.value(f)), qualifier);
}

std::string stageText(const Analysis &a, std::size_t position)
{
    const StageResult &result = a.stages[position];
    const StandardChoice &choice = *result.choice;
    const SectionKind kind = choice.chosen.kind;
    Lines lines("  ");
    // A staggered design's stages are all band-passes: the kind goes unsaid.
    if (a.built->request.topology != Topology::Staggered)
        lines.addKind(kind);
    const std::vector<FigureOf<Figures>> figures = stageFigures(kind);
    for (const FigureOf<Figures> &figure : figures)
        lines.addRow(figure.row, rowText(figure.row, figure.value(choice.target)),
                     QT_TRANSLATE_NOOP("zentavo-calc", " (cél)"));
    lines.addIdealResistors(choice.ideal);
    lines.addParts(choice.chosen);
    for (const FigureOf<Figures> &figure : figures)
        lines.addRow(figure.row,
                     withError(rowText(figure.row, figure.value(choice.realised)), figure.value(choice.errorPercent)));
    if (const std::optional<double> &gbw = result.gbwNeeded)
        lines.addRow(kGbwNeeded, rowText(kGbwNeeded, *gbw));
    else
        lines.addSentence(kNoOpAmpFastEnough);
    const StageHeadroom &node = result.headroom;
    lines.addRow(kNodePeak.row, nodePeakText(node.peak));
    lines.addRow(kNodeHeadroom.row, rowText(kNodeHeadroom.row, kNodeHeadroom.value(node.peak)));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Szükséges jelváltozási sebesség"), siText(node.slewNeeded, "V/s"));
    if (a.supply) {
        lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Csúcsfeszültség a kimenetén"), siText(node.peakVoltage, "V"));
        lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Tartalék a kivezérlésig"),
                  swingHeadroomText(result.swingHeadroomDb));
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

std::string cascadeText(const Analysis &r, const ChosenOpAmp &chosen)
{
    const Prototype &prototype = r.built->request.prototype;
    const std::size_t n = r.stages.size();
    Lines head;
    std::string shape = translated(shapeOf(prototype.family).caption);
    if (prototype.family == Family::Chebyshev)
        shape += translated(QT_TRANSLATE_NOOP("zentavo-calc", ", %1 dB hullámosság"), {numberText(prototype.rippleDb)});
    head.add(QT_TRANSLATE_NOOP("zentavo-calc", "Jelleg"), shape);
    head.add(QT_TRANSLATE_NOOP("zentavo-calc", "Fokozatok"),
             translated(QT_TRANSLATE_NOOP("zentavo-calc", "%1 (%2. rendű sáváteresztő)"),
                        {std::to_string(n), std::to_string(2 * prototype.order)}));
    if (r.built->request.topology == Topology::HighPassLowPass)
        head.add(QT_TRANSLATE_NOOP("zentavo-calc", "Felépítés"),
                 translated(QT_TRANSLATE_NOOP("zentavo-calc", "felüláteresztő, majd aluláteresztő (hp-lp)")));
    head.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ellenállássor"), std::string(seriesName(r.request.series)));
    if (r.built->request.topology == Topology::HighPassLowPass)
        head.add(QT_TRANSLATE_NOOP("zentavo-calc", "Kondenzátorsor"),
                 std::string(seriesName(r.built->request.capacitors)));
    std::string text = head.text();
    for (std::size_t i = 0; i < n; ++i)
        text += stageText(r, i);

    Lines whole("  ");
    const CascadeFigures target = targetBand(r.built->request);
    const Tolerance &tolerance = r.request.tolerance;
    const CascadeDeviations &spread = *r.cascadeSpread;
    addWhole(whole, QT_TRANSLATE_NOOP("zentavo-calc", " (cél)"), target, nullptr, false);
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Előjel"), signText(*r.built));
    addWhole(whole, QT_TRANSLATE_NOOP("zentavo-calc", " (ideális)"), r.ideal);
    const CascadeFigures error = r.errors();
    const bool compensated = r.compensated();
    addWhole(whole, "", r.realised, compensated ? nullptr : &error);
    whole.addSentence(QT_TRANSLATE_NOOP("zentavo-calc", "FL és FH eltérése a tervezett sávszélesség százalékában."));
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Ellenállások tűrése"), fixed(tolerance.resistorPercent) + " %");
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Kondenzátorok tűrése"), fixed(tolerance.capacitorPercent) + " %");
    for (const FigureOf<CascadeDeviations, Range> &figure : kSpreadFigures)
        whole.addRow(figure.row, rangeText(figure.row, figure.value(spread)),
                     QT_TRANSLATE_NOOP("zentavo-calc", " szórása (99 %)"));
    whole.addLines(opAmpNameText(chosen));
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő GBW"), siText(r.request.opamp.gbw, "Hz"));
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő nyílthurkú erősítése"),
              numberText(r.request.opamp.a0));
    addWhole(whole, QT_TRANSLATE_NOOP("zentavo-calc", " a műveleti erősítővel"), r.withOpAmp,
             compensated ? &error : nullptr);
    if (r.idealWithOpAmp)
        whole.addSentence(QT_TRANSLATE_NOOP("zentavo-calc", "Az ideális alkatrészek a műveleti erősítőhöz tervezve."));
    if (r.gbwNeeded)
        whole.addRow(kGbwNeeded, rowText(kGbwNeeded, *r.gbwNeeded));
    else
        whole.addSentence(kNoOpAmpFastEnough);
    std::string ranks;
    for (std::size_t i : r.order)
        ranks += (ranks.empty() ? "" : ", ") + std::to_string(i + 1);
    whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Sorrend (helyük f0 szerint)"), ranks);
    for (const FigureOf<NoiseFigures> &figure : {kNoiseFigures[0], kNoiseFigures[2]})
        whole.addRow(figure.row, rowText(figure.row, figure.value(*r.noise)));
    if (r.supply) {
        whole.add(QT_TRANSLATE_NOOP("zentavo-calc", "Teljes kivezérlés"),
                  siText(r.request.noise.fullScale, "V") + " rms");
        whole.addLines(supplyText(*r.request.supply, *r.supply));
    }
    return text + translated(QT_TRANSLATE_NOOP("zentavo-calc", "Az egész")) + "\n" + whole.text();
}

// The chosen parts in signal order as the netlist command takes them, to
// hand on to a simulator.
std::string netlistLine(const Analysis &a)
{
    std::string command = "zentavo-calc netlist";
    for (const Section &section : a.parts())
        command += " " + sectionArgument(section);
    Lines lines;
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Netlista"), command);
    return lines.text();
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
    const StageOrdering ordering = readOrdering(args);
    const TopologyChoice topology = readTopology(args);
    const Series capacitors = readCapacitorSeries(args);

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

    AnalysisRequest request;
    request.series = series;
    request.tolerance = tolerance;
    applyDesignOptions(request, options);
    request.compensate = args[Option::Compensate].has_value();
    request.ordering = ordering;
    const CascadeRequest wanted{
        prototype,           std::min(fl, fh), std::max(fl, fh), gain, representable(faradFromNanofarad(c)),
        Topology::Staggered, capacitors};
    const CascadeDesign design = designOf(wanted, topology);
    if (request.compensate && design.request.topology == Topology::HighPassLowPass)
        throw NoFilter{std::string(kHpLpNotCompensated) + "; band-pass stages are: --topology staggered"};
    const Analysis result = analyse(design, request);
    Json json = cascadeJson(result, options.chosen);
    closeReportJson(json, result);
    writeSchematicOption(args, result.parts());
    if (args[Option::Json])
        return json.dump(2) + "\n";
    return cascadeText(result, options.chosen) + timeText(result)
           + (result.request.fit ? fitText(result) : std::string()) + netlistLine(result);
}

}  // namespace zentavo::cli
