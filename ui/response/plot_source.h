// What the plot draws from, whichever analysis it shows: curves and marks in
// SI units. A plot kind (plot_kinds.h) picks from it what its axes show.
#pragma once

#include "ui/response/analysis.h"

#include <functional>
#include <optional>
#include <vector>

namespace zentavo::response {

struct PlotSource {
    // The last is the built filter with the op-amp: what the plot marks and reads out.
    std::vector<Curve> curves;
    // Drawn faint behind the curves (a cascade's stages) under one legend entry.
    std::vector<Curve> faintCurves;
    QString faintName;
    double centre = 0;             // Hz: the built filter's centre, where the phases are put on one branch
    std::optional<double> peakDb;  // the built filter's peak, marked by a line at `centre` up to it
    std::optional<Band> band;      // the built band, a bracket at `bandLevelDb`
    double bandLevelDb = 0;
    QString bandName;
    std::optional<Band> target;  // the band aimed at, shaded
    QString targetName;
    Band view{1, 10};  // the automatic view
    // The built filter's step and burst, and the time they span (s).
    circuit::TimeCurves time;
    double burstFrequency = 0;  // Hz
    Band timeView{0, 1};
    // The output's noise density over the view: total, by stage, by source.
    circuit::NoiseCurves noise;
    // The curves sampled again over a zoomed view; without it a zoom shows
    // the points already there.
    std::function<std::vector<Curve>(const Band &)> resample;
};

PlotSource plotSource(const Analysis &analysis);

}  // namespace zentavo::response
