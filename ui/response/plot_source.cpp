// The analysis as the plot's source: its curves, a cascade's stages faint
// behind them, its centre, band and target.
#include "ui/response/plot_source.h"

#include "circuit/prototype.h"

#include <QCoreApplication>
#include <cmath>

namespace zentavo::response {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("zentavo::response::ResponsePlot", text);
}

void setTime(PlotSource &source, const circuit::Analysis &figures)
{
    if (!figures.timeCurves || !figures.time)
        return;
    source.time = *figures.timeCurves;
    source.burstFrequency = figures.time->fm;
    if (!source.time.time.empty())
        source.timeView = {source.time.time.front(), source.time.time.back()};
}

}  // namespace

// The marks differ only by what a band is: one stage's -3 dB band about its
// peak, or a cascade's edges at its shape's level.
PlotSource plotSource(const Analysis &analysis)
{
    PlotSource source;
    source.curves = analysis.curves;
    source.faintCurves = analysis.stageCurves;
    source.faintName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Fokozatok (halvány)"));
    source.target = analysis.targetBand;
    source.view = analysis.view;
    setTime(source, analysis.figures);
    source.noise = analysis.noiseCurves;
    if (analysis.figures.cascade) {
        const circuit::CascadeFigures &built = analysis.figures.withOpAmp;
        source.centre = std::sqrt(built.fl * built.fh);
        source.band = Band{built.fl, built.fh};
        source.bandLevelDb = 20 * std::log10(built.g * circuit::edgeLevel(analysis.design().request.prototype));
        source.bandName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Megvalósult sáv"));
        source.targetName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Cél: FL … FH"));
        return source;
    }
    const circuit::Figures &built = analysis.stage().withOpAmp;
    source.centre = built.f0;
    source.peakDb = 20 * std::log10(built.g);
    source.band = circuit::halfPowerBand(analysis.curves.back().points);
    source.bandLevelDb = *source.peakDb - 10 * std::log10(2.0);
    source.bandName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "−3 dB sáv"));
    source.targetName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "tervezett sáv"));
    source.resample = [curves = analysis.curves](const Band &view) {
        std::vector<Curve> sampled = curves;
        for (Curve &curve : sampled)
            curve.points = sampleCurve(curve, view);
        return sampled;
    };
    return source;
}

}  // namespace zentavo::response
