// The joint part choice scores many cascades on one grid, each stage's |H|^2
// there computed once per candidate, so a cascade is an array product; peaks
// and edges are then refined on the cascade's own response.
#include "circuit/cascade_parts.h"

#include "circuit/cascade_analysis.h"
#include "circuit/part_limits.h"
#include "circuit/section_kind.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zentavo::circuit {
namespace {

using detail::StagePower;

constexpr std::size_t kExhaustiveLimit = 65536;

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

Figures stageTarget(const Stage &s)
{
    return {s.f0, s.f0 / s.q, s.gain, s.q};
}

Figures errorPercent(const Figures &realised, const Figures &target)
{
    auto percent = [](double value, double wanted) { return 100 * (value / wanted - 1); };
    return {percent(realised.f0, target.f0), percent(realised.b, target.b), percent(realised.g, target.g),
            percent(realised.q, target.q)};
}

// A stage's figures as built: with the op-amp the design is compensated for.
Figures stageFigures(const Section &parts, const std::optional<OpAmp> &opamp)
{
    if (opamp) {
        const Figures real = realisedFigures(parts, *opamp);
        if (real.f0 > 0 && real.q > 0 && std::isfinite(real.f0) && std::isfinite(real.q))
            return real;
    }
    return idealFigures(parts);
}

// A stage's |H|^2 at x = ln(f / fm), given u^2 = exp(2 x): the closed form
// with an ideal op-amp, the op-amp model for a compensated design.
class StageModel {
public:
    StageModel(const Section &parts, double fm, const std::optional<OpAmp> &opamp)
        : m_parts(parts)
        , m_power(modelOf(parts).power(parts, fm))
        , m_fm(fm)
        , m_opamp(opamp)
    {}

    double operator()(double x, double u2) const
    {
        return m_opamp ? std::norm(transfer(m_parts, *m_opamp, m_fm * std::exp(x))) : m_power(u2);
    }

    detail::Resonance resonance() const
    {
        const Figures f = stageFigures(m_parts, m_opamp);
        return {std::log(f.f0 / m_fm), std::asinh(1 / (2 * f.q))};
    }

private:
    Section m_parts;
    StagePower m_power;
    double m_fm;
    std::optional<OpAmp> m_opamp;
};

double productAt(std::span<const StageModel> stages, double x)
{
    const double u2 = std::exp(2 * x);
    double product = 1;
    for (const StageModel &s : stages)
        product *= s(x, u2);
    return product;
}

// The designed fm, FL and FH, where |H| is compared with the ideal's.
constexpr std::size_t kPoints = 3;
using PointValues = std::array<double, kPoints>;

// What a cascade is measured against, and a grid fine around every
// resonance any candidate has: each candidate's peak and edges are then
// found on its own response, however far its parts moved it.
class Scorer {
public:
    Scorer(const CascadeDesign &design, std::vector<detail::Resonance> resonances)
        : m_request(design.request)
        , m_fm(std::sqrt(design.request.fl * design.request.fh))
        , m_points{0, std::log(design.request.fl / m_fm), std::log(design.request.fh / m_fm)}
    {
        const std::vector<Section> ideal = idealParts(design);
        for (const Stage &s : design.stages)
            resonances.push_back({std::log(s.f0 / m_fm), std::asinh(1 / (2 * s.q))});
        const CascadeFigures figures = realisedCascade(ideal, m_request.prototype);
        m_idealFl3 = figures.fl3db, m_idealFh3 = figures.fh3db, m_idealG = figures.g;
        for (std::size_t k = 0; k < kPoints; ++k)
            m_idealAt[k] = std::abs(cascadeTransfer(ideal, std::nullopt, m_fm * std::exp(m_points[k])));
        m_grid = detail::makeGrid(resonances);
    }

    double fm() const { return m_fm; }
    const detail::Grid &grid() const { return m_grid; }

    std::vector<double> valuesOn(const StageModel &stage) const
    {
        std::vector<double> values(m_grid.u2.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = stage(m_grid.x[i], m_grid.u2[i]);
        return values;
    }

    PointValues pointValues(const StageModel &stage) const
    {
        PointValues at;
        for (std::size_t k = 0; k < kPoints; ++k)
            at[k] = stage(m_points[k], std::exp(2 * m_points[k]));
        return at;
    }

    // `values` and `at` are the products of the stages' |H|^2 on the grid
    // and at the designed points.
    CascadeErrors errors(std::span<const StageModel> stages, std::span<const double> values,
                         const PointValues &at) const
    {
        auto power = [stages](double x) { return productAt(stages, x); };
        const detail::Shape shape = detail::analyse(power, m_grid, values, detail::kHalfPowerRatio, false);
        const double b = m_request.fh - m_request.fl;
        const auto relative = [&](std::size_t k) { return std::sqrt(at[k]) / m_idealAt[k] - 1; };
        return {(m_fm * std::exp(shape.low3) - m_idealFl3) / b,
                (m_fm * std::exp(shape.high3) - m_idealFh3) / b,
                std::sqrt(shape.peak) / m_idealG - 1,
                relative(0),
                relative(1),
                relative(2)};
    }

private:
    CascadeRequest m_request;
    double m_fm;
    PointValues m_points, m_idealAt{};
    double m_idealFl3 = 0, m_idealFh3 = 0, m_idealG = 0;
    detail::Grid m_grid;
};

struct Combination {
    Section parts;
    StageModel model;
    int unbuyable;
    std::vector<double> values;  // |H|^2 on the grid
    PointValues at;              // |H|^2 at the designed points
};

// The combinations in the order ChooseStandardParts tries them, not yet on a grid.
std::vector<Combination> combinationsOf(Series series, const Section &ideal, double fm,
                                        const std::optional<OpAmp> &opamp)
{
    std::vector<Combination> combinations;
    forEachCombination(series, ideal, [&](const Section &parts) {
        combinations.push_back({parts, StageModel(parts, fm, opamp), unbuyableCount(parts), {}, {}});
    });
    return combinations;
}

void placeOnGrid(std::vector<Combination> &combinations, const Scorer &scorer)
{
    for (Combination &c : combinations) {
        c.values = scorer.valuesOn(c.model);
        c.at = scorer.pointValues(c.model);
    }
}

std::size_t indexOf(const std::vector<Combination> &combinations, const Section &parts)
{
    for (std::size_t i = 0; i < combinations.size(); ++i)
        if (combinations[i].parts == parts)
            return i;
    return 0;
}

void multiply(std::span<const double> a, std::span<const double> b, std::vector<double> &into)
{
    into.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        into[i] = a[i] * b[i];
}

// Holds the best choice so far while either search runs.
class Search {
public:
    Search(const Scorer &scorer, const std::vector<std::vector<Combination>> &stages, const std::atomic<bool> *cancel)
        : m_scorer(scorer)
        , m_stages(stages)
        , m_cancel(cancel)
        , m_chosen(stages.size())
        , m_best(stages.size())
        , m_buffers(stages.size())
    {
        for (const std::vector<Combination> &s : stages)
            m_models.push_back(s[0].model);
    }

    // Scores the choice in m_chosen whose grid product is `values`; keeps it
    // when better.
    bool consider(std::span<const double> values)
    {
        ++m_evaluated;
        PointValues at{1, 1, 1};
        RankedChoice ranked;
        for (std::size_t i = 0; i < m_stages.size(); ++i) {
            const Combination &c = m_stages[i][m_chosen[i]];
            m_models[i] = c.model;
            for (std::size_t k = 0; k < kPoints; ++k)
                at[k] *= c.at[k];
            ranked.unbuyable += c.unbuyable;
        }
        ranked.score = scoreOf(m_scorer.errors(m_models, values, at));
        if (!preferable(ranked, m_bestRanked))
            return false;
        m_bestRanked = ranked;
        m_best = m_chosen;
        return true;
    }

    bool exhaustive()
    {
        const std::vector<double> ones(m_scorer.grid().x.size(), 1.0);
        return everyChoice(0, ones);
    }

    bool passes(std::vector<std::size_t> start)
    {
        m_chosen = start;
        std::vector<double> values(m_scorer.grid().x.size(), 1.0), others;
        for (std::size_t i = 0; i < m_stages.size(); ++i)
            multiply(values, m_stages[i][start[i]].values, values);
        consider(values);
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t stage = 0; stage < m_stages.size(); ++stage) {
                others.assign(values.size(), 1.0);
                for (std::size_t i = 0; i < m_stages.size(); ++i)
                    if (i != stage)
                        multiply(others, m_stages[i][m_best[i]].values, others);
                m_chosen = m_best;
                for (std::size_t c = 0; c < m_stages[stage].size(); ++c) {
                    if (cancelled(m_cancel))
                        return false;
                    if (c == m_best[stage])
                        continue;
                    m_chosen[stage] = c;
                    multiply(others, m_stages[stage][c].values, values);
                    if (consider(values))
                        changed = true;
                }
            }
        }
        return true;
    }

    const std::vector<std::size_t> &best() const { return m_best; }
    long long evaluated() const { return m_evaluated; }

private:
    // The last stage varies fastest; products of the earlier stages are kept.
    bool everyChoice(std::size_t stage, std::span<const double> before)
    {
        std::vector<double> &values = m_buffers[stage];
        for (std::size_t c = 0; c < m_stages[stage].size(); ++c) {
            if (cancelled(m_cancel))
                return false;
            m_chosen[stage] = c;
            multiply(before, m_stages[stage][c].values, values);
            if (stage + 1 == m_stages.size())
                consider(values);
            else if (!everyChoice(stage + 1, values))
                return false;
        }
        return true;
    }

    const Scorer &m_scorer;
    const std::vector<std::vector<Combination>> &m_stages;
    const std::atomic<bool> *m_cancel;
    std::vector<std::size_t> m_chosen, m_best;
    std::vector<std::vector<double>> m_buffers;
    std::vector<StageModel> m_models;
    RankedChoice m_bestRanked;
    long long m_evaluated = 0;
};

StandardChoice stageChoice(const Section &ideal, const Section &chosen, const Stage &stage,
                           const std::optional<OpAmp> &opamp)
{
    const Figures target = stageTarget(stage);
    const Figures realised = stageFigures(chosen, opamp);
    return {ideal, chosen, target, realised, errorPercent(realised, target)};
}

StandardChoice stageByStageChoice(Series series, const Section &ideal, const Stage &stage,
                                  const std::optional<OpAmp> &opamp)
{
    return opamp ? chooseStandardParts(series, ideal, stageTarget(stage), *opamp)
                 : chooseStandardParts(series, ideal, stageTarget(stage));
}

RankedChoice rankOf(const CascadeDesign &design, std::span<const Section> parts, CascadeErrors &errors)
{
    errors = cascadeErrors(design, parts);
    RankedChoice ranked{scoreOf(errors), 0};
    for (const Section &p : parts)
        ranked.unbuyable += unbuyableCount(p);
    return ranked;
}

}  // namespace

CascadeScore scoreOf(const CascadeErrors &e)
{
    const std::array<double, 6> all{e.fl3, e.fh3, e.g, e.centre, e.atFl, e.atFh};
    CascadeScore score{0, 0};
    for (double value : all) {
        // NaN (no edges found) is as bad as can be.
        score.worst = std::isnan(value) ? INFINITY : std::max(score.worst, std::abs(value));
        score.sumSquares += std::isnan(value) ? INFINITY : value * value;
    }
    return score;
}

CascadeErrors cascadeErrors(const CascadeDesign &design, std::span<const Section> parts)
{
    const double fm = std::sqrt(design.request.fl * design.request.fh);
    std::vector<StageModel> models;
    std::vector<detail::Resonance> resonances;
    for (const Section &p : parts) {
        models.emplace_back(p, fm, design.opamp);
        resonances.push_back(models.back().resonance());
    }
    const Scorer scorer(design, resonances);
    std::vector<double> values(scorer.grid().x.size(), 1.0);
    PointValues at{1, 1, 1};
    for (const StageModel &m : models) {
        multiply(values, scorer.valuesOn(m), values);
        const PointValues stageAt = scorer.pointValues(m);
        for (std::size_t k = 0; k < kPoints; ++k)
            at[k] *= stageAt[k];
    }
    return scorer.errors(models, values, at);
}

bool preferable(const RankedChoice &a, const RankedChoice &b)
{
    constexpr double kAlike = 1e-6;  // relative difference of the largest errors
    const double gap = std::abs(a.score.worst - b.score.worst);
    if (gap <= kAlike * std::max(a.score.worst, b.score.worst) && a.unbuyable != b.unbuyable)
        return a.unbuyable < b.unbuyable;
    return a.score < b.score;
}

std::vector<Section> CascadeChoice::parts() const
{
    std::vector<Section> parts;
    for (const StandardChoice &s : stages)
        parts.push_back(s.chosen);
    return parts;
}

std::optional<CascadeChoice> chooseCascadeParts(Series series, const CascadeDesign &design,
                                                const std::atomic<bool> *cancel)
{
    if (!design.exists())
        return std::nullopt;
    const double fm = std::sqrt(design.request.fl * design.request.fh);
    const std::size_t n = design.stages.size();
    std::vector<std::vector<Combination>> combinations;
    std::vector<detail::Resonance> resonances;
    std::vector<std::size_t> ownBest;
    CascadeChoice choice{};
    std::size_t total = 1;
    for (std::size_t i = 0; i < n; ++i) {
        combinations.push_back(combinationsOf(series, design.parts[i], fm, design.opamp));
        for (const Combination &c : combinations.back())
            resonances.push_back(c.model.resonance());
        const StandardChoice own = stageByStageChoice(series, design.parts[i], design.stages[i], design.opamp);
        choice.stageByStage.push_back(own);
        ownBest.push_back(indexOf(combinations.back(), own.chosen));
        total = std::min(total * combinations.back().size(), kExhaustiveLimit + 1);
    }
    if (cancelled(cancel))
        return std::nullopt;
    const Scorer scorer(design, std::move(resonances));
    for (std::vector<Combination> &stage : combinations)
        placeOnGrid(stage, scorer);
    if (cancelled(cancel))
        return std::nullopt;

    Search search(scorer, combinations, cancel);
    choice.exhaustive = total <= kExhaustiveLimit;
    const bool finished = choice.exhaustive ? search.exhaustive() : search.passes(ownBest);
    if (!finished)
        return std::nullopt;

    // Both rescored alike on their own responses, so that the two keys
    // compare exactly; the stage-by-stage choice stands unless beaten.
    std::vector<Section> joint, own;
    for (std::size_t i = 0; i < n; ++i) {
        joint.push_back(combinations[i][search.best()[i]].parts);
        own.push_back(choice.stageByStage[i].chosen);
    }
    const RankedChoice ownRanked = rankOf(design, own, choice.stageByStageErrors);
    const RankedChoice jointRanked = rankOf(design, joint, choice.errors);
    if (preferable(ownRanked, jointRanked)) {
        joint = own;
        choice.errors = choice.stageByStageErrors;
    }
    choice.score = scoreOf(choice.errors);
    choice.stageByStageScore = ownRanked.score;
    for (std::size_t i = 0; i < n; ++i)
        choice.stages.push_back(stageChoice(design.parts[i], joint[i], design.stages[i], design.opamp));
    choice.realised = realisedCascade(joint, design.request.prototype);
    choice.stageByStageRealised = realisedCascade(own, design.request.prototype);
    choice.evaluated = search.evaluated();
    return choice;
}

}  // namespace zentavo::circuit
