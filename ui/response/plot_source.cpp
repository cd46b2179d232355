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

void setTime(PlotSource &source, const std::optional<circuit::TimeResponse> &time)
{
    if (!time)
        return;
    source.time = time->curves;
    source.burstFrequency = time->figures.fm;
    if (!time->curves.time.empty())
        source.timeView = {time->curves.time.front(), time->curves.time.back()};
}

}  // namespace

PlotSource plotSource(const Analysis &analysis)
{
    PlotSource source;
    source.curves = analysis.curves;
    const circuit::Figures &built = analysis.stage().withOpAmp;
    source.centre = built.f0;
    source.peakDb = 20 * std::log10(built.g);
    source.band = circuit::halfPowerBand(analysis.curves.back().points);
    source.bandLevelDb = *source.peakDb - 10 * std::log10(2.0);
    source.bandName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "−3 dB sáv"));
    source.target = analysis.targetBand;
    source.targetName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "tervezett sáv"));
    source.view = analysis.view;
    setTime(source, analysis.figures.timeCurves);
    source.noise = analysis.noiseCurves;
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
    PlotSource source;
    source.curves = analysis.curves;
    source.faintCurves = analysis.stageCurves;
    source.faintName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Fokozatok (halvány)"));
    const circuit::CascadeFigures &built = analysis.figures.withOpAmp;
    source.centre = std::sqrt(built.fl * built.fh);
    source.band = Band{built.fl, built.fh};
    source.bandLevelDb = 20 * std::log10(built.g * circuit::edgeLevel(analysis.design().request.prototype));
    source.bandName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Megvalósult sáv"));
    source.target = analysis.target;
    source.targetName = translated(QT_TRANSLATE_NOOP("zentavo::response::ResponsePlot", "Cél: FL … FH"));
    source.view = analysis.view;
    setTime(source, analysis.figures.timeCurves);
    source.noise = analysis.noiseCurves;
    return source;
}

}  // namespace zentavo::response
