// The frequency axis of a response plot: views bounded for zooming, tick
// values a reader can use, and phase drawn without jumps.
#pragma once

#include "circuit/curve.h"
#include "circuit/filter.h"

#include <optional>
#include <utility>
#include <vector>

namespace zentavo::circuit {

// The narrowest view, as high / low: a tenth of a Q = 100 filter's band.
inline constexpr double kNarrowestView = 1.001;

// `wanted` kept within `limits` (moved inside first, then cut) and no
// narrower than `narrowest` (high / low) around its own centre.
Band boundedView(Band wanted, const Band &limits, double narrowest = kNarrowestView);

// `view` zoomed by `factor` on the log axis (above 1 out, below 1 in), with
// the frequency `centre` staying where it is on the axis.
Band scaledView(const Band &view, double factor, double centre);

// The band a zoom-out may reach around an automatic view: two decades more
// each side, and never below 1 mHz or above 1 THz.
Band zoomLimits(const Band &automatic);

// Tick frequencies across `view`, 1-2-5 per decade or evenly in 1-2-5 steps,
// none closer than `spacing` decades: the most ticks that fit; where no such
// list has two, the two ends of the roundest one that are far enough apart;
// where none are, one round value.
std::vector<double> frequencyTicks(const Band &view, double spacing);

// The view that shows every filter's peak and -3 dB band with the skirts
// around them, and `target` with a margin.
Band viewCovering(const std::vector<Figures> &filters, const std::optional<Band> &target);

// The -3 dB edges of a band-pass with centre f0 and bandwidth b: f0 their
// geometric mean, b their difference.
Band bandEdges(double f0, double b);

// The gain axis in dB over the curves shown: a step of 2, 5, 10, 20 or 50 dB
// with at most `maxLines` grid lines (and at least five), from 3 dB above the
// peak down to the lowest gain or 80 dB below the peak, whichever is higher;
// deeper where a curve peaks so far below the others (`lowestPeak`, the least
// of the curves' peaks) that its top 20 dB would be out of sight.
struct GainAxis {
    double bottom, top;
    int lines;
};
GainAxis gainAxis(double peak, double lowestPeak, double lowest, int maxLines);

// Phase in degrees made continuous (no jump of 360), shifted by whole turns
// so that the sample nearest `reference` lies in (-180, 180].
void unwrapPhase(std::vector<ResponsePoint> &curve, double reference);

// Several curves' phases (a cascade's stages and the whole, an ideal and a
// built filter), each continuous and shifted by whole turns so that it starts
// within half a turn of zero: curves that start alike lie on one branch.
void unwrapPhases(std::vector<std::vector<ResponsePoint>> &curves);

}  // namespace zentavo::circuit
