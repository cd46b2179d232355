// How the joint part choice compares with each stage's own best over narrow
// bands and coarse series: designs tried, how many came out worse, the worst
// ratio of the two scores, and the time the scan took.
#include "circuit/cascade_parts.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

using namespace zentavo::circuit;

constexpr int kDesigns = 132;
constexpr std::array<Series, 4> kSeries{Series::E6, Series::E12, Series::E24, Series::E48};

// Band Q 15 to 50, every family and ripple, 1 to 5 stages, gain below the limit.
CascadeDesign randomDesign(std::mt19937_64 &generator)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const Family families[] = {Family::Butterworth, Family::Bessel, Family::Chebyshev};
    for (;;) {
        const Prototype prototype{families[generator() % 3], static_cast<int>(generator() % 5) + 1,
                                  0.01 * std::pow(300.0, unit(generator))};
        const double fm = 100 * std::pow(1e3, unit(generator));
        const double b = fm / (15 + 35 * unit(generator));
        const double fl = std::sqrt(b * b / 4 + fm * fm) - b / 2;
        const CascadeDesign probe = designCascade({prototype, fl, fl + b, 1, 10e-9});
        const double gain = std::min(probe.maxGain, 100.0) * (0.05 + 0.9 * unit(generator));
        CascadeDesign design = designCascade({prototype, fl, fl + b, gain, 10e-9});
        if (design.exists())
            return design;
    }
}

}  // namespace

int main()
{
    std::mt19937_64 generator(1526);
    int worse = 0, better = 0;
    double worstRatio = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kDesigns; ++i) {
        const CascadeDesign design = randomDesign(generator);
        const Series series = kSeries[generator() % kSeries.size()];
        const std::optional<CascadeChoice> choice = chooseCascadeParts(series, design);
        const double ratio = choice->score.worst / choice->stageByStageScore.worst;
        worstRatio = std::max(worstRatio, ratio);
        worse += choice->score > choice->stageByStageScore;
        better += choice->score < choice->stageByStageScore;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("designs %d, joint worse %d, joint better %d, worst ratio joint/stage-by-stage %.4g, %.1f s\n",
                kDesigns, worse, better, worstRatio, seconds);
}
