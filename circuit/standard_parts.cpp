// Standard resistors for a design: every combination of the candidates.
#include "circuit/standard_parts.h"

#include "circuit/section_kind.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace zentavo::circuit {
namespace {

Figures errorPercent(const Figures &realised, const Figures &target)
{
    auto percent = [](double value, double wanted) { return 100 * (value / wanted - 1); };
    return {percent(realised.f0, target.f0), percent(realised.b, target.b), percent(realised.g, target.g),
            percent(realised.q, target.q)};
}

// Ordered by the largest error of f0, Q and G, then their sum of squares.
std::pair<double, double> badness(const Figures &error)
{
    const double worst = std::max({std::abs(error.f0), std::abs(error.q), std::abs(error.g)});
    return {worst, error.f0 * error.f0 + error.q * error.q + error.g * error.g};
}

template <class FiguresOf>
StandardChoice bestOf(Series series, const Section &ideal, const Figures &target, const FiguresOf &figuresOf)
{
    // Where a value has no candidates (beyond the range) the ideal parts stand.
    const Figures idealRealised = figuresOf(ideal);
    StandardChoice best{ideal, ideal, target, idealRealised, errorPercent(idealRealised, target)};
    std::pair<double, double> bestBadness{INFINITY, INFINITY};
    forEachCombination(series, ideal, [&](const Section &parts) {
        const Figures realised = figuresOf(parts);
        const Figures error = errorPercent(realised, target);
        const auto score = badness(error);
        if (score < bestBadness) {
            bestBadness = score;
            best.chosen = parts;
            best.realised = realised;
            best.errorPercent = error;
        }
    });
    return best;
}

}  // namespace

void forEachCombination(Series series, const Section &ideal, const std::function<void(const Section &)> &visit)
{
    const std::span<const PartInfo> parts = modelOf(ideal).parts;
    std::vector<std::size_t> resistors;
    std::vector<std::vector<double>> choices;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].type == PartType::Resistor) {
            resistors.push_back(i);
            choices.push_back(candidates(series, ideal.values[i]));
            if (choices.back().empty())
                return;
        }
    // An odometer over the choices, the last resistor turning fastest.
    std::vector<std::size_t> at(resistors.size(), 0);
    Section section = ideal;
    for (;;) {
        for (std::size_t k = 0; k < resistors.size(); ++k)
            section.values[resistors[k]] = choices[k][at[k]];
        visit(section);
        std::size_t k = resistors.size();
        while (k > 0 && ++at[k - 1] == choices[k - 1].size())
            at[--k] = 0;
        if (k == 0)
            return;
    }
}

StandardChoice chooseStandardParts(Series series, const Section &ideal, const Figures &target)
{
    return bestOf(series, ideal, target, [](const Section &parts) { return idealFigures(parts); });
}

StandardChoice chooseStandardParts(Series series, const Section &ideal, const Figures &target, const OpAmp &opamp)
{
    return bestOf(series, ideal, target, [&opamp](const Section &parts) { return realisedFigures(parts, opamp); });
}

}  // namespace zentavo::circuit
