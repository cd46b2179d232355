// What the plot and the window share: a log axis labelled with round values
// that fit, axis titles that fit, the legend as wrapping text, and the
// picture of a plot with its legend.
#pragma once

#include "circuit/curve.h"
#include "circuit/units.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QAbstractAxis;
class QAreaSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QWidget;

namespace zentavo::response {

// `axis` (log10 of the values) over `view`, its labels round values in
// `unit`: as many as `length` pixels hold without two touching, each whole
// and inside the plot; a `vertical` axis's labels are a line high.
void showLogTicks(QCategoryAxis *axis, const circuit::Band &view, const circuit::ScaledUnit &unit, double length,
                  bool vertical);

// `full` as the axis's title when `room` pixels hold it, otherwise `brief`:
// a title cut to "..." says nothing.
void fitTitle(QAbstractAxis *axis, const QString &full, const QString &brief, double room);

// Whether a plot this wide has room for titles beside its gain and phase
// axes; in a narrower one the chart would cut them to "...".
bool roomForSideTitles(const QWidget *plot);

// A text under a plot (its legend, a note): wrapped to its width and always as
// tall as that takes, which layouts of a small window would otherwise cut.
class WrappingLabel : public QLabel {
public:
    WrappingLabel();
    // As tall as its width needs: the default guesses another width.
    QSize sizeHint() const override;
    // Remembered for the text shown, for each width asked: layouts ask it for
    // several widths many times a keystroke, and a rich text is laid out
    // afresh for every answer.
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    mutable QString m_measuredText;
    mutable QHash<int, int> m_heights;  // of m_measuredText, by width
};

// A line of `points` (ascending in x) as `columns` pixel columns across x
// in [low, high] show it: each column's lowest and highest point in their
// order, and the last point before and the first after the range, whose
// segments cross its ends. All of `points` when that is not fewer.
QList<QPointF> pixelColumns(const QList<QPointF> &points, double low, double high, int columns);

// A line without the points that lie within `tolerance` pixels of the line
// through the points kept either side of them, a pixel being `pixel` in the
// points' units; the first and the last point stay.
QList<QPointF> straightened(const QList<QPointF> &points, QSizeF pixel, double tolerance);

// The target band's shade: an area between two lines whose points the plot
// sets, the lines owned by `chart`.
QAreaSeries *newTargetArea(QChart *chart);

// A coloured mark and the name, kept on one line.
QString legendEntry(const QColor &colour, const QString &name, const QString &mark);

// The plot and its legend under it, as `panel` shows them: an "svg" drawing
// or a "png" picture at the screen's pixel density; empty when it fails.
QByteArray plotPicture(QWidget *panel, QChartView *plot, QLabel *legend, const char *format);

}  // namespace zentavo::response
