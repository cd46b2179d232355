// The response plot: gain and phase of each curve against frequency on a log
// axis, with the centre frequency, the -3 dB band and the target band marked,
// and a readout of the built filter's gain under the pointer.
#pragma once

#include "ui/response/analysis.h"

#include <QChartView>
#include <array>

class QAreaSeries;
class QLineSeries;
class QLogValueAxis;
class QValueAxis;

namespace zentavo::response {

class ResponsePlot : public QChartView {
    Q_OBJECT
public:
    explicit ResponsePlot(QWidget *parent = nullptr);

    void showAnalysis(const Analysis &analysis);

    // The plot alone, as drawn now: a vector drawing, or a picture at the
    // screen's pixel density.
    bool saveSvg(const QString &path) const;
    bool savePng(const QString &path);

    // "Frekvencia: 1.002 kHz, erősítés: 5.98 dB" for a point in the view's
    // coordinates; empty outside the plot area.
    QString readoutAt(const QPointF &position) const;

signals:
    void readoutChanged(const QString &text);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct CurveSeries {
        QLineSeries *gain = nullptr;
        QLineSeries *phase = nullptr;
    };

    void createAxes();
    QLineSeries *addSeries(QLineSeries *series, QValueAxis *yAxis, const QPen &pen);
    void showCurves(const Analysis &analysis);
    void showMarks(const Analysis &analysis);
    void setFrequencyRange(const Band &view, double f0);

    std::array<CurveSeries, 3> m_curves;
    QLineSeries *m_centre = nullptr;  // f0: a line up to the peak
    QLineSeries *m_band = nullptr;    // the -3 dB band as a bracket at its level
    QLineSeries *m_targetTop = nullptr, *m_targetBottom = nullptr;
    QAreaSeries *m_target = nullptr;  // FL..FH shaded
    QLogValueAxis *m_frequency = nullptr;
    QValueAxis *m_gain = nullptr;
    QValueAxis *m_phase = nullptr;
    double m_unit = 1;  // Hz per unit of the frequency axis
    std::vector<circuit::ResponsePoint> m_readoutCurve;
};

}  // namespace zentavo::response
