// The window's one plot component: it draws a row of the plot kinds' table
// (plot_kinds.h) from a source (plot_source.h), the single filter's or the
// cascade's. On a log frequency axis a rubber band, the wheel, +/- and the
// context menu zoom within bounds; a double-click, Home or the menu return to
// the automatic view; the arrow keys move a read-out cursor along the built
// filter's line.
#pragma once

#include "circuit/units.h"
#include "ui/response/plot_kinds.h"

#include <QChartView>
#include <optional>

class QAbstractAxis;
class QAreaSeries;
class QLineSeries;
class QRubberBand;
class QScatterSeries;

namespace zentavo::response {

class ResponsePlot : public QChartView {
    Q_OBJECT
public:
    explicit ResponsePlot(const QString &name, QWidget *parent = nullptr);

    void showSource(PlotSource source);
    // A row of kPlotKinds.
    void showKind(std::size_t kind);
    std::size_t kind() const { return m_kind; }

    // The x values shown; the automatic view until the user zooms.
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
    // The lines drawn, in the kind's SI units.
    const std::vector<PlotLine> &lines() const { return m_lines; }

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
    // An axis and how values map onto it: log10 on a log axis, divided by
    // the prefix's scale on a linear one.
    struct Axis {
        QAbstractAxis *axis = nullptr;
        AxisScale scale = AxisScale::Linear;
        circuit::ScaledUnit unit{1, {}};
        double toAxis(double value) const;
        double fromAxis(double value) const;
    };

    const PlotKind &currentKind() const;
    void setAxes(const PlotKind &kind);
    void attach(QAbstractSeries *series);
    QLineSeries *lineSeries(std::size_t index);
    void draw();
    void showAxes();
    void showLines();
    QSize pixelSize() const;  // of the plot area, in device pixels
    void showPoints();
    AxisRange xRange() const;  // of the view, in the kind's unit: where the x axis ends
    void showMarks();
    void showLegend();
    Band automaticView() const;  // Precondition: a source
    bool zoomable() const;
    void moveCursor(int steps);
    void showCursor();
    QString readoutText(const QPointF &point) const;
    QList<QPointF> onAxes(const std::vector<QPointF> &points) const;
    // The x value under a viewport position; nullopt outside the plot area.
    std::optional<double> xAt(const QPointF &position) const;

    std::optional<PlotSource> m_source;
    std::size_t m_kind = 0;
    Band m_view{1, 10};
    bool m_zoomed = false;
    std::vector<PlotLine> m_lines;
    std::optional<std::size_t> m_cursor;  // a point of the built line
    AxisRange m_yRange{0, 1, 2};
    QSize m_pixels;  // the plot area's device pixels the series were thinned for

    Axis m_x, m_y;
    std::vector<QLineSeries *> m_series;  // as many as lines drawn so far
    QLineSeries *m_centre = nullptr;      // the centre: a line up to the peak
    QLineSeries *m_band = nullptr;        // the band as a bracket at its level
    QAreaSeries *m_target = nullptr;      // the band aimed at, shaded
    QScatterSeries *m_cursorMark = nullptr;
    QString m_legend;

    QRubberBand *m_rubberBand = nullptr;
    std::optional<QPoint> m_dragStart;
};

}  // namespace zentavo::response
