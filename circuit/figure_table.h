// The figures both the command line and the window show, one row each: the
// caption, unit, precision and JSON key they both read, so that one figure
// is captioned and rounded one way.
#pragma once

#include "circuit/noise.h"
#include "circuit/time_response.h"

#include <array>
#include <string_view>

// The captions are Hungarian source texts for Qt's translation tools, which
// find them by this marker; circuit/ itself has no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace zentavo::circuit {

// The translation context of every caption in this table.
inline constexpr const char *kFigureContext = "Figures";

enum class FigureFormat {
    Si,     // four significant digits with an SI prefix of `unit`: "191.1 µs"
    Fixed,  // `precision` decimals, then `unit`: "63.262 dB"
};

struct FigureRow {
    std::string_view key;  // stable, for the window's cells and tests: "time.settle"
    const char *caption;   // Hungarian source text in kFigureContext
    const char *unit;      // SI unit
    FigureFormat format;
    int precision;             // decimals of a Fixed figure
    const char *suffix;        // after the unit: " rms"
    std::string_view jsonKey;  // the command line's JSON: "settle_s"
};

template <class Figures>
struct FigureOf {
    FigureRow row;
    double (*value)(const Figures &);
};

// In the order both show them.
extern const std::array<FigureOf<TimeFigures>, 4> kTimeFigures;
// The whole's noise: the band's and the wideband rms, and the signal to noise ratio.
extern const std::array<FigureOf<NoiseFigures>, 3> kNoiseFigures;

}  // namespace zentavo::circuit
