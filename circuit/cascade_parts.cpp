// Joint part choice and spread score many cascades on one grid, each stage's
// |H|^2 there computed once per candidate, so a cascade is an array product.
#include "circuit/cascade_parts.h"

#include "circuit/cascade_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

namespace zentavo::circuit {
namespace {

using detail::StagePower;

constexpr std::size_t kExhaustiveLimit = 65536;
constexpr int kSamples = 10000;
constexpr std::uint64_t kSeed = 0x5A454E5441564FULL;
constexpr double kLowPercentile = 0.005, kHighPercentile = 0.995;
constexpr int kCancelEvery = 64;  // samples between looks at the flag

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

// The design's grid, centred on its fm, and what a cascade is measured against.
class Scorer {
public:
    explicit Scorer(const CascadeDesign &design)
        : m_request(design.request)
        , m_fm(std::sqrt(design.request.fl * design.request.fh))
        , m_idealCentre(std::abs(design.request.gain) * centreLevel(design.request.prototype))
    {
        std::vector<detail::Resonance> resonances;
        for (const Stage &s : design.stages)
            resonances.push_back({std::log(s.f0 / m_fm), std::asinh(1 / (2 * s.q))});
        m_grid = detail::makeGrid(resonances);
    }

    double fm() const { return m_fm; }
    const detail::Grid &grid() const { return m_grid; }

    // `values` is the product of the stages' |H|^2 on the grid.
    CascadeErrors errors(std::span<const StagePower> stages, std::span<const double> values) const
    {
        auto power = [stages](double x) { return detail::idealPower(stages, x); };
        const detail::Shape shape = detail::analyse(power, m_grid, values, edgeLevel(m_request.prototype), false);
        const double b = m_request.fh - m_request.fl;
        const double fl = m_fm * std::exp(shape.low), fh = m_fm * std::exp(shape.high);
        return {(fl - m_request.fl) / b, (fh - m_request.fh) / b, std::sqrt(shape.peak) / std::abs(m_request.gain) - 1,
                std::sqrt(detail::idealPower(stages, 0)) / m_idealCentre - 1};
    }

private:
    CascadeRequest m_request;
    double m_fm, m_idealCentre;
    detail::Grid m_grid;
};

std::vector<double> valuesOn(const detail::Grid &grid, const StagePower &stage)
{
    std::vector<double> values(grid.u2.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = stage(grid.u2[i]);
    return values;
}

struct Combination {
    Parts parts;
    StagePower power;
    std::vector<double> values;  // |H|^2 on the grid
};

// The combinations in the order ChooseStandardParts tries them.
std::vector<Combination> combinationsOf(Series series, const Parts &ideal, const Scorer &scorer)
{
    std::vector<Combination> combinations;
    for (double r1 : candidates(series, ideal.r1))
        for (double r2 : candidates(series, ideal.r2))
            for (double r3 : candidates(series, ideal.r3)) {
                const Parts parts{r1, r2, r3, ideal.c1, ideal.c2};
                const StagePower power(parts, scorer.fm());
                combinations.push_back({parts, power, valuesOn(scorer.grid(), power)});
            }
    return combinations;
}

std::size_t indexOf(const std::vector<Combination> &combinations, const Parts &parts)
{
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        const Parts &p = combinations[i].parts;
        if (p.r1 == parts.r1 && p.r2 == parts.r2 && p.r3 == parts.r3)
            return i;
    }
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
        , m_powers(stages.size(), stages[0][0].power)
    {}

    // Scores the choice in m_chosen whose grid product is `values`; keeps it
    // when strictly better.
    bool consider(std::span<const double> values)
    {
        ++m_evaluated;
        for (std::size_t i = 0; i < m_stages.size(); ++i)
            m_powers[i] = m_stages[i][m_chosen[i]].power;
        const CascadeErrors errors = m_scorer.errors(m_powers, values);
        const CascadeScore score = scoreOf(errors);
        if (!(score < m_bestScore))
            return false;
        m_bestScore = score;
        m_bestErrors = errors;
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
    CascadeScore bestScore() const { return m_bestScore; }
    CascadeErrors bestErrors() const { return m_bestErrors; }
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
    std::vector<StagePower> m_powers;
    CascadeScore m_bestScore{INFINITY, INFINITY};
    CascadeErrors m_bestErrors{};
    long long m_evaluated = 0;
};

StandardChoice stageChoice(const Parts &ideal, const Parts &chosen, const Stage &stage)
{
    const Figures target = stageTarget(stage);
    const Figures realised = idealFigures(chosen);
    return {ideal, chosen, target, realised, errorPercent(realised, target)};
}

// Uniform in [0, 1) from the top 53 bits: the same on every standard library.
double unitUniform(std::mt19937_64 &generator)
{
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

// Linear interpolation between the order statistics around the rank.
double percentile(std::vector<double> &sorted, double fraction)
{
    const double rank = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    if (below + 1 >= sorted.size())
        return sorted.back();
    return sorted[below] + (rank - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

Range percentiles(std::vector<double> &values)
{
    std::ranges::sort(values);
    return {percentile(values, kLowPercentile), percentile(values, kHighPercentile)};
}

}  // namespace

CascadeScore scoreOf(const CascadeErrors &e)
{
    const double worst = std::max({std::abs(e.fl), std::abs(e.fh), std::abs(e.g), std::abs(e.centre)});
    return {worst, e.fl * e.fl + e.fh * e.fh + e.g * e.g + e.centre * e.centre};
}

CascadeErrors cascadeErrors(const CascadeDesign &design, std::span<const Parts> parts)
{
    const Scorer scorer(design);
    std::vector<StagePower> powers;
    std::vector<double> values(scorer.grid().x.size(), 1.0);
    for (const Parts &p : parts) {
        powers.emplace_back(p, scorer.fm());
        multiply(values, valuesOn(scorer.grid(), powers.back()), values);
    }
    return scorer.errors(powers, values);
}

std::vector<Parts> CascadeChoice::parts() const
{
    std::vector<Parts> parts;
    for (const StandardChoice &s : stages)
        parts.push_back(s.chosen);
    return parts;
}

std::optional<CascadeChoice> chooseCascadeParts(Series series, const CascadeDesign &design,
                                                const std::atomic<bool> *cancel)
{
    if (!design.exists())
        return std::nullopt;
    const Scorer scorer(design);
    const std::size_t n = design.stages.size();
    std::vector<std::vector<Combination>> combinations;
    std::vector<std::size_t> ownBest;
    CascadeChoice choice{};
    std::size_t total = 1;
    for (std::size_t i = 0; i < n; ++i) {
        combinations.push_back(combinationsOf(series, design.parts[i], scorer));
        const StandardChoice own = chooseStandardParts(series, design.parts[i], stageTarget(design.stages[i]));
        choice.stageByStage.push_back(own);
        ownBest.push_back(indexOf(combinations.back(), own.chosen));
        total = std::min(total * combinations.back().size(), kExhaustiveLimit + 1);
    }
    if (cancelled(cancel))
        return std::nullopt;

    Search search(scorer, combinations, cancel);
    choice.exhaustive = total <= kExhaustiveLimit;
    const bool finished = choice.exhaustive ? search.exhaustive() : search.passes(ownBest);
    if (!finished)
        return std::nullopt;

    for (std::size_t i = 0; i < n; ++i)
        choice.stages.push_back(
            stageChoice(design.parts[i], combinations[i][search.best()[i]].parts, design.stages[i]));
    choice.realised = realisedCascade(choice.parts(), design.request.prototype);
    choice.errors = search.bestErrors();
    choice.score = search.bestScore();
    std::vector<Parts> ownParts;
    for (const StandardChoice &s : choice.stageByStage)
        ownParts.push_back(s.chosen);
    choice.stageByStageRealised = realisedCascade(ownParts, design.request.prototype);
    // Scored as the search scores, so that the two keys compare exactly.
    choice.stageByStageErrors = cascadeErrors(design, ownParts);
    choice.stageByStageScore = scoreOf(choice.stageByStageErrors);
    choice.evaluated = search.evaluated();
    return choice;
}

std::optional<CascadeDeviations> cascadeSpread(std::span<const Parts> stages, const Prototype &prototype,
                                               const Tolerance &tolerance, const std::atomic<bool> *cancel)
{
    const CascadeFigures nominal = realisedCascade(stages, prototype);
    std::vector<Figures> figures;
    for (const Parts &p : stages)
        figures.push_back(idealFigures(p));
    const detail::Layout layout = detail::layoutOf(figures);
    const detail::Grid grid = detail::makeGrid(layout.resonances);
    const double r = tolerance.resistorPercent / 100, c = tolerance.capacitorPercent / 100;
    const double edge = edgeLevel(prototype);

    std::mt19937_64 generator(kSeed);
    std::vector<double> fl, fh, g, values(grid.x.size());
    std::vector<StagePower> powers;
    for (int sample = 0; sample < kSamples; ++sample) {
        if (sample % kCancelEvery == 0 && cancelled(cancel))
            return std::nullopt;
        powers.clear();
        for (const Parts &p : stages) {
            std::array<double, 5> factor;
            for (std::size_t part = 0; part < 5; ++part)
                factor[part] = 1 + (part < 3 ? r : c) * (2 * unitUniform(generator) - 1);
            powers.emplace_back(
                Parts{p.r1 * factor[0], p.r2 * factor[1], p.r3 * factor[2], p.c1 * factor[3], p.c2 * factor[4]},
                layout.fm);
        }
        std::ranges::fill(values, 1.0);
        for (const StagePower &s : powers)
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] *= s(grid.u2[i]);
        auto power = [&powers](double x) { return detail::idealPower(powers, x); };
        const detail::Shape shape = detail::analyse(power, grid, values, edge, false);
        fl.push_back(100 * (layout.fm * std::exp(shape.low) / nominal.fl - 1));
        fh.push_back(100 * (layout.fm * std::exp(shape.high) / nominal.fh - 1));
        g.push_back(100 * (std::sqrt(shape.peak) / nominal.g - 1));
    }
    return CascadeDeviations{percentiles(fl), percentiles(fh), percentiles(g)};
}

}  // namespace zentavo::circuit
