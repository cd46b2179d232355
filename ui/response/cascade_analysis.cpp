// The cascade's numbers for the window: the engine's design, part choices and
// figures, and curves dense enough across the band to show its ripple.
#include "ui/response/cascade_analysis.h"

#include "circuit/compensation.h"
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

OpAmpNeed opAmpNeed(std::span<const Section> parts, double a0, const circuit::Prototype &prototype)
{
    OpAmpNeed need{a0, circuit::cascadeGbwNeeded(parts, a0, prototype)};
    need.openLoopGainLimits = !need.gbw && circuit::cascadeGbwNeeded(parts, INFINITY, prototype);
    return need;
}

// Figures and curves of `analysis.standard`; false when something is not finite.
bool measureStandard(CascadeAnalysis &analysis)
{
    const circuit::Prototype &prototype = analysis.design.request.prototype;
    analysis.realised = circuit::realisedCascade(analysis.standard, prototype);
    analysis.withOpAmp = circuit::realisedCascade(analysis.standard, analysis.inputs.opamp, prototype);
    if (!finite(analysis.realised) || !finite(analysis.withOpAmp))
        return false;
    analysis.need.reset();
    if (const std::optional<CascadeCompletion> &completion = analysis.completion)
        analysis.need = completion->need.a0 == analysis.inputs.opamp.a0
                            ? completion->need
                            : opAmpNeed(analysis.standard, analysis.inputs.opamp.a0, prototype);
    const QString series = QString::fromLatin1(circuit::seriesName(analysis.inputs.series));
    analysis.curves.resize(1);
    const std::optional<circuit::OpAmp> opamp = analysis.inputs.opamp;
    analysis.curves.push_back(drawn(series, analysis.standard, std::nullopt,
                                    curve(analysis.standard, std::nullopt, analysis.view, analysis.target)));
    analysis.curves.push_back(drawn(opAmpName(series, *opamp), analysis.standard, opamp,
                                    curve(analysis.standard, opamp, analysis.view, analysis.target)));
    analysis.stageCurves.clear();
    for (std::size_t i = 0; i < analysis.standard.size(); ++i) {
        const std::span<const Section> stage = std::span(analysis.standard).subspan(i, 1);
        analysis.stageCurves.push_back(drawn(QCoreApplication::translate("Analysis", "%1. fokozat").arg(i + 1), stage,
                                             opamp, curve(stage, opamp, analysis.view, analysis.target)));
    }
    const Inputs::Shown &shown = analysis.inputs.shown;
    if (shown.time || shown.details) {
        circuit::TimeOptions time;
        time.opamp = opamp;
        analysis.time = circuit::timeResponse(analysis.standard, time, prototype);
    }
    const circuit::NoiseInputs &noise = analysis.inputs.noise;
    if (shown.details) {
        analysis.sensitivity = circuit::cascadeSensitivities(analysis.standard, prototype);
        analysis.noise = circuit::noiseFigures(analysis.standard, *opamp, noise);
    }
    if (shown.noiseCurves)
        analysis.noiseCurves = circuit::noiseCurves(analysis.standard, *opamp, noise, noiseSweep(analysis.view));
    analysis.headroom = circuit::stageHeadroom(analysis.standard, *opamp, noise.fullScale);
    const auto drawable = [](const Curve &c) { return finite(c.points); };
    return std::ranges::all_of(analysis.curves, drawable) && std::ranges::all_of(analysis.stageCurves, drawable);
}

// The whole's transfer stays; the inner nodes' peaks and the noise change.
void reorderForHeadroom(CascadeAnalysis &analysis)
{
    circuit::CascadeDesign &design = analysis.design;
    const circuit::StageOrder order = circuit::bestOrder(design.parts, analysis.inputs.opamp, analysis.inputs.noise);
    std::vector<circuit::Stage> stages;
    std::vector<Section> parts;
    for (const std::size_t i : order.order) {
        stages.push_back(design.stages[i]);
        parts.push_back(design.parts[i]);
    }
    design.stages = std::move(stages);
    design.parts = std::move(parts);
    analysis.headroomOrder = true;
}

QString gainTooHigh(const circuit::CascadeDesign &design)
{
    return QCoreApplication::translate("Analysis",
                                       "Ekkora erősítés nem tervezhető: a(z) %1. fokozatnak legalább 2·Q² erősítés "
                                       "kellene. Elérhető: |erősítés| < %2.")
        .arg(design.failingStage + 1)
        .arg(QString::fromStdString(circuit::numberText(design.maxGain)));
}

QString noCompensation(const circuit::CascadeCompensation &compensation)
{
    const int stage = compensation.failingStage + 1;
    if (!compensation.gbwNeeded)
        return QCoreApplication::translate("Analysis",
                                           "Ezzel a műveleti erősítővel a(z) %1. fokozat egy alkatrésszel sem éri el "
                                           "a célját, és ekkora nyílthurkú erősítés mellett semmilyen GBW sem elég.")
            .arg(stage);
    return QCoreApplication::translate(
               "Analysis",
               "Ezzel a műveleti erősítővel a(z) %1. fokozat egy alkatrésszel sem éri el a célját; %2 GBW elég volna.")
        .arg(stage)
        .arg(QString::fromStdString(circuit::siText(*compensation.gbwNeeded, "Hz")));
}

}  // namespace

circuit::Prototype prototypeOf(const CascadeInputs &inputs)
{
    return {inputs.family, inputs.stages, inputs.rippleDb};
}

CompletionKey CascadeAnalysis::key() const
{
    const circuit::CascadeRequest &r = design.request;
    return {r.prototype.family,
            r.prototype.order,
            r.prototype.family == circuit::Family::Chebyshev ? r.prototype.rippleDb : 0,
            r.fl,
            r.fh,
            r.gain,
            r.c,
            inputs.series,
            inputs.tolerance.resistorPercent,
            inputs.tolerance.capacitorPercent,
            inputs.compensate,
            inputs.compensate ? inputs.opamp.gbw : 0,
            inputs.compensate ? inputs.opamp.a0 : 0,
            headroomOrder};
}

CascadeOutcome analyseCascade(const ui::PageValues &values, const Inputs &inputs, const CascadeInputs &cascade)
{
    const auto [fl, fh, gain, capacitanceNf, unusedQ] = values.fields;
    const Band target{std::min(fl, fh), std::max(fl, fh)};
    CascadeAnalysis analysis;
    analysis.inputs = inputs;
    analysis.target = target;
    analysis.design = circuit::designCascade(
        {prototypeOf(cascade), target.low, target.high, gain, circuit::faradFromNanofarad(capacitanceNf)});
    if (analysis.design.error == circuit::DesignError::GainTooHigh)
        return {std::nullopt, gainTooHigh(analysis.design)};
    if (!analysis.design.exists())
        return {std::nullopt, QCoreApplication::translate("Analysis", "Ezekből az adatokból nem tervezhető szűrő.")};
    if (!std::isfinite(target.low * target.high))
        return {std::nullopt, outOfRange()};
    if (cascade.headroomOrder)
        reorderForHeadroom(analysis);

    // The ideal design is what the parts designed for the op-amp aim at.
    const std::vector<Section> idealParts = analysis.design.parts;
    if (inputs.compensate) {
        const circuit::CascadeCompensation compensation = circuit::compensateCascade(analysis.design, inputs.opamp);
        if (!compensation.exists())
            return {std::nullopt, noCompensation(compensation)};
        analysis.design = compensation.design;
    }
    // Each stage's best on its own is cheap: shown until the joint choice arrives.
    for (std::size_t i = 0; i < analysis.design.stages.size(); ++i) {
        const circuit::Stage &s = analysis.design.stages[i];
        const circuit::Figures stageTarget{s.f0, s.f0 / s.q, s.gain, s.q};
        const Section &ideal = analysis.design.parts[i];
        analysis.standard.push_back((inputs.compensate
                                         ? circuit::chooseStandardParts(inputs.series, ideal, stageTarget, inputs.opamp)
                                         : circuit::chooseStandardParts(inputs.series, ideal, stageTarget))
                                        .chosen);
    }
    analysis.ideal = circuit::realisedCascade(idealParts, analysis.design.request.prototype);
    analysis.view = viewOf(target, analysis.design.stages);
    analysis.curves.push_back(drawn(QCoreApplication::translate("Analysis", "Ideális terv"), idealParts, std::nullopt,
                                    curve(idealParts, std::nullopt, analysis.view, target)));
    if (!finite(analysis.ideal) || !finite(analysis.curves.front().points) || !measureStandard(analysis))
        return {std::nullopt, outOfRange()};
    return {std::move(analysis), {}};
}

std::optional<CascadeCompletion> completeCascade(const circuit::CascadeDesign &design, const Inputs &inputs,
                                                 const std::atomic<bool> *cancel)
{
    const std::optional<circuit::CascadeChoice> choice = circuit::chooseCascadeParts(inputs.series, design, cancel);
    if (!choice)
        return std::nullopt;
    const std::vector<Section> parts = choice->parts();
    const std::optional<circuit::CascadeDeviations> spread =
        circuit::cascadeSpread(parts, design.request.prototype, inputs.tolerance, cancel);
    if (!spread)
        return std::nullopt;
    return CascadeCompletion{parts, choice->exhaustive, choice->evaluated, *spread,
                             opAmpNeed(parts, inputs.opamp.a0, design.request.prototype)};
}

bool applyCompletion(CascadeAnalysis &analysis, const CascadeCompletion &completion)
{
    CascadeAnalysis updated = analysis;
    updated.standard = completion.parts;
    updated.completion = completion;
    if (!measureStandard(updated))
        return false;
    analysis = std::move(updated);
    return true;
}

}  // namespace zentavo::response
