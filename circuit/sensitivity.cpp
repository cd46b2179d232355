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

constexpr std::array<double Parts::*, kPartCount> kMembers{&Parts::r1, &Parts::r2, &Parts::r3, &Parts::c1, &Parts::c2};

}  // namespace

// f0^2 = (R1 + R2) / (R1 R2 R3 C1 C2), B = (C1 + C2) / (R3 C1 C2) / 2 pi,
// Q = f0 / B, G = R3 C2 / (R1 (C1 + C2)): each the log-derivative of its
// factors, which depends only on how R1, R2 and C1, C2 share their sums.
std::array<StageSensitivity, kPartCount> stageSensitivities(const Parts &p)
{
    const double r1Share = p.r1 / (p.r1 + p.r2), r2Share = 1 - r1Share;
    const double c1Share = p.c1 / (p.c1 + p.c2), c2Share = 1 - c1Share;
    return {{
        {-r2Share / 2, -r2Share / 2, -1},
        {-r1Share / 2, -r1Share / 2, 0},
        {-0.5, 0.5, 1},
        {-0.5, c2Share - 0.5, -c1Share},
        {-0.5, c1Share - 0.5, c1Share},
    }};
}

std::vector<std::array<BandSensitivity, kPartCount>> cascadeSensitivities(std::span<const Parts> stages,
                                                                          const Prototype &prototype)
{
    std::vector<Parts> moved(stages.begin(), stages.end());
    std::vector<std::array<BandSensitivity, kPartCount>> result(stages.size());
    const auto figuresWith = [&](std::size_t stage, std::size_t part, double lnFactor) {
        moved[stage].*kMembers[part] = stages[stage].*kMembers[part] * std::exp(lnFactor);
        const CascadeFigures f = realisedCascade(moved, prototype);
        moved[stage] = stages[stage];
        return f;
    };
    for (std::size_t s = 0; s < stages.size(); ++s)
        for (std::size_t part = 0; part < kPartCount; ++part) {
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
