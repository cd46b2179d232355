// Everything here works in log10 of the frequency, as the axis is drawn.
#include "circuit/plot_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace zentavo::circuit {

namespace {

constexpr double kLowestFrequency = 1e-3;
constexpr double kHighestFrequency = 1e12;
constexpr double kLimitMarginDecades = 2;

std::vector<double> logTicks(const Band &view, std::span<const double> mantissas, int decadeStep)
{
    std::vector<double> ticks;
    const int first = int(std::floor(std::log10(view.low)));
    const int last = int(std::ceil(std::log10(view.high)));
    for (int exponent = first; exponent <= last; ++exponent) {
        if (exponent % decadeStep != 0)
            continue;
        for (const double mantissa : mantissas) {
            const double tick = mantissa * std::pow(10.0, exponent);
            if (tick >= view.low && tick <= view.high)
                ticks.push_back(tick);
        }
    }
    return ticks;
}

std::vector<double> evenTicks(const Band &view, double step)
{
    std::vector<double> ticks;
    const double first = std::ceil(view.low / step);
    const double last = std::floor(view.high / step);
    if (!(last - first < 1000))
        return ticks;
    for (double n = first; n <= last; ++n)
        ticks.push_back(n * step);
    return ticks;
}

bool spaced(const std::vector<double> &ticks, double spacing)
{
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        if (std::log10(ticks[i] / ticks[i - 1]) < spacing)
            return false;
    }
    return ticks.size() >= 2;
}

}  // namespace

Band boundedView(Band wanted, const Band &limits, double narrowest)
{
    if (!(wanted.low > 0) || !(wanted.high >= wanted.low) || !std::isfinite(wanted.high))
        return limits;
    const double centre = std::sqrt(wanted.low * wanted.high);
    if (wanted.high / wanted.low < narrowest)
        wanted = {centre / std::sqrt(narrowest), centre * std::sqrt(narrowest)};
    if (wanted.low < limits.low)
        wanted = {limits.low, wanted.high * (limits.low / wanted.low)};
    if (wanted.high > limits.high)
        wanted = {wanted.low * (limits.high / wanted.high), limits.high};
    return {std::max(wanted.low, limits.low), std::min(wanted.high, limits.high)};
}

Band scaledView(const Band &view, double factor, double centre)
{
    const double low = std::log10(view.low), high = std::log10(view.high), c = std::log10(centre);
    return {std::pow(10.0, c + (low - c) * factor), std::pow(10.0, c + (high - c) * factor)};
}

Band zoomLimits(const Band &automatic)
{
    const double margin = std::pow(10.0, kLimitMarginDecades);
    return {std::clamp(automatic.low / margin, kLowestFrequency, kHighestFrequency),
            std::clamp(automatic.high * margin, kLowestFrequency, kHighestFrequency)};
}

std::vector<double> frequencyTicks(const Band &view, double spacing)
{
    static constexpr std::array<double, 9> kAll{1, 2, 3, 4, 5, 6, 7, 8, 9};
    static constexpr std::array<double, 3> kOneTwoFive{1, 2, 5};
    static constexpr std::array<double, 1> kOne{1};
    std::vector<std::vector<double>> candidates{logTicks(view, kAll, 1), logTicks(view, kOneTwoFive, 1)};
    for (const int decadeStep : {1, 2, 5, 10, 20, 50, 100})
        candidates.push_back(logTicks(view, kOne, decadeStep));
    // Evenly spaced steps read best across a fraction of a decade; a view of
    // no width (a plot not laid out yet) has none.
    const double width = view.high - view.low;
    if (std::isfinite(width) && width > 0) {
        const int top = int(std::floor(std::log10(width)));
        for (int exponent = top - 4; exponent <= top; ++exponent)
            for (const double mantissa : kOneTwoFive)
                candidates.push_back(evenTicks(view, mantissa * std::pow(10.0, exponent)));
    }
    const std::vector<double> *best = nullptr;
    for (const auto &ticks : candidates) {
        if (spaced(ticks, spacing) && (!best || ticks.size() > best->size()))
            best = &ticks;
    }
    if (best)
        return *best;
    // Two at least where two fit: the ends of the roundest list that has them far enough apart.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (it->size() >= 2 && std::log10(it->back() / it->front()) >= spacing)
            return {it->front(), it->back()};
    // Room for one label only: the roundest value in the view.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (!it->empty())
            return {it->front()};
    }
    return {};
}

Band bandEdges(double f0, double b)
{
    const double low = (std::sqrt(b * b + 4 * f0 * f0) - b) / 2;
    return {low, low + b};
}

Band viewCovering(const std::vector<Figures> &filters, const std::optional<Band> &target)
{
    Band view{INFINITY, 0};
    for (const Figures &figures : filters) {
        // About 4/Q decades either side of f0 (at most two): the skirts of a
        // broad filter, and more than a line for a sharp one's band.
        const double span = std::pow(10.0, std::clamp(4 / figures.q, 0.002, 2.0));
        const Band edges = bandEdges(figures.f0, figures.b);
        view.low = std::min({view.low, figures.f0 / span, edges.low / 1.1});
        view.high = std::max({view.high, figures.f0 * span, edges.high * 1.1});
    }
    if (target) {
        view.low = std::min(view.low, target->low / 1.02);
        view.high = std::max(view.high, target->high * 1.02);
    }
    return view;
}

void unwrapPhase(std::vector<ResponsePoint> &curve, double reference)
{
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const double jump = curve[i].phaseDeg - curve[i - 1].phaseDeg;
        curve[i].phaseDeg -= 360 * std::round(jump / 360);
    }
    if (curve.empty())
        return;
    const auto nearest = std::ranges::min_element(
        curve, {}, [reference](const ResponsePoint &p) { return std::abs(std::log(p.frequency / reference)); });
    const double turns = std::ceil((nearest->phaseDeg - 180) / 360);
    for (ResponsePoint &p : curve)
        p.phaseDeg -= 360 * turns;
}

GainAxis gainAxis(double peak, double lowestPeak, double lowest, int maxLines)
{
    if (!std::isfinite(peak) || !std::isfinite(lowestPeak) || !std::isfinite(lowest))
        return {-80, 0, 9};
    constexpr double kDepth = 80, kTopInSight = 20, kHeadroom = 3;
    constexpr int kFewestSteps = 4;
    const double floor = std::max(lowest, std::min(peak - kDepth, lowestPeak - kTopInSight));
    const double ceiling = peak + kHeadroom;
    GainAxis axis{};
    for (const double step : {2.0, 5.0, 10.0, 20.0, 50.0}) {
        axis.top = std::ceil(ceiling / step) * step;
        axis.bottom = std::min(std::floor(floor / step) * step, axis.top - kFewestSteps * step);
        axis.lines = int(std::lround((axis.top - axis.bottom) / step)) + 1;
        if (axis.lines <= maxLines)
            break;
    }
    return axis;
}

void unwrapPhases(std::vector<std::vector<ResponsePoint>> &curves)
{
    for (std::vector<ResponsePoint> &curve : curves)
        if (!curve.empty())
            unwrapPhase(curve, curve.front().frequency);
}

}  // namespace zentavo::circuit
