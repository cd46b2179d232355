// Gain, phase, group delay and noise density over frequency, and the step
// response over time: the rows of the window's plot.
#include "ui/response/plot_kinds.h"

#include "circuit/noise.h"
#include "circuit/plot_scale.h"
#include "circuit/time_response.h"
#include "circuit/units.h"

#include <QCoreApplication>
#include <cmath>

namespace zentavo::response {

namespace {

using circuit::ResponsePoint;

constexpr int kMostGridLines = 11;

std::vector<QPointF> points(const std::vector<ResponsePoint> &curve, double ResponsePoint::*value)
{
    std::vector<QPointF> result;
    result.reserve(curve.size());
    for (const ResponsePoint &p : curve)
        result.emplace_back(p.frequency, p.*value);
    return result;
}

std::vector<PlotLine> faintLines(const PlotSource &source, double ResponsePoint::*value,
                                 std::vector<std::vector<ResponsePoint>> faint)
{
    std::vector<PlotLine> lines;
    for (std::size_t i = 0; i < faint.size(); ++i)
        lines.push_back({PlotLine::Role::Faint, source.faintCurves[i].name, points(faint[i], value)});
    return lines;
}

std::vector<PlotLine> gainLines(const PlotSource &source, const std::vector<Curve> &curves)
{
    std::vector<std::vector<ResponsePoint>> faint;
    for (const Curve &curve : source.faintCurves)
        faint.push_back(curve.points);
    std::vector<PlotLine> lines = faintLines(source, &ResponsePoint::gainDb, std::move(faint));
    for (const Curve &curve : curves)
        lines.push_back({PlotLine::Role::Curve, curve.name, points(curve.points, &ResponsePoint::gainDb)});
    return lines;
}

// Every phase on one branch, each starting within half a turn of zero: the
// inverting band-pass's -90 degrees below its band, a cascade's stages alike.
std::vector<PlotLine> phaseLines(const PlotSource &source, const std::vector<Curve> &curves)
{
    std::vector<std::vector<ResponsePoint>> all;
    for (const Curve &curve : curves)
        all.push_back(curve.points);
    for (const Curve &curve : source.faintCurves)
        all.push_back(curve.points);
    circuit::unwrapPhases(all);
    std::vector<PlotLine> lines = faintLines(source, &ResponsePoint::phaseDeg,
                                             std::vector(all.begin() + std::ptrdiff_t(curves.size()), all.end()));
    for (std::size_t i = 0; i < curves.size(); ++i)
        lines.push_back({PlotLine::Role::Curve, curves[i].name, points(all[i], &ResponsePoint::phaseDeg)});
    return lines;
}

// The group delay of each curve's stages at its frequencies, by the engine.
std::vector<QPointF> delayPoints(const Curve &curve)
{
    std::vector<double> frequencies;
    frequencies.reserve(curve.points.size());
    for (const ResponsePoint &p : curve.points)
        frequencies.push_back(p.frequency);
    const std::vector<double> delays = circuit::groupDelays(curve.stages, curve.opamp, frequencies);
    std::vector<QPointF> result;
    result.reserve(delays.size());
    for (std::size_t i = 0; i < delays.size(); ++i)
        result.emplace_back(frequencies[i], delays[i]);
    return result;
}

std::vector<PlotLine> delayLines(const PlotSource &source, const std::vector<Curve> &curves)
{
    std::vector<PlotLine> lines;
    for (const Curve &curve : source.faintCurves)
        lines.push_back({PlotLine::Role::Faint, curve.name, delayPoints(curve)});
    for (const Curve &curve : curves)
        lines.push_back({PlotLine::Role::Curve, curve.name, delayPoints(curve)});
    return lines;
}

std::vector<QPointF> timePoints(const std::vector<double> &time, const std::vector<double> &values)
{
    std::vector<QPointF> result;
    result.reserve(time.size());
    for (std::size_t i = 0; i < time.size() && i < values.size(); ++i)
        result.emplace_back(time[i], values[i]);
    return result;
}

// The burst behind, the step in front and read out: the built filter with the op-amp.
std::vector<PlotLine> stepLines(const PlotSource &source, const std::vector<Curve> &)
{
    const QString fm = QString::fromStdString(circuit::siText(source.burstFrequency, "Hz"));
    const circuit::TimeCurves &time = source.time;
    return {{PlotLine::Role::Curve,
             QCoreApplication::translate("zentavo::response::ResponsePlot", "Szinusz fm = %1 frekvencián").arg(fm),
             timePoints(time.time, time.burst)},
            {PlotLine::Role::Curve, QCoreApplication::translate("zentavo::response::ResponsePlot", "Egységugrásra"),
             timePoints(time.time, time.step)}};
}

// A density's true values: where it falls below the axis (kLogAxisDepth
// under the total's peak) the plot's edge cuts it off.
std::vector<QPointF> densityPoints(const std::vector<double> &frequency, const std::vector<double> &density)
{
    std::vector<QPointF> result;
    result.reserve(frequency.size());
    for (std::size_t i = 0; i < frequency.size() && i < density.size(); ++i)
        if (density[i] > 0)
            result.emplace_back(frequency[i], density[i]);
    return result;
}

// One stage: each source and the total; a cascade: each stage's share and the
// total. The total is last, read out.
std::vector<PlotLine> noiseLines(const PlotSource &source, const std::vector<Curve> &)
{
    const circuit::NoiseCurves &noise = source.noise;
    if (noise.total.empty())
        return {};
    // A line wholly under the axis would be a legend entry with nothing drawn.
    const double floor = *std::ranges::max_element(noise.total) * kLogAxisDepth;
    std::vector<PlotLine> lines;
    const auto add = [&](const QString &name, const std::vector<double> &density) {
        if (std::ranges::any_of(density, [floor](double d) { return d > floor; }))
            lines.push_back({PlotLine::Role::Curve, name, densityPoints(noise.frequency, density)});
    };
    if (noise.stageTotal.size() == 1) {
        const std::span<const std::string_view> keys = noise.keys.front();
        for (std::size_t s = 0; s < keys.size(); ++s) {
            const QString name = QString::fromLatin1(keys[s].data(), qsizetype(keys[s].size()));
            add(keys[s].front() == 'r' ? name.toUpper() : name, noise.sources.front()[s]);
        }
    } else {
        for (std::size_t s = 0; s < noise.stageTotal.size(); ++s)
            add(QCoreApplication::translate("Analysis", "%1. fokozat").arg(s + 1), noise.stageTotal[s]);
    }
    lines.push_back({PlotLine::Role::Curve, QCoreApplication::translate("zentavo::response::ResponsePlot", "Összesen"),
                     densityPoints(noise.frequency, noise.total)});
    return lines;
}

// Steps of 1, 2 or 5 times a power of ten, at most kMostGridLines lines.
AxisRange linearRange(double lowest, double highest)
{
    if (!(highest > lowest))
        highest = lowest + std::max(std::abs(lowest), 1e-12);
    const double rough = (highest - lowest) / (kMostGridLines - 1);
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double step : {decade, 2 * decade, 5 * decade, 10 * decade}) {
        const double low = std::floor(lowest / step) * step, high = std::ceil(highest / step) * step;
        const int lines = int(std::lround((high - low) / step)) + 1;
        if (lines <= kMostGridLines)
            return {low, high, lines};
    }
    return {lowest, highest, 2};
}

AxisRange valuesRange(const AxisValues &values)
{
    return linearRange(values.lowest, values.highest);
}

// From zero: a delay is read against none.
AxisRange delayRange(const AxisValues &values)
{
    return linearRange(std::min(values.lowest, 0.0), std::max(values.highest, 0.0));
}

AxisRange gainRange(const AxisValues &values)
{
    const circuit::GainAxis axis = circuit::gainAxis(values.highest, values.lowestPeak, values.lowest, kMostGridLines);
    return {axis.bottom, axis.top, axis.lines};
}

// Whole 45, 90, 180 ... degree steps around the phases, four at least.
AxisRange phaseRange(const AxisValues &values)
{
    const double lowest = values.lowest, highest = values.highest;
    constexpr int kFewestSteps = 4;
    AxisRange range{};
    for (double step = 45;; step *= 2) {
        range.high = std::ceil(highest / step) * step;
        range.low = std::min(std::floor(lowest / step) * step, range.high - kFewestSteps * step);
        range.lines = int(std::lround((range.high - range.low) / step)) + 1;
        if (range.lines <= kMostGridLines || !std::isfinite(step))
            return range;
    }
}

constexpr AxisKind kFrequencyAxis{AxisScale::Log, "Hz", true,
                                  QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Frekvencia (%1)")};

}  // namespace

const std::array<PlotKind, 5> kPlotKinds{{
    {"gain",
     QT_TRANSLATE_NOOP("zentavo::response::Window", "Erősítés"),
     kFrequencyAxis,
     {AxisScale::Linear, "dB", false, QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Erősítés (%1)"), gainRange},
     gainLines,
     true,
     QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Frekvencia: %1, erősítés: %2")},
    {"phase",
     QT_TRANSLATE_NOOP("zentavo::response::Window", "Fázis"),
     kFrequencyAxis,
     {AxisScale::Linear, "°", false, QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Fázis (%1)"), phaseRange},
     phaseLines,
     false,
     QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Frekvencia: %1, fázis: %2")},
    {"delay",
     QT_TRANSLATE_NOOP("zentavo::response::Window", "Csoportkésleltetés"),
     kFrequencyAxis,
     {AxisScale::Linear, "s", true, QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Csoportkésleltetés (%1)"),
      delayRange},
     delayLines,
     false,
     QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Frekvencia: %1, késleltetés: %2")},
    {"step",
     QT_TRANSLATE_NOOP("zentavo::response::Window", "Ugrásválasz"),
     {AxisScale::Linear, "s", true, QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Idő (%1)"), valuesRange},
     {AxisScale::Linear, "V", true, QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Kimenet (%1)"), valuesRange},
     stepLines,
     false,
     QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Idő: %1, kimenet: %2"),
     &PlotSource::timeView,
     true},
    {"noise",
     QT_TRANSLATE_NOOP("zentavo::response::Window", "Zaj"),
     kFrequencyAxis,
     {AxisScale::Log, "V/√Hz", true, QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Kimeneti zajsűrűség (%1)")},
     noiseLines,
     false,
     QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Frekvencia: %1, zajsűrűség: %2")},
}};

}  // namespace zentavo::response
