// The one analysis: the design compensated and built from standard parts
// (or the parts as typed), ordered, then every figure of the result.
#include "circuit/analysis.h"

#include "circuit/compensation.h"
#include "circuit/opamp.h"

#include <cmath>
#include <numeric>

namespace zentavo::circuit {
namespace {

Figures stageTargetOf(const DesignInput &input, std::size_t i)
{
    if (input.stageTarget)
        return *input.stageTarget;
    const Stage &s = input.design.stages[i];
    return {s.f0, s.f0 / s.q, s.gain, s.q};
}

// The design for the op-amp, or why there is none.
std::optional<DesignInput> compensate(const DesignInput &input, const OpAmp &opamp, AnalysisProblem &problem)
{
    DesignInput built = input;
    if (input.stageTarget) {
        const double c = input.design.request.c;
        const std::optional<Section> parts = compensateStage(*input.stageTarget, c, opamp);
        if (!parts) {
            problem = {AnalysisProblem::Kind::NoCompensation, 0,
                       compensationGbwNeeded(*input.stageTarget, c, opamp.a0)};
            return std::nullopt;
        }
        built.design.parts = {*parts};
        built.design.opamp = opamp;
        return built;
    }
    const CascadeCompensation compensation = compensateCascade(input.design, opamp);
    if (!compensation.exists()) {
        problem = {AnalysisProblem::Kind::NoCompensation, compensation.failingStage, compensation.gbwNeeded};
        return std::nullopt;
    }
    built.design = compensation.design;
    return built;
}

// Each stage's own best, designed for the op-amp when the design is.
std::vector<StandardChoice> stageByStage(const DesignInput &built, Series series)
{
    std::vector<StandardChoice> choices;
    for (std::size_t i = 0; i < built.design.parts.size(); ++i) {
        const Section &ideal = built.design.parts[i];
        const Figures target = stageTargetOf(built, i);
        choices.push_back(built.design.opamp ? chooseStandardParts(series, ideal, target, *built.design.opamp)
                                             : chooseStandardParts(series, ideal, target));
    }
    return choices;
}

std::vector<std::size_t> orderOf(std::span<const Section> ascending, const AnalysisRequest &request)
{
    if (request.ordering == StageOrdering::Headroom && ascending.size() > 1)
        return bestOrder(ascending, request.opamp, request.noise).order;
    std::vector<std::size_t> order(ascending.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

// What the GBW search says of these parts with `a0`.
void needOf(JointChoice &joint, std::span<const Section> ascending, const Prototype &prototype, double a0)
{
    joint.a0 = a0;
    joint.gbwNeeded = cascadeGbwNeeded(ascending, a0, prototype);
    joint.openLoopGainLimits = !joint.gbwNeeded && cascadeGbwNeeded(ascending, INFINITY, prototype);
}

// A cascade's whole with the op-amp, and what the joint choice brings.
void measureCascade(Analysis &a, const JointChoice *joint)
{
    const Prototype &prototype = a.built->request.prototype;
    const std::vector<Section> ascending = a.ascendingParts();
    a.withOpAmp = realisedCascade(ascending, a.request.opamp, prototype);
    if (a.compensated())
        a.idealWithOpAmp = realisedCascade(a.built->parts, a.request.opamp, prototype);
    if (!joint)
        return;
    a.exhaustive = joint->choice.exhaustive;
    a.evaluated = joint->choice.evaluated;
    a.cascadeSpread = joint->spread;
    JointChoice need = *joint;
    if (need.a0 != a.request.opamp.a0)
        needOf(need, ascending, prototype, a.request.opamp.a0);
    a.gbwNeeded = need.gbwNeeded;
    a.openLoopGainLimits = need.openLoopGainLimits;
}

// One stage's whole is the stage: its closed-form tolerance and the GBW it needs.
void measureStage(Analysis &a)
{
    const Section &parts = a.stages.front().parts;
    a.worstCase = worstCase(parts, a.request.tolerance);
    a.spread = circuit::spread(parts, a.request.tolerance);
    a.gbwNeeded = a.stages.front().gbwNeeded;
    if (!a.gbwNeeded) {
        a.a0Needed = a0Needed(parts);
        a.openLoopGainLimits = true;
    }
}

// The supply's limits and each output's room to clipping.
void measureSupply(Analysis &a)
{
    a.supply = supplyLimits(a.request.opamp, *a.request.supply);
    for (StageResult &s : a.stages)
        s.swingHeadroomDb = swingHeadroomDb(s.headroom, *a.supply);
}

// Each catalogue part against these parts in signal order, with the GBW
// search the whole's own figures use.
std::vector<PartFit> measureFit(const Analysis &a, std::span<const Section> signal)
{
    const FitRequest &fit = *a.request.fit;
    const auto gbw = [&](double a0) {
        return a.cascade ? cascadeGbwNeeded(signal, a0, a.built->request.prototype) : gbwNeeded(signal.front(), a0);
    };
    return fitParts(fit.parts, {signal, gbw, a.request.noise, a.request.supply, fit.snrDb});
}

// What follows from the parts in signal order: stages alone, nodes, time,
// sensitivities, noise, warnings.
void measureSignalOrder(Analysis &a)
{
    const std::vector<Section> signal = a.parts();
    const AnalysisRequest::Costly &costly = a.request.costly;
    for (StageResult &s : a.stages) {
        s.realised = idealFigures(s.parts);
        s.withOpAmp = realisedFigures(s.parts, a.request.opamp);
        // A search of a few dozen shapes a stage; one stage's is the whole's.
        if (!a.cascade || costly.stageGbw)
            s.gbwNeeded = gbwNeeded(s.parts, a.request.opamp.a0);
    }
    if (a.cascade || a.request.supply) {
        const std::vector<StageHeadroom> headroom = stageHeadroom(signal, a.request.opamp, a.request.noise.fullScale);
        for (std::size_t i = 0; i < a.stages.size(); ++i)
            a.stages[i].headroom = headroom[i];
    }
    if (costly.time || costly.timeCurves) {
        a.time = timeFigures(signal, a.request.opamp);
        // The group delay's curve is its own plot's, made from the parts.
        if (costly.timeCurves)
            a.timeCurves =
                timeCurves(signal, a.request.opamp, a.time->fm, defaultTimeSpan(*a.time), TimeOptions{}.points);
    }
    if (costly.details) {
        if (a.cascade)
            a.bandSensitivity = cascadeSensitivities(signal, a.built->request.prototype);
        else
            a.stageSensitivity = stageSensitivities(signal.front());
    }
    if (costly.noise)
        a.noise = noiseFigures(signal, a.request.opamp, a.request.noise);
    if (costly.noiseCurves)
        a.noiseCurves = noiseCurves(signal, a.request.opamp, a.request.noise, *costly.noiseCurves);
    if (a.request.supply)
        measureSupply(a);
    if (a.request.fit)
        a.fit = measureFit(a, signal);
    a.warnings = a.cascade ? partWarnings(signal) : partWarnings(signal.front());
}

void place(Analysis &a, const std::vector<StandardChoice> &choices)
{
    std::vector<Section> ascending;
    for (const StandardChoice &c : choices)
        ascending.push_back(c.chosen);
    a.order = orderOf(ascending, a.request);
    for (std::size_t i : a.order)
        a.stages.push_back({i, choices[i], choices[i].chosen, {}, {}, {}, {}, {}});
}

}  // namespace

DesignInput pageDesign(double fl, double fh, double gain, double c, double q)
{
    DesignInput input;
    input.design.request = {Prototype{Family::Butterworth}, std::min(fl, fh), std::max(fl, fh), gain, c};
    const std::optional<Section> ideal = idealDesign(fl, fh, gain, c, q);
    if (!ideal) {
        input.design.error = DesignError::InvalidInput;
        return input;
    }
    const Figures target = designTargets(fl, fh, gain, q);
    input.design.stages = {{target.f0, target.q, target.g}};
    input.design.parts = {*ideal};
    input.design.sign = -1;
    input.stageTarget = target;
    return input;
}

CascadeFigures Analysis::errors() const
{
    return errorPercent(compensated() ? withOpAmp : realised, targetBand(built->request));
}

std::vector<Section> Analysis::parts() const
{
    std::vector<Section> parts;
    for (const StageResult &s : stages)
        parts.push_back(s.parts);
    return parts;
}

std::vector<Section> Analysis::ascendingParts() const
{
    std::vector<Section> parts(stages.size());
    for (const StageResult &s : stages)
        parts[s.index] = s.parts;
    return parts;
}

std::optional<JointChoice> chooseJointly(const DesignInput &input, const AnalysisRequest &request,
                                         const std::atomic<bool> *cancel, AnalysisProblem &problem)
{
    const std::optional<DesignInput> built = request.compensate ? compensate(input, request.opamp, problem) : input;
    if (!built)
        return std::nullopt;
    std::optional<CascadeChoice> choice = chooseCascadeParts(request.series, built->design, cancel);
    if (!choice) {
        problem.kind =
            cancel && cancel->load() ? AnalysisProblem::Kind::Cancelled : AnalysisProblem::Kind::NoStandardParts;
        return std::nullopt;
    }
    const Prototype &prototype = built->design.request.prototype;
    const std::vector<Section> parts = choice->parts();
    const std::optional<CascadeDeviations> spread = cascadeSpread(parts, prototype, request.tolerance, cancel);
    if (!spread) {
        problem.kind = AnalysisProblem::Kind::Cancelled;
        return std::nullopt;
    }
    JointChoice joint{std::move(*choice), *spread, 0, std::nullopt, false};
    needOf(joint, parts, prototype, request.opamp.a0);
    return joint;
}

AnalysisOutcome analyseDesign(const DesignInput &input, const AnalysisRequest &request, const std::atomic<bool> *cancel,
                              const JointChoice *joint)
{
    AnalysisOutcome outcome;
    const std::optional<DesignInput> built =
        request.compensate ? compensate(input, request.opamp, outcome.problem) : input;
    if (!built)
        return outcome;
    Analysis a;
    a.request = request;
    a.cascade = !input.stageTarget;
    a.design = input.design;
    a.built = built->design;
    a.stageTarget = input.stageTarget;
    const Prototype &prototype = built->design.request.prototype;
    std::optional<JointChoice> chosen;
    if (a.cascade && !joint && request.costly.jointChoice) {
        chosen = chooseJointly(input, request, cancel, outcome.problem);
        if (!chosen)
            return outcome;
        joint = &*chosen;
    }
    if (a.cascade && joint) {
        a.realised = joint->choice.realised;
        place(a, joint->choice.stages);
    } else {
        place(a, stageByStage(*built, request.series));
        if (a.cascade)
            a.realised = realisedCascade(a.ascendingParts(), prototype);
    }
    if (a.cascade) {
        a.ideal = realisedCascade(built->design.parts, prototype);
        measureCascade(a, joint);
    }
    measureSignalOrder(a);
    if (!a.cascade)
        measureStage(a);
    outcome.analysis = std::move(a);
    return outcome;
}

Analysis analyseBuilt(std::span<const Section> stages, const AnalysisRequest &request)
{
    Analysis a;
    a.request = request;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        a.order.push_back(i);
        a.stages.push_back({i, std::nullopt, stages[i], {}, {}, {}, {}, {}});
    }
    measureSignalOrder(a);
    measureStage(a);
    return a;
}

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

CascadeFigures targetBand(const CascadeRequest &request)
{
    const double fm = std::sqrt(request.fl * request.fh);
    return {request.fl, request.fh, fm, request.fh - request.fl, std::abs(request.gain), 0, 0, 0};
}

}  // namespace zentavo::circuit
