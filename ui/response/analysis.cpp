// The page's filter through the circuit engine, and the curves drawn of it.
#include "ui/response/analysis.h"

#include "circuit/filter.h"
#include "circuit/units.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zentavo::response {

namespace {

using circuit::ResponsePoint;
using circuit::Section;

// A standard value (ohm) as a kohm field text, without the rounding noise of
// the division.
QString kohmText(double ohm)
{
    return QString::number(ohm / 1e3, 'g', 12);
}

// The shortest text that reads back as `value`.
QString fieldText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString si(double hertz)
{
    return QString::fromStdString(circuit::siText(hertz, "Hz"));
}

bool usable(const Section &p)
{
    const double values[] = {p["R1"], p["R2"], p["R3"], p["C1"], p["C2"]};
    return std::ranges::all_of(values, [](double v) { return std::isfinite(v) && v > 0; });
}

bool finite(const circuit::Figures &f)
{
    return std::isfinite(f.f0) && std::isfinite(f.b) && std::isfinite(f.g) && std::isfinite(f.q);
}

// Looked up when needed: a translation is installed only after start-up.
QString outOfRange()
{
    return QCoreApplication::translate("Analysis", "A szűrő értékei kívül esnek az ábrázolható tartományon.");
}

// The curves computed, or the reason they cannot be shown.
Outcome withCurves(Analysis analysis, std::vector<Curve> curves, const Inputs &inputs)
{
    const circuit::StageResult &stage = analysis.stage();
    if (!finite(stage.realised) || !finite(stage.withOpAmp) || !(stage.realised.q > 0))
        return {std::nullopt, outOfRange()};
    std::vector<circuit::Figures> drawn;
    for (const Curve &curve : curves) {
        if (!finite(curve.figures) || !(curve.figures.q > 0))
            return {std::nullopt, outOfRange()};
        drawn.push_back(curve.figures);
    }
    analysis.view = circuit::viewCovering(drawn, analysis.targetBand);
    analysis.inputs = inputs;
    if (inputs.shown.noiseCurves)
        analysis.noiseCurves =
            circuit::noiseCurves(analysis.figures.parts(), inputs.opamp, inputs.noise, noiseSweep(analysis.view));
    for (Curve &curve : curves) {
        curve.points = sampleCurve(curve, analysis.view);
        if (!circuit::allFinite(curve.points))
            return {std::nullopt, outOfRange()};
    }
    analysis.curves = std::move(curves);
    return {std::move(analysis), {}};
}

QString noCompensation(const std::optional<double> &gbwNeeded)
{
    if (!gbwNeeded)
        return QCoreApplication::translate(
            "Analysis", "Ezzel a műveleti erősítővel egy alkatrész sem éri el a célt, és ekkora nyílthurkú erősítés "
                        "mellett semmilyen GBW sem elég.");
    return QCoreApplication::translate(
               "Analysis", "Ezzel a műveleti erősítővel egy alkatrész sem éri el a célt; %1 GBW elég volna.")
        .arg(si(*gbwNeeded));
}

QString opAmpCurveName(const QString &prefix, const circuit::OpAmp &opamp)
{
    return prefix + QString::fromStdString(circuit::siText(opamp.gbw, "Hz"));
}

Outcome analyseBuilt(const std::array<double, 5> &fields, const Inputs &inputs)
{
    const Section parts = circuit::partsFromPageUnits(fields[0], fields[1], fields[2], fields[3]);
    if (!usable(parts))
        return {std::nullopt,
                QCoreApplication::translate("Analysis", "Az átvitel csak pozitív alkatrészértékekkel számolható.")};
    Analysis analysis{.page = ui::PageValues::Page::Frequency,
                      .figures = circuit::analyseBuilt(std::span(&parts, 1), requestOf(inputs))};
    const circuit::StageResult &stage = analysis.stage();
    return withCurves(
        std::move(analysis),
        {{QCoreApplication::translate("Analysis", "Ideális erősítővel"), {parts}, std::nullopt, stage.realised, {}},
         {opAmpCurveName(QStringLiteral("GBW = "), inputs.opamp), {parts}, inputs.opamp, stage.withOpAmp, {}}},
        inputs);
}

Outcome analyseDesign(const std::array<double, 5> &fields, const Inputs &inputs)
{
    const auto [fl, fh, gain, capacitanceNf, q] = fields;
    const double capacitance = circuit::faradFromNanofarad(capacitanceNf);
    const circuit::DesignInput input = circuit::pageDesign(fl, fh, gain, capacitance, q);
    if (!input.design.exists() || !usable(input.design.parts.front()))
        return {std::nullopt, QCoreApplication::translate("Analysis", "Ezekből az adatokból nem tervezhető szűrő.")};
    const Section ideal = input.design.parts.front();
    const circuit::Figures target = *input.stageTarget;
    circuit::AnalysisOutcome outcome = circuit::analyseDesign(input, requestOf(inputs));
    if (!outcome.analysis || (inputs.compensate && !usable(outcome.analysis->built->parts.front())))
        return {std::nullopt, noCompensation(outcome.problem.gbwNeeded)};
    const circuit::StageResult stage = outcome.analysis->stages.front();
    const Section chosen = stage.parts;
    const QString series = QString::fromLatin1(circuit::seriesName(inputs.series));
    const QStringList texts{kohmText(chosen["R1"]), kohmText(chosen["R2"]), kohmText(chosen["R3"]),
                            fieldText(capacitanceNf)};
    const Band aim = circuit::bandEdges(target.f0, target.b);
    Analysis analysis{
        .page = ui::PageValues::Page::Components, .figures = std::move(*outcome.analysis), .targetBand = aim};
    analysis.transferTexts = texts;
    // FL and FH give only B; Q sets where the band lies.
    const auto off = [](double typed, double aimed) { return std::abs(typed / aimed - 1) > 0.01; };
    if (off(std::min(fl, fh), aim.low) || off(std::max(fl, fh), aim.high))
        analysis.targetNote =
            QCoreApplication::translate(
                "Analysis", "A beírt FL … FH (%1 … %2) nem a tervezett sáv: Q·B szerint f0 = %3, a sáv %4 … %5.")
                .arg(si(std::min(fl, fh)), si(std::max(fl, fh)), si(target.f0), si(aim.low), si(aim.high));
    return withCurves(
        std::move(analysis),
        {{QCoreApplication::translate("Analysis", "Ideális terv"),
          {ideal},
          std::nullopt,
          circuit::idealFigures(ideal),
          {}},
         {series, {chosen}, std::nullopt, stage.realised, {}},
         {opAmpCurveName(series + QStringLiteral(", "), inputs.opamp), {chosen}, inputs.opamp, stage.withOpAmp, {}}},
        inputs);
}

}  // namespace

circuit::AnalysisRequest requestOf(const Inputs &inputs)
{
    circuit::AnalysisRequest request;
    request.series = inputs.series;
    request.tolerance = inputs.tolerance;
    request.opamp = inputs.opamp;
    request.compensate = inputs.compensate;
    request.noise = inputs.noise;
    const Inputs::Shown &shown = inputs.shown;
    request.costly.time = request.costly.timeCurves = shown.time || shown.details;
    request.costly.details = request.costly.noise = shown.details;
    request.costly.jointChoice = false;  // the worker's
    request.costly.stageGbw = false;     // no stage's own is shown
    if (shown.fit)
        request.fit = circuit::FitRequest{inputs.catalogue, std::nullopt};
    return request;
}

Outcome analyse(const ui::PageValues &values, const Inputs &inputs)
{
    return values.page == ui::PageValues::Page::Frequency ? analyseBuilt(values.fields, inputs)
                                                          : analyseDesign(values.fields, inputs);
}

circuit::SweepRange noiseSweep(const Band &view)
{
    return {view.low, view.high, 301};
}

std::vector<ResponsePoint> sampleCurve(const Curve &curve, const Band &view)
{
    const std::vector<ResponsePoint> wide = circuit::sweep(curve.stages, curve.opamp, {view.low, view.high, 201});
    const double bandSpan = 1 + 2 / curve.figures.q;
    const double low = std::max(view.low, curve.figures.f0 / bandSpan);
    const double high = std::min(view.high, curve.figures.f0 * bandSpan);
    if (!(low < high))
        return wide;
    const std::vector<ResponsePoint> band = circuit::sweep(curve.stages, curve.opamp, {low, high, 101});
    std::vector<ResponsePoint> merged;
    merged.reserve(wide.size() + band.size());
    std::ranges::merge(wide, band, std::back_inserter(merged), {}, &ResponsePoint::frequency,
                       &ResponsePoint::frequency);
    return merged;
}

}  // namespace zentavo::response
