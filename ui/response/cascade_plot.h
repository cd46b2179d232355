// The cascade's plot: the whole response (ideal design, standard parts, with
// the op-amp), each stage's curve faint, the target band shaded, the realised
// band at its edge level, and a readout under the pointer.
#pragma once

#include "circuit/prototype.h"
#include "ui/response/cascade_analysis.h"
#include "ui/response/plot_common.h"

#include <QChartView>
#include <array>

class QAreaSeries;
class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace zentavo::response {

class CascadePlot : public QChartView {
    Q_OBJECT
public:
    explicit CascadePlot(QWidget *parent = nullptr);

    void showAnalysis(const CascadeAnalysis &analysis);

    // The legend as rich text: a coloured mark and the name of each entry.
    QString legendText() const { return m_legend; }

    // "Frekvencia: 10.02 kHz, erősítés: -0.41 dB" of the built cascade with
    // the op-amp, for a point in the view's coordinates; empty outside the plot.
    QString readoutAt(const QPointF &position) const;

signals:
    void readoutChanged(const QString &text);
    void legendChanged(const QString &richText);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLineSeries *addSeries(QLineSeries *series, const QPen &pen);
    void showFrequencyAxis();
    void showMarks(const CascadeAnalysis &analysis);

    std::array<QLineSeries *, 3> m_curves{};
    std::array<QLineSeries *, circuit::kMaxOrder> m_stages{};
    QLineSeries *m_band = nullptr;  // the built band as a bracket at its edge level
    QLineSeries *m_targetTop = nullptr, *m_targetBottom = nullptr;
    QAreaSeries *m_target = nullptr;
    QCategoryAxis *m_frequency = nullptr;  // log10 of the frequency in Hz
    QValueAxis *m_gain = nullptr;
    Band m_view{0, 0};
    FrequencyUnit m_unit{1, "Hz"};  // of the axis's labels
    QString m_legend;
    std::vector<circuit::ResponsePoint> m_readoutCurve;
};

}  // namespace zentavo::response
