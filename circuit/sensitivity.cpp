// Sensitivities of one stage from its closed forms, of a cascade from its
// realised figures with one part moved up and down.
#include "circuit/sensitivity.h"

#include "circuit/cascade.h"

#include <algorithm>
#include <cmath>

namespace zentavo::circuit {
namespace {

// A step in ln(part) whose differences stand well above the 1e-9 to which
// realisedCascade finds the figures, yet whose cubic error is below 1e-8.
constexpr double kLnStep = 1e-4;

}  // namespace

std::array<StageSensitivity, kPartCount> stageSensitivities(const Section &section)
{
    return modelOf(section).sensitivities(section);
}

std::vector<std::array<BandSensitivity, kPartCount>> cascadeSensitivities(std::span<const Section> stages,
                                                                          const Prototype &prototype)
{
    std::vector<Section> moved(stages.begin(), stages.end());
    std::vector<std::array<BandSensitivity, kPartCount>> result(stages.size());
    const auto figuresWith = [&](std::size_t stage, std::size_t part, double lnFactor) {
        moved[stage].values[part] = stages[stage].values[part] * std::exp(lnFactor);
        const CascadeFigures f = realisedCascade(moved, prototype);
        moved[stage] = stages[stage];
        return f;
    };
    for (std::size_t s = 0; s < stages.size(); ++s)
        for (std::size_t part = 0; part < stages[s].size(); ++part) {
            const CascadeFigures up = figuresWith(s, part, kLnStep), down = figuresWith(s, part, -kLnStep);
            const auto slope = [](double high, double low) { return std::log(high / low) / (2 * kLnStep); };
            result[s][part] = {slope(up.fl, down.fl), slope(up.fh, down.fh), slope(up.g, down.g)};
        }
    return result;
}

std::vector<bool> largestShown(std::span<const double> column, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const auto shown = [&](double value) { return std::round(std::abs(value) * scale); };
    double largest = 0;
    for (double value : column)
        largest = std::max(largest, shown(value));
    std::vector<bool> marks;
    for (double value : column)
        marks.push_back(largest > 0 && shown(value) == largest);
    return marks;
}

}  // namespace zentavo::circuit
