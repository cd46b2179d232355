// Gain and phase over frequency, the window's first plots.
#include "ui/response/plot_kinds.h"

#include "circuit/plot_scale.h"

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

// Every phase on one branch, the built filter's centre near -180 degrees as
// the inverting band-pass has it, so that equal phases coincide.
std::vector<PlotLine> phaseLines(const PlotSource &source, const std::vector<Curve> &curves)
{
    std::vector<std::vector<ResponsePoint>> all;
    for (const Curve &curve : curves)
        all.push_back(curve.points);
    for (const Curve &curve : source.faintCurves)
        all.push_back(curve.points);
    circuit::unwrapPhases(all, source.centre, -180);
    std::vector<PlotLine> lines = faintLines(source, &ResponsePoint::phaseDeg,
                                             std::vector(all.begin() + std::ptrdiff_t(curves.size()), all.end()));
    for (std::size_t i = 0; i < curves.size(); ++i)
        lines.push_back({PlotLine::Role::Curve, curves[i].name, points(all[i], &ResponsePoint::phaseDeg)});
    return lines;
}

AxisRange gainRange(double lowest, double highest)
{
    const circuit::GainAxis axis = circuit::gainAxis(highest, lowest, kMostGridLines);
    return {axis.bottom, axis.top, axis.lines};
}

// Whole 45, 90, 180 ... degree steps around the phases, four at least.
AxisRange phaseRange(double lowest, double highest)
{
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

const std::array<PlotKind, 2> kPlotKinds{{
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
}};

}  // namespace zentavo::response
