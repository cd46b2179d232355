// Both analyses as the plot's source: the single filter's curves with its
// centre, -3 dB band and target, the cascade's with its stages and edges.
#include "ui/response/plot_source.h"

#include "circuit/prototype.h"
#include "ui/response/cascade_analysis.h"

#include <QCoreApplication>
#include <cmath>

namespace zentavo::response {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("zentavo::response::ResponsePlot", text);
}

// What both analyses hand the plot alike: their curves and view, and their
// time and noise curves.
template <class EitherAnalysis>
PlotSource sharedSource(const EitherAnalysis &analysis)
{
    PlotSource source;
    source.curves = analysis.curves;
    source.view = analysis.view;
    const circuit::TimeResponse &time = analysis.time;
    source.time = time.curves;
    source.burstFrequency = time.figures.fm;
    if (!time.curves.time.empty())
        source.timeView = {time.curves.time.front(), time.curves.time.back()};
    source.noise = analysis.noiseCurves;
    return source;
}

}  // namespace

PlotSource plotSource(const Analysis &analysis)
{
    PlotSource source = sharedSource(analysis);
    const circuit::Figures &built = analysis.report.withOpAmp;
    source.centre = built.f0;
    source.peakDb = 20 * std::log10(built.g);
    source.band = circuit::halfPowerBand(analysis.curves.back().points);
    source.bandLevelDb = *source.peakDb - 10 * std::log10(2.0);
    source.bandName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "−3 dB sáv"));
    source.target = analysis.targetBand;
    source.targetName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "tervezett sáv"));
    source.resample = [curves = analysis.curves](const Band &view) {
        std::vector<Curve> sampled = curves;
        for (Curve &curve : sampled)
            curve.points = sampleCurve(curve, view);
        return sampled;
    };
    return source;
}

PlotSource plotSource(const CascadeAnalysis &analysis)
{
    PlotSource source = sharedSource(analysis);
    source.faintCurves = analysis.stageCurves;
    source.faintName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Fokozatok (halvány)"));
    const circuit::CascadeFigures &built = analysis.withOpAmp;
    source.centre = std::sqrt(built.fl * built.fh);
    source.band = Band{built.fl, built.fh};
    source.bandLevelDb = 20 * std::log10(built.g * circuit::edgeLevel(analysis.design.request.prototype));
    source.bandName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Megvalósult sáv"));
    source.target = analysis.target;
    source.targetName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Cél: FL … FH"));
    return source;
}

}  // namespace zentavo::response
