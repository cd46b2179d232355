// The figures both the command line and the window show, one row each: the
// caption, unit, precision and JSON key they both read, so that one figure
// is captioned and rounded one way.
#pragma once

#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/filter.h"
#include "circuit/headroom.h"
#include "circuit/noise.h"
#include "circuit/opamp_fit.h"
#include "circuit/section.h"
#include "circuit/time_response.h"
#include "circuit/tolerance.h"

#include <array>
#include <string_view>
#include <vector>

// The captions are Hungarian source texts for Qt's translation tools, which
// find them by this marker; circuit/ itself has no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace zentavo::circuit {

// The translation context of every caption in these tables.
inline constexpr const char *kFigureContext = "Figures";

enum class FigureFormat {
    Si,      // four significant digits with an SI prefix of `unit`: "191.1 µs"
    Fixed,   // `precision` decimals, then `unit`: "63.262 dB"
    Signed,  // the same with its sign: "+0.125 %", "-2.766 dB"
    Plain,   // the shortest digits that read back, then `unit` if any: "10.01"
};

struct FigureRow {
    std::string_view key;  // stable, for the window's cells and tests: "time.settle"
    const char *caption;   // Hungarian source text in kFigureContext
    const char *unit;      // SI unit; empty for a ratio
    FigureFormat format;
    int precision;             // decimals of a Fixed or Signed figure
    const char *suffix;        // after the unit: " rms"
    std::string_view jsonKey;  // the command line's JSON: "settle_s"
};

template <class Figures, class Value = double>
struct FigureOf {
    FigureRow row;
    Value (*value)(const Figures &);
};

// In the order both show them.
extern const std::array<FigureOf<TimeFigures>, 4> kTimeFigures;
// The whole's noise: the band's and the wideband rms, and the signal to noise ratio.
extern const std::array<FigureOf<NoiseFigures>, 3> kNoiseFigures;

// A stage's figures: a band-pass's centre, bandwidth, gain and Q. A low- or
// high-pass has no bandwidth and its f0 is its corner, kCornerFigure.
extern const std::array<FigureOf<Figures>, 4> kFilterFigures;
extern const FigureOf<Figures> kCornerFigure;
// The rows a section of this kind shows, in the order they are shown.
std::vector<FigureOf<Figures>> filterFigures(SectionKind kind);
// A cascade's stage's: its frequency, Q and gain.
std::vector<FigureOf<Figures>> stageFigures(SectionKind kind);

// A figure's error against its target; a cascade's edges' in percent of the
// bandwidth designed.
extern const FigureRow kErrorPercent;

// Where a stage's figures go with its parts' tolerance, in percent: f0, Q, G
// (a low- or high-pass's f0 is kCornerDeviation).
extern const std::array<FigureOf<Deviations, Range>, 3> kDeviationFigures;
extern const FigureOf<Deviations, Range> kCornerDeviation;
std::vector<FigureOf<Deviations, Range>> deviationFigures(SectionKind kind);

// A cascade's whole: its edges, centre, bandwidth and gain, each with an
// error against the band asked for; and its ripple.
extern const std::array<FigureOf<CascadeFigures>, 5> kBandFigures;
extern const FigureOf<CascadeFigures> kRippleFigure;
// Where the whole's edges and gain go with the tolerance, in percent.
extern const std::array<FigureOf<CascadeDeviations, Range>, 3> kSpreadFigures;

// What the filter needs of the op-amp: the GBW, or the open-loop gain when no
// GBW is enough.
extern const FigureRow kGbwNeeded;
extern const FigureRow kA0Needed;

// A cascade's stage output: its peak gain from the input, and how far that
// peak stays under the output's.
extern const FigureOf<NodePeak> kNodePeak;
extern const FigureOf<NodePeak> kNodeHeadroom;

// A sensitivity d ln(figure) / d ln(part).
extern const FigureRow kSensitivity;

// The catalogue fit's columns, one for each check in FitCheck's order: what
// the part has and what the filter needs, in the row's unit over `scale`.
struct FitColumn {
    FitCheck what;
    FigureRow row;
    double scale;  // the row's unit in SI: 1e6 for "V/µs"
};
extern const std::array<FitColumn, 7> kFitColumns;
const FitColumn &fitColumn(FitCheck what);

// The fit's other columns and words.
struct FitWords {
    const char *name, *fits, *yes, *no;
};
extern const FitWords kFitWords;

}  // namespace zentavo::circuit
