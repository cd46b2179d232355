// The plots the window offers, one row each: what the row draws from the
// plot's source, on which axes in which units, and how a point reads out.
// The plot and the window's selector know nothing else of them, so a new
// plot is a new row (docs/hacking.md, "Adding a plot").
#pragma once

#include "ui/response/plot_source.h"

#include <QPointF>
#include <QString>
#include <array>
#include <vector>

namespace zentavo::response {

enum class AxisScale { Linear, Log };

// How far a log y axis reaches under the highest value drawn: a density far
// below the total says nothing, and the axis would stretch over empty decades.
inline constexpr double kLogAxisDepth = 1e-4;

// The y axis's extent and its grid lines, from the lowest and highest value drawn.
struct AxisRange {
    double low, high;
    int lines;
};

// What an axis is fitted to: the values drawn, and the least of the lines'
// largest values (a line must not vanish below the others). On x: the view.
struct AxisValues {
    double lowest, highest, lowestPeak;
};

struct AxisKind {
    AxisScale scale;
    const char *unit;  // SI unit of the values: "Hz", "dB", "°", "s", "V", "V/√Hz"
    bool prefixed;     // labels in a prefixed unit ("kHz", "µs"); never for dB or degrees
    // Translated in the plot's context; %1 stands for the (prefixed) unit.
    const char *title;
    // A linear axis's range and grid (x: of the view); a log axis spans whole
    // decades of what is drawn.
    AxisRange (*range)(const AxisValues &values) = nullptr;
};

// A line to draw: points in the axes' SI units (x in Hz or s, y in dB, °, V...).
struct PlotLine {
    enum class Role { Faint, Curve };
    Role role;
    QString name;
    std::vector<QPointF> points;
};

struct PlotKind {
    const char *key;      // stable: settings and tests name the plot by it
    const char *caption;  // the selector's text, translated in the window's context
    AxisKind x, y;
    // The lines of `curves` (the source's, or sampled again for a zoom) and
    // of the source's faint curves: what to compute for this plot.
    std::vector<PlotLine> (*lines)(const PlotSource &source, const std::vector<Curve> &curves);
    // Band and centre marks drawn at dB levels; otherwise over the axis's height.
    bool levelMarks;
    // "Frekvencia: %1, erősítés: %2", translated in the plot's context.
    const char *readout;
    // The source's automatic view of the x axis: its frequencies, or its time span.
    Band PlotSource::*view = &PlotSource::view;
    // Lines that swing across the plot's height in many columns (a ringing
    // step): drawn a pixel wide, which keeps the swings apart and takes
    // antialiasing's fast path, where a wider pen's costs rise with every
    // pixel of height each column spans.
    bool swinging = false;
};

extern const std::array<PlotKind, 5> kPlotKinds;

}  // namespace zentavo::response
