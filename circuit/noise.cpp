// Output noise of a filter or a cascade: each stage's sources pass through
// every later stage, S_out = sum_k S_k prod_{j>k} |H_j|^2, and add as powers.
#include "circuit/noise.h"

#include "circuit/cascade.h"
#include "circuit/noise_model.h"
#include "circuit/section_kind.h"

#include <algorithm>
#include <cmath>

namespace zentavo::circuit {
namespace {

using detail::Wide;
using detail::WidePerSource;

// The wideband total starts where audio and scope inputs do.
constexpr double kWidebandFrom = 1;
constexpr double kWidebandGbwMultiple = 10;

// Every source at the whole's output (V^2/Hz) and the whole's |H|^2.
struct OutputPowers {
    std::vector<WidePerSource> stages;
    Wide gain2;
};

OutputPowers outputPowers(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                          const detail::NoiseConstants &k, double frequency)
{
    OutputPowers out{std::vector<WidePerSource>(stages.size()), 1};
    for (std::size_t i = stages.size(); i-- > 0;) {
        const detail::StageNoise stage = detail::stageNoise(stages[i], opamp, k, frequency);
        for (std::size_t s = 0; s < kMaxNoiseSources; ++s)
            out.stages[i][s] = stage.power[s] * out.gain2;
        out.gain2 *= stage.gain2;
    }
    return out;
}

Wide sumOf(const WidePerSource &powers)
{
    Wide sum = 0;
    for (Wide p : powers)
        sum += p;
    return sum;
}

NoiseBand integrate(std::span<const Section> stages, const std::optional<OpAmp> &opamp, const detail::NoiseConstants &k,
                    double from, double to, std::span<const detail::Feature> features)
{
    std::vector<WidePerSource> sums(stages.size(), WidePerSource{});
    for (const detail::QuadratureNode &node : detail::quadrature(from, to, features)) {
        const OutputPowers powers = outputPowers(stages, opamp, k, node.frequency);
        for (std::size_t i = 0; i < stages.size(); ++i)
            for (std::size_t s = 0; s < kMaxNoiseSources; ++s)
                sums[i][s] += node.weight * powers.stages[i][s];
    }
    NoiseBand band{from, to, 0, std::vector<PerSource>(stages.size())};
    Wide total = 0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        total += sumOf(sums[i]);
        for (std::size_t s = 0; s < kMaxNoiseSources; ++s)
            band.sources[i][s] = static_cast<double>(std::sqrt(sums[i][s]));
    }
    band.rms = static_cast<double>(std::sqrt(total));
    return band;
}

double resistorFloor(std::span<const Section> stages, const NoiseInputs &inputs)
{
    const std::optional<OpAmp> ideal;
    const std::vector<detail::Feature> features = detail::featuresOf(stages, ideal);
    Wide low = INFINITY, high = -INFINITY;
    for (const detail::Feature &f : features)
        low = std::min(low, f.x), high = std::max(high, f.x);
    const detail::NoiseConstants k(inputs, ideal);
    return integrate(stages, ideal, k, static_cast<double>(std::exp(low - detail::kFloorReach)),
                     static_cast<double>(std::exp(high + detail::kFloorReach)), features)
        .rms;
}

// Sized as the stages already: a sweep reuses them from point to point.
void readDensities(const OutputPowers &powers, NoiseDensity &density, std::span<double> stageTotal)
{
    Wide total = 0;
    for (std::size_t i = 0; i < powers.stages.size(); ++i) {
        const Wide stage = sumOf(powers.stages[i]);
        total += stage;
        stageTotal[i] = static_cast<double>(std::sqrt(stage));
        for (std::size_t s = 0; s < kMaxNoiseSources; ++s)
            density.stages[i][s] = static_cast<double>(std::sqrt(powers.stages[i][s]));
    }
    density.total = static_cast<double>(std::sqrt(total));
}

NoiseDensity densityOf(const OutputPowers &powers)
{
    NoiseDensity density{0, std::vector<PerSource>(powers.stages.size())};
    std::vector<double> stageTotal(powers.stages.size());
    readDensities(powers, density, stageTotal);
    return density;
}

}  // namespace

std::span<const std::string_view> noiseSources(SectionKind kind)
{
    const SectionModel &model = modelOf(kind);
    return std::span(model.noiseSources).first(model.noiseSourceCount);
}

NoiseDensity noiseDensity(std::span<const Section> stages, const std::optional<OpAmp> &opamp, const NoiseInputs &inputs,
                          double frequency)
{
    return densityOf(outputPowers(stages, opamp, detail::NoiseConstants(inputs, opamp), frequency));
}

NoiseFigures noiseFigures(std::span<const Section> stages, const std::optional<OpAmp> &opamp, const NoiseInputs &inputs)
{
    const detail::NoiseConstants k(inputs, opamp);
    const std::vector<detail::Feature> features = detail::featuresOf(stages, opamp);
    const auto [fl, fh, fm] = builtBand(stages, opamp);
    NoiseFigures figures{};
    figures.fm = fm;
    const OutputPowers atFm = outputPowers(stages, opamp, k, figures.fm);
    figures.atFm = densityOf(atFm);
    figures.inputReferredAtFm = static_cast<double>(figures.atFm.total / std::sqrt(atFm.gain2));
    figures.band = integrate(stages, opamp, k, inputs.from.value_or(fl), inputs.to.value_or(fh), features);
    const double widebandTo = opamp ? kWidebandGbwMultiple * opamp->gbw : INFINITY;
    figures.wideband = std::isfinite(widebandTo)
                           ? integrate(stages, opamp, k, kWidebandFrom, widebandTo, features)
                           : NoiseBand{kWidebandFrom, widebandTo, INFINITY, std::vector<PerSource>(stages.size())};
    // As a difference: the ratio of a large full scale to a small rms leaves the double range.
    figures.snrDb = 20 * (std::log10(inputs.fullScale) - std::log10(figures.band.rms));
    figures.resistorFloor = resistorFloor(stages, inputs);
    for (const Section &s : stages)
        figures.sourceKeys.push_back(noiseSources(s.kind));
    double largest = -1;
    for (std::size_t i = 0; i < stages.size(); ++i)
        for (std::size_t s = 0; s < noiseSources(stages[i].kind).size(); ++s)
            if (const double rms = figures.band.sources[i][s]; rms > largest)
                largest = rms, figures.largestSource = noiseSources(stages[i].kind)[s],
                figures.largestStage = static_cast<int>(i);
    return figures;
}

void noiseEach(std::span<const Section> stages, const std::optional<OpAmp> &opamp, const NoiseInputs &inputs,
               const SweepRange &range, const std::function<void(const NoisePoint &)> &row)
{
    const detail::NoiseConstants k(inputs, opamp);
    const SweepGrid grid(range);
    NoisePoint point{0, {0, std::vector<PerSource>(stages.size())}, std::vector<double>(stages.size())};
    for (int p = 0; p < grid.size(); ++p) {
        point.frequency = grid[p];
        readDensities(outputPowers(stages, opamp, k, point.frequency), point.density, point.stageTotal);
        row(point);
    }
}

NoiseCurves noiseCurves(std::span<const Section> stages, const std::optional<OpAmp> &opamp, const NoiseInputs &inputs,
                        const SweepRange &range)
{
    NoiseCurves curves;
    const auto points = static_cast<std::size_t>(SweepGrid(range).size());
    curves.frequency.reserve(points);
    curves.total.reserve(points);
    curves.stageTotal.resize(stages.size());
    curves.sources.resize(stages.size());
    for (const Section &s : stages)
        curves.keys.push_back(noiseSources(s.kind));
    for (std::size_t i = 0; i < stages.size(); ++i) {
        curves.stageTotal[i].reserve(points);
        for (std::vector<double> &source : curves.sources[i])
            source.reserve(points);
    }
    noiseEach(stages, opamp, inputs, range, [&](const NoisePoint &point) {
        curves.frequency.push_back(point.frequency);
        curves.total.push_back(point.density.total);
        for (std::size_t i = 0; i < stages.size(); ++i) {
            curves.stageTotal[i].push_back(point.stageTotal[i]);
            for (std::size_t s = 0; s < kMaxNoiseSources; ++s)
                curves.sources[i][s].push_back(point.density.stages[i][s]);
        }
    });
    return curves;
}

}  // namespace zentavo::circuit
