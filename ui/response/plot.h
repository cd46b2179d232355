// The response plot: gain and phase of each curve against frequency on a log
// axis, with the centre frequency, the -3 dB band and the target band marked.
// A rubber band, the wheel, +/- and the context menu zoom within bounds; a
// double-click, Home or the menu return to the automatic view; the arrow keys
// move a read-out cursor along the built filter's curve.
#pragma once

#include "ui/response/analysis.h"

#include <QChartView>
#include <array>

class QAreaSeries;
class QCategoryAxis;
class QLineSeries;
class QRubberBand;
class QScatterSeries;
class QValueAxis;

namespace zentavo::response {

class ResponsePlot : public QChartView {
    Q_OBJECT
public:
    explicit ResponsePlot(QWidget *parent = nullptr);

    void showAnalysis(const Analysis &analysis);

    // The frequencies shown; the automatic view until the user zooms.
    Band view() const { return m_view; }
    bool zoomed() const { return m_zoomed; }
    void zoomTo(const Band &view);
    // By `factor` on the log axis about the view's centre (> 1 out).
    void zoomBy(double factor);
    void resetZoom();

    // "Frekvencia: 1.002 kHz, erősítés: 5.98 dB" for a point in the view's
    // coordinates; empty outside the plot area.
    QString readoutAt(const QPointF &position) const;
    // The legend as rich text: a coloured mark and the name of each entry.
    QString legendText() const { return m_legend; }

signals:
    void readoutChanged(const QString &text);
    void legendChanged(const QString &richText);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct CurveSeries {
        QLineSeries *gain = nullptr;
        QLineSeries *phase = nullptr;
    };

    void createAxes();
    QLineSeries *addSeries(QLineSeries *series, QValueAxis *yAxis, const QPen &pen);
    void draw();
    void showFrequencyAxis();
    void showCurves(const std::vector<std::vector<circuit::ResponsePoint>> &curves);
    void showMarks();
    void showLegend();
    void moveCursor(int steps);
    void showCursor();
    // The frequency under a viewport x coordinate; nullopt outside the plot area.
    std::optional<double> frequencyAt(const QPointF &position) const;

    std::optional<Analysis> m_analysis;
    Band m_view{1, 10};
    bool m_zoomed = false;
    std::vector<circuit::ResponsePoint> m_readoutCurve;  // the built filter over the view
    std::optional<std::size_t> m_cursor;                 // a point of m_readoutCurve

    std::array<CurveSeries, 3> m_curves;
    QLineSeries *m_centre = nullptr;  // f0: a line up to the peak
    QLineSeries *m_band = nullptr;    // the -3 dB band as a bracket at its level
    QLineSeries *m_targetTop = nullptr, *m_targetBottom = nullptr;
    QAreaSeries *m_target = nullptr;  // the band the design aims at, shaded
    QScatterSeries *m_cursorMark = nullptr;
    QCategoryAxis *m_frequency = nullptr;  // log10 of the frequency in Hz
    QValueAxis *m_gain = nullptr;
    QValueAxis *m_phase = nullptr;
    QString m_legend;

    QRubberBand *m_rubberBand = nullptr;
    std::optional<QPoint> m_dragStart;
};

}  // namespace zentavo::response
