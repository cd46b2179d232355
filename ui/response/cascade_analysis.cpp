// The cascade's numbers for the window: the engine's design, part choices and
// figures, and curves dense enough across the band to show its ripple.
#include "ui/response/cascade_analysis.h"

#include "circuit/response.h"
#include "circuit/units.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zentavo::response {

namespace {

using circuit::ResponsePoint;
using circuit::Section;

// A curve of the cascade: its stages and points; the figures of a single
// stage say nothing here.
Curve drawn(const QString &name, std::span<const Section> stages, const std::optional<circuit::OpAmp> &opamp,
            std::vector<ResponsePoint> points)
{
    Curve curve;
    curve.name = name;
    curve.stages.assign(stages.begin(), stages.end());
    curve.opamp = opamp;
    curve.points = std::move(points);
    return curve;
}

// Looked up when needed: a translation is installed only after start-up.
QString outOfRange()
{
    return QCoreApplication::translate("Analysis", "A szűrő értékei kívül esnek az ábrázolható tartományon.");
}

bool finite(const circuit::CascadeFigures &f)
{
    return std::isfinite(f.fl) && std::isfinite(f.fh) && std::isfinite(f.g) && std::isfinite(f.rippleDb) && f.fl > 0;
}

bool finite(const std::vector<ResponsePoint> &points)
{
    return std::ranges::all_of(points, [](const ResponsePoint &p) {
        return std::isfinite(p.frequency) && std::isfinite(p.gainDb) && std::isfinite(p.phaseDeg);
    });
}

// The band and its skirts, which fall faster than one stage's: about 2/Q
// decades either side of fm (Q = fm / B), at most two; every stage's f0 and
// the band inside with a margin.
Band viewOf(const Band &target, const std::vector<circuit::Stage> &stages)
{
    const double fm = std::sqrt(target.low * target.high);
    const double q = fm / (target.high - target.low);
    const double span = std::pow(10.0, std::clamp(2 / q, 0.002, 2.0));
    Band view{std::min(fm / span, target.low / 1.02), std::max(fm * span, target.high * 1.02)};
    for (const circuit::Stage &s : stages) {
        view.low = std::min(view.low, s.f0 / 1.02);
        view.high = std::max(view.high, s.f0 * 1.02);
    }
    return view;
}

// Evenly on the log axis over the view, and as densely again across the band,
// so that the ripple and the edges are drawn as they are.
std::vector<ResponsePoint> curve(std::span<const Section> stages, const std::optional<circuit::OpAmp> &opamp,
                                 const Band &view, const Band &target)
{
    const std::vector<ResponsePoint> wide = circuit::sweep(stages, opamp, {view.low, view.high, 201});
    const double margin = std::pow(target.high / target.low, 0.25);
    const std::vector<ResponsePoint> band =
        circuit::sweep(stages, opamp, {target.low / margin, target.high * margin, 201});
    std::vector<ResponsePoint> merged;
    merged.reserve(wide.size() + band.size());
    const auto byFrequency = [](const ResponsePoint &a, const ResponsePoint &b) { return a.frequency < b.frequency; };
    std::ranges::merge(wide, band, std::back_inserter(merged), byFrequency);
    std::erase_if(merged, [&](const ResponsePoint &p) { return p.frequency < view.low || p.frequency > view.high; });
    return merged;
}

QString opAmpName(const QString &series, const circuit::OpAmp &opamp)
{
    return series + QStringLiteral(", GBW = ") + QString::fromStdString(circuit::siText(opamp.gbw, "Hz"));
}

// The engine's analysis of the design at the window's inputs, with the
// joint choice when it has arrived; nullopt when it cannot be drawn.
std::optional<circuit::Analysis> analysed(const Analysis &analysis, const circuit::JointChoice *joint)
{
    circuit::AnalysisRequest request = requestOf(analysis.inputs);
    request.ordering = analysis.figures.request.ordering;
    circuit::AnalysisOutcome outcome =
        circuit::analyseDesign({analysis.design(), std::nullopt}, request, nullptr, joint);
    return std::move(outcome.analysis);
}

// Figures and curves of `analysis.figures`; false when something is not finite.
bool measureStandard(Analysis &analysis)
{
    const circuit::Analysis &a = analysis.figures;
    if (!finite(a.realised) || !finite(a.withOpAmp))
        return false;
    const std::vector<Section> standard = a.parts();
    const QString series = QString::fromLatin1(circuit::seriesName(analysis.inputs.series));
    analysis.curves.resize(1);
    const std::optional<circuit::OpAmp> opamp = analysis.inputs.opamp;
    analysis.curves.push_back(
        drawn(series, standard, std::nullopt, curve(standard, std::nullopt, analysis.view, *analysis.targetBand)));
    analysis.curves.push_back(
        drawn(opAmpName(series, *opamp), standard, opamp, curve(standard, opamp, analysis.view, *analysis.targetBand)));
    analysis.stageCurves.clear();
    for (std::size_t i = 0; i < standard.size(); ++i) {
        const std::span<const Section> stage = std::span(standard).subspan(i, 1);
        analysis.stageCurves.push_back(drawn(QCoreApplication::translate("Analysis", "%1. fokozat").arg(i + 1), stage,
                                             opamp, curve(stage, opamp, analysis.view, *analysis.targetBand)));
    }
    if (analysis.inputs.shown.noiseCurves)
        analysis.noiseCurves = circuit::noiseCurves(standard, *opamp, analysis.inputs.noise, noiseSweep(analysis.view));
    const auto drawable = [](const Curve &c) { return finite(c.points); };
    return std::ranges::all_of(analysis.curves, drawable) && std::ranges::all_of(analysis.stageCurves, drawable);
}

QString gainTooHigh(const circuit::CascadeDesign &design)
{
    return QCoreApplication::translate("Analysis",
                                       "Ekkora erősítés nem tervezhető: a(z) %1. fokozatnak legalább 2·Q² erősítés "
                                       "kellene. Elérhető: |erősítés| < %2.")
        .arg(design.failingStage + 1)
        .arg(QString::fromStdString(circuit::numberText(design.maxGain)));
}

QString noCompensation(const circuit::AnalysisProblem &problem)
{
    const int stage = problem.stage + 1;
    if (!problem.gbwNeeded)
        return QCoreApplication::translate("Analysis",
                                           "Ezzel a műveleti erősítővel a(z) %1. fokozat egy alkatrésszel sem éri el "
                                           "a célját, és ekkora nyílthurkú erősítés mellett semmilyen GBW sem elég.")
            .arg(stage);
    return QCoreApplication::translate(
               "Analysis",
               "Ezzel a műveleti erősítővel a(z) %1. fokozat egy alkatrésszel sem éri el a célját; %2 GBW elég volna.")
        .arg(stage)
        .arg(QString::fromStdString(circuit::siText(*problem.gbwNeeded, "Hz")));
}

QString bandTooNarrow(const circuit::CascadeDesign &design)
{
    const circuit::CascadeRequest &r = design.request;
    return QCoreApplication::translate("Analysis",
                                       "Ilyen keskeny sáv nem tervezhető felül- + aluláteresztőként: ezzel a "
                                       "jelleggel FH / FL legalább %1 kell, ez a sáv %2.")
        .arg(QString::fromStdString(circuit::numberText(design.minRatio)))
        .arg(QString::fromStdString(circuit::numberText(r.fh / r.fl)));
}

// The ideal design's own figures, which the window does not show but needs finite.
circuit::CascadeFigures realisedIdeal(const circuit::CascadeDesign &design)
{
    return circuit::realisedCascade(design.parts, design.request.prototype);
}

}  // namespace

circuit::Prototype prototypeOf(const CascadeInputs &inputs)
{
    return {inputs.family, inputs.stages, inputs.rippleDb};
}

CompletionKey keyOf(const circuit::CascadeRequest &r, const Inputs &inputs)
{
    return {r.prototype.family,
            r.prototype.order,
            r.prototype.family == circuit::Family::Chebyshev ? r.prototype.rippleDb : 0,
            r.fl,
            r.fh,
            r.gain,
            r.c,
            r.topology,
            r.capacitors,
            inputs.series,
            inputs.tolerance.resistorPercent,
            inputs.tolerance.capacitorPercent,
            inputs.compensate,
            inputs.compensate ? inputs.opamp.gbw : 0,
            inputs.compensate ? inputs.opamp.a0 : 0};
}

CompletionKey completionKey(const Analysis &analysis)
{
    return keyOf(analysis.design().request, analysis.inputs);
}

Outcome analyseCascade(const ui::PageValues &values, const Inputs &inputs, const CascadeInputs &cascade,
                       const StoredJoint *stored)
{
    const auto [fl, fh, gain, capacitanceNf, unusedQ] = values.fields;
    const Band target{std::min(fl, fh), std::max(fl, fh)};
    const circuit::CascadeRequest request{prototypeOf(cascade),
                                          target.low,
                                          target.high,
                                          gain,
                                          circuit::faradFromNanofarad(capacitanceNf),
                                          cascade.topology.value_or(circuit::Topology::Staggered),
                                          cascade.capacitors};
    const circuit::CascadeDesign design =
        cascade.topology ? circuit::designCascade(request) : circuit::designEitherForm(request);
    if (design.error == circuit::DesignError::GainTooHigh)
        return {std::nullopt, gainTooHigh(design)};
    if (design.error == circuit::DesignError::BandTooNarrow)
        return {std::nullopt, bandTooNarrow(design)};
    if (!design.exists())
        return {std::nullopt, QCoreApplication::translate("Analysis", "Ezekből az adatokból nem tervezhető szűrő.")};
    if (!std::isfinite(target.low * target.high))
        return {std::nullopt, outOfRange()};
    circuit::AnalysisRequest analysisRequest = requestOf(inputs);
    analysisRequest.ordering =
        cascade.headroomOrder ? circuit::StageOrdering::Headroom : circuit::StageOrdering::Ascending;
    const auto analysed = [&](const circuit::JointChoice *joint) -> Outcome {
        circuit::AnalysisOutcome outcome =
            circuit::analyseDesign({design, std::nullopt}, analysisRequest, nullptr, joint);
        if (!outcome.analysis)
            return {std::nullopt, noCompensation(outcome.problem)};
        Analysis analysis{
            .page = ui::PageValues::Page::Components, .figures = std::move(*outcome.analysis), .targetBand = target};
        analysis.inputs = inputs;
        if (joint)
            analysis.joint = *joint;
        analysis.view = viewOf(target, design.stages);
        // The ideal design is what the parts designed for the op-amp aim at.
        analysis.curves.push_back(drawn(QCoreApplication::translate("Analysis", "Ideális terv"), design.parts,
                                        std::nullopt, curve(design.parts, std::nullopt, analysis.view, target)));
        if (!finite(realisedIdeal(design)) || !finite(analysis.curves.front().points) || !measureStandard(analysis))
            return {std::nullopt, outOfRange()};
        return {std::move(analysis), {}};
    };
    if (stored && stored->key == keyOf(design.request, inputs))
        if (Outcome joint = analysed(&stored->joint); joint.analysis)
            return joint;
    // Each stage's best on its own is cheap: shown until the joint choice arrives.
    return analysed(nullptr);
}

std::optional<circuit::JointChoice> completeCascade(const circuit::CascadeDesign &design,
                                                    const circuit::AnalysisRequest &request,
                                                    const std::atomic<bool> *cancel)
{
    circuit::AnalysisProblem problem;
    return circuit::chooseJointly({design, std::nullopt}, request, cancel, problem);
}

bool applyCompletion(Analysis &analysis, const circuit::JointChoice &joint)
{
    std::optional<circuit::Analysis> figures = analysed(analysis, &joint);
    if (!figures)
        return false;
    Analysis updated = analysis;
    updated.figures = std::move(*figures);
    updated.joint = joint;
    if (!measureStandard(updated))
        return false;
    analysis = std::move(updated);
    return true;
}

}  // namespace zentavo::response
