// The cascade's plot: the whole response (ideal design, standard parts, with
// the op-amp), each stage's curve faint, the target band shaded, the realised
// band at its edge level, and a readout under the pointer.
#pragma once

#include "circuit/prototype.h"
#include "ui/response/cascade_analysis.h"

#include <QChartView>
#include <array>

class QAreaSeries;
class QLineSeries;
class QLogValueAxis;
class QValueAxis;

namespace zentavo::response {

class CascadePlot : public QChartView {
    Q_OBJECT
public:
    explicit CascadePlot(QWidget *parent = nullptr);

    void showAnalysis(const CascadeAnalysis &analysis);

    // The plot as an "svg" drawing or a "png" picture; empty when it fails.
    QByteArray picture(const char *format);

    // "Frekvencia: 10.02 kHz, erősítés: -0.41 dB" of the built cascade with
    // the op-amp, for a point in the view's coordinates; empty outside the plot.
    QString readoutAt(const QPointF &position) const;

signals:
    void readoutChanged(const QString &text);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLineSeries *addSeries(QLineSeries *series, const QPen &pen);
    void setFrequencyRange(const Band &view, double fm);
    void showMarks(const CascadeAnalysis &analysis);

    std::array<QLineSeries *, 3> m_curves{};
    std::array<QLineSeries *, circuit::kMaxOrder> m_stages{};
    QLineSeries *m_band = nullptr;  // the built band as a bracket at its edge level
    QLineSeries *m_targetTop = nullptr, *m_targetBottom = nullptr;
    QAreaSeries *m_target = nullptr;
    QLogValueAxis *m_frequency = nullptr;
    QValueAxis *m_gain = nullptr;
    double m_unit = 1;  // Hz per unit of the frequency axis
    std::vector<circuit::ResponsePoint> m_readoutCurve;
};

}  // namespace zentavo::response
