// A log axis is drawn as log10 of its values on a category axis labelled by
// the plot itself: Qt Charts' log axis recursed without end on wide zooms,
// and labels only powers of its base.
#include "ui/response/plot.h"

#include "circuit/plot_scale.h"
#include "ui/response/plot_common.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QKeyEvent>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace zentavo::response {

namespace {

constexpr double kZoomStep = 1.5;
constexpr int kDragThreshold = 4;  // pixels: less is a click
// A point this near the line through its neighbours changes no pixel of an
// antialiased line 1.5 pixels wide or wider.
constexpr double kStraightPixels = 0.25;

// Ideal grey, standard parts green, the built filter with the op-amp blue;
// more lines (noise by source or by stage) each a hue of their own, the last blue.
QColor curveColour(std::size_t index, std::size_t count)
{
    if (index + 1 == count)
        return QColor(0x1f, 0x5f, 0xb4);
    if (count > 3) {
        static const QColor kHues[] = {QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0x9a, 0x2c), QColor(0xff, 0x7f, 0x0e),
                                       QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0x17, 0xbe, 0xcf)};
        return kHues[index % std::size(kHues)];
    }
    return index == 0 ? QColor(0x80, 0x80, 0x80) : QColor(0x2c, 0x9a, 0x2c);
}

const QColor kFaintColour(0x9a, 0x70, 0xc0, 0x90);
const QColor kCentreColour(0xb0, 0x20, 0x20);
const QColor kBandColour(0xe0, 0x80, 0x10);
const QColor kTargetColour(0xd0, 0xa0, 0x00);

QPen pen(const QColor &colour, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen result(colour, width, style);
    result.setCosmetic(true);
    return result;
}

// One format for all of a linear axis's labels, as many decimals as its step
// has: "%g" writes a sum that should be 0 as "5.55112e-17".
void showLinearTicks(QValueAxis *axis, double low, double high, int lines)
{
    axis->setRange(low, high);
    axis->setTickCount(lines);
    const double step = lines > 1 ? (high - low) / (lines - 1) : high - low;
    const int decimals = step > 0 ? std::clamp(int(std::ceil(-std::log10(step) - 1e-9)), 0, 12) : 0;
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

QAbstractAxis *newAxis(AxisScale scale)
{
    if (scale == AxisScale::Log) {
        auto *axis = new QCategoryAxis;
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setTruncateLabels(false);
        return axis;
    }
    auto *axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%g"));
    axis->setTruncateLabels(false);
    return axis;
}

QString translated(const char *text)
{
    return QCoreApplication::translate("zentavo::response::ResponsePlot", text);
}

// A value and its unit as the read-out writes it: "1.002 kHz", "5.98 dB".
QString valueText(double value, const AxisKind &axis)
{
    if (axis.prefixed)
        return QString::fromStdString(circuit::siText(value, axis.unit));
    return QString::number(value, 'f', 2) + u' ' + QString::fromUtf8(axis.unit);
}

// The line's value at `x`, between its points (on the log axis when it is one).
std::optional<double> valueAt(const std::vector<QPointF> &line, double x, AxisScale scale)
{
    const auto above = std::ranges::lower_bound(line, x, {}, &QPointF::x);
    if (above == line.end() || (above == line.begin() && above->x() != x))
        return std::nullopt;
    if (above == line.begin())
        return above->y();
    const QPointF &a = *(above - 1), &b = *above;
    const auto along = [scale](double v) { return scale == AxisScale::Log ? std::log10(v) : v; };
    const double t = (along(x) - along(a.x())) / (along(b.x()) - along(a.x()));
    return a.y() + t * (b.y() - a.y());
}

}  // namespace

double ResponsePlot::Axis::toAxis(double value) const
{
    return scale == AxisScale::Log ? std::log10(value) : value / unit.scale;
}

double ResponsePlot::Axis::fromAxis(double value) const
{
    return scale == AxisScale::Log ? std::pow(10.0, value) : value * unit.scale;
}

ResponsePlot::ResponsePlot(const QString &name, QWidget *parent)
    : QChartView(parent)
    , m_rubberBand(new QRubberBand(QRubberBand::Rectangle, viewport()))
{
    setObjectName(name);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    // Lower, the chart squeezes its axes and cuts their labels and titles to "...".
    setMinimumHeight(9 * fontMetrics().height());
    // Narrower, an axis has no room for two labels beside the other's: the window scrolls instead.
    setMinimumWidth(16 * fontMetrics().height());
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    focusOutEvent(nullptr);
    // The window shows the legend as wrapping text, so that it is never cut.
    chart()->legend()->setVisible(false);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    // The labels that fit depend on the plot area, which the chart lays out after a resize.
    connect(chart(), &QChart::plotAreaChanged, this, [this] {
        if (!m_source)
            return;
        if (pixelSize() != m_pixels)
            showPoints();
        showAxes();
    });

    m_centre = new QLineSeries;
    m_centre->setPen(pen(kCentreColour, 1.5, Qt::DashLine));
    m_band = new QLineSeries;
    m_band->setPen(pen(kBandColour, 1.5));
    m_target = newTargetArea(chart());
    m_cursorMark = new QScatterSeries;
    m_cursorMark->setMarkerSize(9);
    m_cursorMark->setColor(kCentreColour);
    m_cursorMark->setBorderColor(Qt::white);
    for (QAbstractSeries *series : std::initializer_list<QAbstractSeries *>{m_centre, m_band, m_target, m_cursorMark})
        chart()->addSeries(series);
    setAxes(kPlotKinds[m_kind]);
}

const PlotKind &ResponsePlot::currentKind() const
{
    return kPlotKinds[m_kind];
}

void ResponsePlot::attach(QAbstractSeries *series)
{
    series->attachAxis(m_x.axis);
    series->attachAxis(m_y.axis);
}

// New axes only where the kind's scale differs: a log axis and a linear one
// are different Qt types.
void ResponsePlot::setAxes(const PlotKind &kind)
{
    const auto replace = [this](Axis &axis, AxisScale scale, Qt::Alignment side) {
        if (axis.axis && axis.scale == scale)
            return;
        if (axis.axis) {
            chart()->removeAxis(axis.axis);
            delete axis.axis;
        }
        axis.axis = newAxis(scale);
        axis.scale = scale;
        chart()->addAxis(axis.axis, side);
        for (QAbstractSeries *series : chart()->series())
            series->attachAxis(axis.axis);
    };
    replace(m_x, kind.x.scale, Qt::AlignBottom);
    replace(m_y, kind.y.scale, Qt::AlignLeft);
}

// A chart draws its series in the order added: the marks go back on top.
QLineSeries *ResponsePlot::lineSeries(std::size_t index)
{
    if (index < m_series.size())
        return m_series[index];
    const std::initializer_list<QAbstractSeries *> marks{m_centre, m_band, m_target, m_cursorMark};
    for (QAbstractSeries *mark : marks)
        chart()->removeSeries(mark);
    while (m_series.size() <= index) {
        auto *series = new QLineSeries;
        chart()->addSeries(series);
        attach(series);
        m_series.push_back(series);
    }
    for (QAbstractSeries *mark : marks) {
        chart()->addSeries(mark);
        attach(mark);
    }
    return m_series[index];
}

void ResponsePlot::showSource(PlotSource source)
{
    m_source = std::move(source);
    if (m_zoomed && zoomable())
        m_view = circuit::boundedView(m_view, circuit::zoomLimits(automaticView()));
    else {
        m_view = automaticView();
        m_zoomed = false;
    }
    draw();
}

void ResponsePlot::showKind(std::size_t kind)
{
    if (kind >= kPlotKinds.size() || kind == m_kind)
        return;
    const bool sameView = currentKind().view == kPlotKinds[kind].view;
    m_kind = kind;
    setAxes(currentKind());
    if (!zoomable() || !sameView) {
        m_zoomed = false;
        if (m_source)
            m_view = automaticView();
    }
    draw();
}

Band ResponsePlot::automaticView() const
{
    return *m_source.*currentKind().view;
}

bool ResponsePlot::zoomable() const
{
    return currentKind().x.scale == AxisScale::Log;
}

void ResponsePlot::zoomTo(const Band &view)
{
    if (!m_source || !zoomable())
        return;
    m_view = circuit::boundedView(view, circuit::zoomLimits(automaticView()));
    m_zoomed = true;
    draw();
}

void ResponsePlot::zoomBy(double factor)
{
    zoomTo(circuit::scaledView(m_view, factor, std::sqrt(m_view.low * m_view.high)));
}

void ResponsePlot::resetZoom()
{
    m_zoomed = false;
    if (!m_source)
        return;
    m_view = automaticView();
    draw();
}

void ResponsePlot::draw()
{
    if (!m_source)
        return;
    const PlotKind &kind = currentKind();
    const bool resample = m_zoomed && m_source->resample;
    const bool cursorAt = m_cursor && !m_lines.empty();
    const double cursorX = cursorAt ? m_lines.back().points[*m_cursor].x() : 0;
    m_lines = kind.lines(*m_source, resample ? m_source->resample(m_view) : m_source->curves);
    if (m_lines.empty() || m_lines.back().points.empty())
        m_cursor.reset();
    else if (cursorAt) {
        const std::vector<QPointF> &built = m_lines.back().points;
        const auto at = std::ranges::lower_bound(built, cursorX, {}, &QPointF::x);
        m_cursor = std::size_t(std::min(at - built.begin(), std::ptrdiff_t(built.size()) - 1));
    }
    showLines();
    // Emptied first: each axis's new range would otherwise lay out every
    // line's old points again, and the new ones once more.
    for (QLineSeries *series : m_series)
        series->clear();
    showAxes();
    showPoints();
    showMarks();
    showLegend();
    showCursor();
    // Laid out now, not when the chart's posted request comes: the scene
    // would paint the old layout first, and then everything again.
    chart()->layout()->activate();
}

QList<QPointF> ResponsePlot::onAxes(const std::vector<QPointF> &points) const
{
    QList<QPointF> result;
    result.reserve(qsizetype(points.size()));
    for (const QPointF &p : points)
        result.append({m_x.toAxis(p.x()), m_y.toAxis(p.y())});
    return result;
}

void ResponsePlot::showLines()
{
    const PlotKind &kind = currentKind();
    m_x.unit = kind.x.prefixed ? circuit::siUnitFor(m_view.high, kind.x.unit) : circuit::ScaledUnit{1, kind.x.unit};
    double lowest = INFINITY, highest = -INFINITY, lowestPeak = INFINITY;
    for (const PlotLine &line : m_lines) {
        double peak = -INFINITY;
        for (const QPointF &p : line.points)
            if (p.x() >= m_view.low && p.x() <= m_view.high) {
                lowest = std::min(lowest, p.y());
                peak = std::max(peak, p.y());
            }
        highest = std::max(highest, peak);
        if (peak > -INFINITY)
            lowestPeak = std::min(lowestPeak, peak);
    }
    // Nothing drawn yet (the source is computed again for this kind): any sane axis.
    if (!(lowest <= highest))
        lowest = highest = lowestPeak = 1;
    if (kind.y.scale == AxisScale::Log)
        m_yRange = {std::pow(10.0, std::floor(std::log10(std::max(lowest, highest * kLogAxisDepth)))),
                    std::pow(10.0, std::ceil(std::log10(highest))), 0};
    else
        m_yRange = kind.y.range({lowest, highest, lowestPeak});
    m_y.unit = kind.y.prefixed
                   ? circuit::siUnitFor(std::max(std::abs(m_yRange.low), std::abs(m_yRange.high)), kind.y.unit)
                   : circuit::ScaledUnit{1, kind.y.unit};

    const std::size_t curves = std::size_t(std::ranges::count(m_lines, PlotLine::Role::Curve, &PlotLine::role));
    std::size_t curve = 0;
    for (std::size_t i = 0; i < std::max(m_lines.size(), m_series.size()); ++i) {
        QLineSeries *series = lineSeries(i);
        series->setVisible(i < m_lines.size());
        if (i >= m_lines.size())
            continue;
        const PlotLine &line = m_lines[i];
        if (line.role == PlotLine::Role::Faint) {
            series->setPen(pen(kFaintColour, 1));
        } else {
            const double width = kind.swinging ? 1 : curve + 1 == curves ? 2.5 : 1.5;
            series->setPen(pen(curveColour(curve, curves), width));
            ++curve;
        }
        series->setName(line.name);
    }
}

QSize ResponsePlot::pixelSize() const
{
    const QSizeF area = chart()->plotArea().size() * devicePixelRatioF();
    return {int(std::lround(area.width())), int(std::lround(area.height()))};
}

// The lines as many points as the plot's pixel columns can show; the lines
// themselves keep all theirs for the read-out and the cursor.
void ResponsePlot::showPoints()
{
    m_pixels = pixelSize();
    const AxisRange x = xRange();
    const double low = m_x.toAxis(x.low), high = m_x.toAxis(x.high);
    // Before the chart is laid out there are no pixels: every point is drawn.
    const QSizeF pixel = m_pixels.isEmpty()
                             ? QSizeF()
                             : QSizeF((high - low) / m_pixels.width(),
                                      (m_y.toAxis(m_yRange.high) - m_y.toAxis(m_yRange.low)) / m_pixels.height());
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_series[i]->replace(
            straightened(pixelColumns(onAxes(m_lines[i].points), low, high, m_pixels.width()), pixel, kStraightPixels));
}

AxisRange ResponsePlot::xRange() const
{
    const PlotKind &kind = currentKind();
    if (kind.x.scale == AxisScale::Log || !kind.x.range)
        return {m_view.low, m_view.high, 5};
    return kind.x.range({m_view.low, m_view.high, m_view.high});
}

void ResponsePlot::showAxes()
{
    const PlotKind &kind = currentKind();
    const QRectF area = chart()->plotArea();
    const QString xUnit = QString::fromStdString(m_x.unit.name), yUnit = QString::fromStdString(m_y.unit.name);
    fitTitle(m_x.axis, translated(kind.x.title).arg(xUnit), xUnit, area.width());
    fitTitle(m_y.axis, translated(kind.y.title).arg(yUnit), yUnit, area.height());
    m_y.axis->setTitleVisible(roomForSideTitles(this));
    if (auto *x = qobject_cast<QCategoryAxis *>(m_x.axis))
        showLogTicks(x, m_view, m_x.unit, area.width() > 50 ? area.width() : width() - 120, false);
    else if (auto *value = qobject_cast<QValueAxis *>(m_x.axis)) {
        const AxisRange range = xRange();
        showLinearTicks(value, m_x.toAxis(range.low), m_x.toAxis(range.high), range.lines);
    }
    if (auto *y = qobject_cast<QCategoryAxis *>(m_y.axis)) {
        showLogTicks(y, {m_yRange.low, m_yRange.high}, m_y.unit, area.height() > 50 ? area.height() : height() - 80,
                     true);
    } else if (auto *value = qobject_cast<QValueAxis *>(m_y.axis)) {
        showLinearTicks(value, m_y.toAxis(m_yRange.low), m_y.toAxis(m_yRange.high), m_yRange.lines);
    }
}

// Frequency marks, on a frequency axis only.
void ResponsePlot::showMarks()
{
    const PlotKind &kind = currentKind();
    const bool frequency = std::string_view(kind.x.unit) == "Hz";
    const double bottom = m_y.toAxis(m_yRange.low), top = m_y.toAxis(m_yRange.high);
    const bool centre = frequency && m_source->peakDb;
    m_centre->setVisible(centre);
    if (centre) {
        const double x = m_x.toAxis(m_source->centre);
        m_centre->replace({{x, bottom}, {x, kind.levelMarks ? *m_source->peakDb : top}});
    }
    const bool band = frequency && kind.levelMarks && m_source->band;
    m_band->setVisible(band);
    if (band) {
        const double low = m_x.toAxis(m_source->band->low), high = m_x.toAxis(m_source->band->high);
        const double level = m_source->bandLevelDb;
        m_band->replace({{low, bottom}, {low, level}, {high, level}, {high, bottom}});
    }
    const bool target = frequency && m_source->target;
    m_target->setVisible(target);
    if (target) {
        const double low = m_x.toAxis(m_source->target->low), high = m_x.toAxis(m_source->target->high);
        m_target->upperSeries()->replace({{low, top}, {high, top}});
        m_target->lowerSeries()->replace({{low, bottom}, {high, bottom}});
    }
}

void ResponsePlot::showLegend()
{
    QStringList entries;
    if (std::ranges::any_of(m_lines, [](const PlotLine &l) { return l.role == PlotLine::Role::Faint; }))
        entries << legendEntry(kFaintColour, m_source->faintName, QStringLiteral("━"));
    const std::size_t curves = std::size_t(std::ranges::count(m_lines, PlotLine::Role::Curve, &PlotLine::role));
    std::size_t curve = 0;
    for (const PlotLine &line : m_lines)
        if (line.role == PlotLine::Role::Curve)
            entries << legendEntry(curveColour(curve++, curves), line.name, QStringLiteral("━"));
    if (m_centre->isVisible())
        entries << legendEntry(kCentreColour, QStringLiteral("f0"), QStringLiteral("┆"));
    if (m_band->isVisible())
        entries << legendEntry(kBandColour, m_source->bandName, QStringLiteral("⊓"));
    if (m_target->isVisible())
        entries << legendEntry(kTargetColour, m_source->targetName, QStringLiteral("■"));
    m_legend = entries.join(QStringLiteral(" &nbsp; "));
    emit legendChanged(m_legend);
}

std::optional<double> ResponsePlot::xAt(const QPointF &position) const
{
    const QPointF chartPosition = chart()->mapFromScene(mapToScene(position.toPoint()));
    if (!m_source || m_series.empty() || !chart()->plotArea().contains(chartPosition))
        return std::nullopt;
    return m_x.fromAxis(chart()->mapToValue(chartPosition, m_series.front()).x());
}

QString ResponsePlot::readoutText(const QPointF &point) const
{
    const PlotKind &kind = currentKind();
    return translated(kind.readout).arg(valueText(point.x(), kind.x), valueText(point.y(), kind.y));
}

QString ResponsePlot::readoutAt(const QPointF &position) const
{
    const std::optional<double> x = xAt(position);
    if (!x || m_lines.empty())
        return {};
    const std::optional<double> y = valueAt(m_lines.back().points, *x, currentKind().x.scale);
    return y ? readoutText({*x, *y}) : QString();
}

void ResponsePlot::moveCursor(int steps)
{
    if (m_lines.empty() || m_lines.back().points.empty())
        return;
    const std::vector<QPointF> &built = m_lines.back().points;
    if (!m_cursor) {
        m_cursor = std::size_t(std::ranges::max_element(built, {}, &QPointF::y) - built.begin());
    } else {
        const auto last = std::ptrdiff_t(built.size()) - 1;
        m_cursor = std::size_t(std::clamp(std::ptrdiff_t(*m_cursor) + steps, std::ptrdiff_t(0), last));
    }
    showCursor();
}

void ResponsePlot::showCursor()
{
    m_cursorMark->setVisible(m_cursor.has_value());
    if (!m_cursor)
        return;
    const QPointF p = m_lines.back().points[*m_cursor];
    m_cursorMark->replace({{m_x.toAxis(p.x()), m_y.toAxis(p.y())}});
    emit readoutChanged(readoutText(p));
}

void ResponsePlot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && zoomable() && xAt(event->position())) {
        m_dragStart = event->position().toPoint();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ResponsePlot::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragStart) {
        const QRectF area = mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
        const int x = std::clamp(event->position().toPoint().x(), int(area.left()), int(area.right()));
        m_rubberBand->setGeometry(QRect(QPoint(std::min(x, m_dragStart->x()), int(area.top())),
                                        QPoint(std::max(x, m_dragStart->x()), int(area.bottom()))));
        m_rubberBand->setVisible(std::abs(x - m_dragStart->x()) >= kDragThreshold);
    }
    QChartView::mouseMoveEvent(event);
    if (!m_cursor)
        emit readoutChanged(readoutAt(event->position()));
}

void ResponsePlot::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragStart && event->button() == Qt::LeftButton) {
        const QRect dragged = m_rubberBand->geometry();
        const bool zoom = m_rubberBand->isVisible();
        m_rubberBand->hide();
        m_dragStart.reset();
        const auto low = xAt(QPointF(dragged.left(), dragged.center().y()));
        const auto high = xAt(QPointF(dragged.right(), dragged.center().y()));
        if (zoom && low && high)
            zoomTo({*low, *high});
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void ResponsePlot::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        resetZoom();
        event->accept();
        return;
    }
    QChartView::mouseDoubleClickEvent(event);
}

void ResponsePlot::wheelEvent(QWheelEvent *event)
{
    const std::optional<double> centre = xAt(event->position());
    const int delta = event->angleDelta().y();
    if (!centre || delta == 0 || !zoomable()) {
        event->ignore();
        return;
    }
    zoomTo(circuit::scaledView(m_view, std::pow(kZoomStep, -delta / 120.0), *centre));
    event->accept();
}

void ResponsePlot::contextMenuEvent(QContextMenuEvent *event)
{
    const bool zoom = m_source.has_value() && zoomable();
    QMenu menu(this);
    menu.addAction(tr("&Nagyítás\t+"), this, [this] { zoomBy(1 / kZoomStep); })->setEnabled(zoom);
    menu.addAction(tr("&Kicsinyítés\t−"), this, [this] { zoomBy(kZoomStep); })->setEnabled(zoom);
    menu.addAction(tr("&Teljes nézet\tHome"), this, [this] { resetZoom(); })->setEnabled(m_zoomed);
    menu.exec(event->globalPos());
}

void ResponsePlot::keyPressEvent(QKeyEvent *event)
{
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Home: resetZoom(); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomBy(1 / kZoomStep); break;
    case Qt::Key_Minus: zoomBy(kZoomStep); break;
    case Qt::Key_Left: moveCursor(-step); break;
    case Qt::Key_Right: moveCursor(step); break;
    default: QChartView::keyPressEvent(event); return;
    }
    event->accept();
}

void ResponsePlot::leaveEvent(QEvent *event)
{
    QChartView::leaveEvent(event);
    if (!m_cursor)
        emit readoutChanged({});
}

void ResponsePlot::focusInEvent(QFocusEvent *event)
{
    QChartView::focusInEvent(event);
    setStyleSheet(QStringLiteral("QChartView { border: 2px solid palette(highlight); }"));
}

// The border stays, transparent, so that the plot does not move with the focus.
void ResponsePlot::focusOutEvent(QFocusEvent *event)
{
    if (event)
        QChartView::focusOutEvent(event);
    setStyleSheet(QStringLiteral("QChartView { border: 2px solid transparent; }"));
    if (m_cursor) {
        m_cursor.reset();
        m_cursorMark->setVisible(false);
        emit readoutChanged({});
    }
}

}  // namespace zentavo::response
