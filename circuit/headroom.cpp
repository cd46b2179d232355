// The node after the first k stages sees the product of their transfers,
// which depends on which stages they are, not on their order: the order
// chooser finds each set's peak once and scores every order from those.
#include "circuit/headroom.h"

#include "circuit/cascade.h"
#include "circuit/cascade_analysis.h"
#include "circuit/noise_model.h"
#include "circuit/section_kind.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>

namespace zentavo::circuit {
namespace {

using detail::Wide;
using Mask = unsigned;

struct Peak {
    double x, value;  // ln(f / fm) and |H|^2 (or what is searched)
};

// The largest value on the grid refined between its neighbours, or beyond
// the grid when it lies at an end.
template <class F>
Peak peakOf(const F &f, const std::vector<double> &x, const std::vector<double> &values)
{
    using namespace detail::analysis;
    const std::size_t n = x.size();
    const std::size_t i = static_cast<std::size_t>(std::ranges::max_element(values) - values.begin());
    std::pair<double, double> bracket;
    if (i == 0)
        bracket = bracketBeyond(f, x[0], x[1] - x[0], -1);
    else if (i + 1 == n)
        bracket = bracketBeyond(f, x[n - 1], x[n - 1] - x[n - 2], +1);
    else
        bracket = {x[i - 1], x[i + 1]};
    const auto [at, value] = golden(f, bracket.first, bracket.second, 1);
    return value >= values[i] ? Peak{at, value} : Peak{x[i], values[i]};
}

// The stages' |H|^2 on one grid around all their resonances, and the peak of
// any set of them.
class NodeModel {
public:
    NodeModel(std::span<const Section> stages, const OpAmp &opamp)
        : m_stages(stages)
        , m_opamp(opamp)
        , m_peaks(std::size_t{1} << stages.size())
    {
        std::vector<Figures> figures;
        for (const Section &s : stages) {
            const Figures real = realisedFigures(s, opamp);
            const bool usable = real.f0 > 0 && real.q > 0 && std::isfinite(real.f0) && std::isfinite(real.q);
            figures.push_back(usable ? real : idealFigures(s));
        }
        const detail::Layout layout = detail::layoutOf(figures);
        m_fm = layout.fm;
        m_x = detail::makeGrid(layout.resonances).x;
        for (const Section &s : stages) {
            std::vector<double> gain2;
            for (double x : m_x)
                gain2.push_back(std::norm(transfer(s, opamp, frequencyAt(x))));
            m_gain2.push_back(std::move(gain2));
        }
    }

    double frequencyAt(double x) const { return m_fm * std::exp(x); }

    // |H|^2 of the stages in `set` at x.
    double power(Mask set, double x) const
    {
        double product = 1;
        for (std::size_t k = 0; k < m_stages.size(); ++k)
            if ((set >> k) & 1)
                product *= std::norm(transfer(m_stages[k], m_opamp, frequencyAt(x)));
        return product;
    }

    std::vector<double> gridPower(Mask set) const
    {
        std::vector<double> values(m_x.size(), 1.0);
        for (std::size_t k = 0; k < m_stages.size(); ++k)
            if ((set >> k) & 1)
                for (std::size_t i = 0; i < values.size(); ++i)
                    values[i] *= m_gain2[k][i];
        return values;
    }

    const Peak &peak(Mask set)
    {
        std::optional<Peak> &known = m_peaks[set];
        if (!known)
            known = peakOf([&](double x) { return power(set, x); }, m_x, gridPower(set));
        return *known;
    }

    double xAt(double frequency) const { return std::log(frequency / m_fm); }

    // The largest f |H| of the set between x = low and high, in units of fm:
    // the peak of the whole curve when it lies there, else the ends' and any
    // inner maximum's.
    double peakSlope(Mask set, double low, double high) const
    {
        const auto slope2 = [&](double x) { return power(set, x) * std::exp(2 * x); };
        std::vector<double> values = gridPower(set);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] *= std::exp(2 * m_x[i]);
        const Peak whole = peakOf(slope2, m_x, values);
        if (whole.x >= low && whole.x <= high)
            return std::sqrt(whole.value);
        double best = 0;
        for (const double end : {low, high})
            if (std::isfinite(end))
                best = std::max(best, slope2(end));
        for (std::size_t i = 1; i + 1 < values.size(); ++i)
            if (m_x[i] > low && m_x[i] < high && values[i] >= values[i - 1] && values[i] >= values[i + 1])
                best = std::max(
                    best,
                    detail::analysis::golden(slope2, std::max(m_x[i - 1], low), std::min(m_x[i + 1], high), 1).second);
        return std::sqrt(best);
    }

    Mask all() const { return (Mask{1} << m_stages.size()) - 1; }

private:
    std::span<const Section> m_stages;
    OpAmp m_opamp;
    double m_fm;
    std::vector<double> m_x;
    std::vector<std::vector<double>> m_gain2;  // [stage][grid point]
    std::vector<std::optional<Peak>> m_peaks;  // by set
};

// Each stage's own noise power and gain on the quadrature of the whole's
// -3 dB band: the band noise of any order from sums and products.
class BandNoiseModel {
public:
    BandNoiseModel(std::span<const Section> stages, const OpAmp &opamp, const NoiseInputs &inputs)
    {
        const detail::NoiseConstants k(inputs, opamp);
        const BuiltBand band = builtBand(stages, opamp);
        const std::vector<detail::Feature> features = detail::featuresOf(stages, opamp);
        for (const detail::QuadratureNode &node : detail::quadrature(band.fl, band.fh, features)) {
            m_weight.push_back(node.weight);
            for (const Section &s : stages) {
                const detail::StageNoise noise = detail::stageNoise(s, opamp, k, node.frequency);
                m_power.push_back(std::accumulate(noise.power.begin(), noise.power.end(), Wide{0}));
                m_gain2.push_back(noise.gain2);
            }
        }
        m_stageCount = stages.size();
    }

    double rms(std::span<const std::size_t> order) const
    {
        Wide total = 0;
        for (std::size_t i = 0; i < m_weight.size(); ++i) {
            const std::size_t row = i * m_stageCount;
            Wide atOutput = 0;
            for (const std::size_t k : order)
                atOutput = atOutput * m_gain2[row + k] + m_power[row + k];
            total += m_weight[i] * atOutput;
        }
        return static_cast<double>(std::sqrt(total));
    }

private:
    std::size_t m_stageCount = 0;
    std::vector<Wide> m_weight, m_power, m_gain2;  // power and gain2: [point][stage]
};

double decibels(double powerRatio)
{
    return 10 * std::log10(powerRatio);
}

// The largest inner node's peak over the output's, dB.
double innerPeakDb(NodeModel &nodes, std::span<const std::size_t> order)
{
    const double output = nodes.peak(nodes.all()).value;
    double worst = -INFINITY;
    Mask prefix = 0;
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        prefix |= Mask{1} << order[i];
        worst = std::max(worst, decibels(nodes.peak(prefix).value / output));
    }
    return worst;
}

// Each response's sections, in the order given: an hp-lp's sides are
// designed as blocks, each edge by its own side alone.
std::vector<std::vector<std::size_t>> sidesOf(std::span<const Section> stages)
{
    std::array<std::vector<std::size_t>, 3> byResponse;
    for (std::size_t i = 0; i < stages.size(); ++i)
        byResponse[static_cast<std::size_t>(modelOf(stages[i]).response)].push_back(i);
    std::vector<std::vector<std::size_t>> sides;
    for (std::vector<std::size_t> &side : byResponse)
        if (!side.empty())
            sides.push_back(std::move(side));
    return sides;
}

// How many orders keep every side together: the sides in any order, each in any order within.
double ordersTogether(const std::vector<std::vector<std::size_t>> &sides)
{
    double count = std::tgamma(static_cast<double>(sides.size()) + 1);
    for (const std::vector<std::size_t> &side : sides)
        count *= std::tgamma(static_cast<double>(side.size()) + 1);
    return count;
}

// Appends every order of sides[next ...] within each after `prefix`.
void appendOrders(std::vector<std::vector<std::size_t>> &sides, std::size_t next, std::vector<std::size_t> &prefix,
                  std::vector<std::vector<std::size_t>> &orders)
{
    if (next == sides.size()) {
        orders.push_back(prefix);
        return;
    }
    std::vector<std::size_t> &side = sides[next];
    do {
        prefix.insert(prefix.end(), side.begin(), side.end());
        appendOrders(sides, next + 1, prefix, orders);
        prefix.resize(prefix.size() - side.size());
    } while (std::ranges::next_permutation(side).found);
}

// Every order that keeps each side together, in lexicographic order (the given one first).
std::vector<std::vector<std::size_t>> ordersKeepingSides(std::vector<std::vector<std::size_t>> sides)
{
    std::vector<std::vector<std::size_t>> orders;
    std::ranges::sort(sides);
    do {
        std::vector<std::vector<std::size_t>> arranged = sides;
        std::vector<std::size_t> prefix;
        appendOrders(arranged, 0, prefix, orders);
    } while (std::ranges::next_permutation(sides).found);
    std::ranges::sort(orders);
    return orders;
}

}  // namespace

std::vector<StageHeadroom> stageHeadroom(std::span<const Section> stages, const OpAmp &opamp, double fullScale)
{
    NodeModel nodes(stages, opamp);
    const double output = nodes.peak(nodes.all()).value;
    // The input level that puts the output at full scale, as a sine's amplitude.
    const double amplitude = std::numbers::sqrt2 * fullScale / std::sqrt(output);
    const double fm = nodes.frequencyAt(0);
    // A sine the whole passes: above or below its band the output holds no
    // full-scale signal, however fast a high-pass node would then have to move.
    const BuiltBand band = builtBand(stages, opamp);
    const double low = nodes.xAt(band.fl), high = nodes.xAt(band.fh);
    std::vector<StageHeadroom> result;
    Mask prefix = 0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        prefix |= Mask{1} << i;
        const Peak &peak = nodes.peak(prefix);
        const NodePeak node{std::sqrt(peak.value), nodes.frequencyAt(peak.x), decibels(output / peak.value)};
        result.push_back(
            {node, 2 * std::numbers::pi * fm * nodes.peakSlope(prefix, low, high) * amplitude, node.gain * amplitude});
    }
    return result;
}

StageOrder givenOrder(std::span<const Section> stages, const OpAmp &opamp, const NoiseInputs &inputs)
{
    StageOrder given{std::vector<std::size_t>(stages.size()), 0, 0};
    std::iota(given.order.begin(), given.order.end(), std::size_t{0});
    if (stages.size() <= kMaxScoredStages) {
        NodeModel nodes(stages, opamp);
        given.innerPeakDb = innerPeakDb(nodes, given.order);
    }
    given.bandNoise = BandNoiseModel(stages, opamp, inputs).rms(given.order);
    return given;
}

StageOrder bestOrder(std::span<const Section> stages, const OpAmp &opamp, const NoiseInputs &inputs)
{
    const std::vector<std::vector<std::size_t>> sides = sidesOf(stages);
    if (ordersTogether(sides) > static_cast<double>(kMaxOrders))
        return givenOrder(stages, opamp, inputs);
    NodeModel nodes(stages, opamp);
    std::vector<StageOrder> orders;
    double least = INFINITY;
    for (std::vector<std::size_t> &order : ordersKeepingSides(sides)) {
        const double peak = innerPeakDb(nodes, order);
        orders.push_back({std::move(order), peak, 0});
        least = std::min(least, peak);
    }

    const BandNoiseModel noise(stages, opamp, inputs);
    const StageOrder *best = nullptr;
    for (StageOrder &candidate : orders) {
        if (!(candidate.innerPeakDb <= least + kOrderTieDb) && std::isfinite(least))
            continue;
        candidate.bandNoise = noise.rms(candidate.order);
        if (best == nullptr || candidate.bandNoise < best->bandNoise)
            best = &candidate;
    }
    return *best;
}

}  // namespace zentavo::circuit
