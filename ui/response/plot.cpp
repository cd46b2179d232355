// The plot draws log10 of the frequency on a linear axis and labels it
// itself: Qt Charts' log axis recursed without end on wide zooms, and labels
// only powers of its base.
#include "ui/response/plot.h"

#include "circuit/plot_scale.h"
#include "circuit/units.h"
#include "ui/response/plot_common.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QKeyEvent>
#include <QLegendMarker>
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

using circuit::ResponsePoint;

// Ticks of the gain and phase axes fall on the same grid lines.
constexpr int kGridLines = 9;
constexpr double kZoomStep = 1.5;
constexpr int kDragThreshold = 4;  // pixels: less is a click

QColor curveColour(std::size_t index, std::size_t count)
{
    if (index + 1 == count)
        return QColor(0x1f, 0x5f, 0xb4);
    return index == 0 ? QColor(0x80, 0x80, 0x80) : QColor(0x2c, 0x9a, 0x2c);
}

const QColor kCentreColour(0xb0, 0x20, 0x20);
const QColor kBandColour(0xe0, 0x80, 0x10);

QPen pen(const QColor &colour, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen result(colour, width, style);
    result.setCosmetic(true);
    return result;
}

// The phase axis: whole 45, 90, 180 ... degree steps around the unwrapped phases.
std::pair<double, double> phaseRange(double lowest, double highest)
{
    double step = 45;
    while (std::floor(lowest / step) * step + step * (kGridLines - 1) < highest && step < 1e6)
        step *= 2;
    const double bottom = std::floor(lowest / step) * step;
    return {bottom, bottom + step * (kGridLines - 1)};
}

QList<QPointF> curvePoints(const std::vector<ResponsePoint> &points, double ResponsePoint::*value)
{
    QList<QPointF> result;
    result.reserve(qsizetype(points.size()));
    for (const ResponsePoint &p : points)
        result.append({std::log10(p.frequency), p.*value});
    return result;
}

QString decibels(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral(" dB");
}

QString hertz(double value)
{
    return QString::fromStdString(circuit::siText(value, "Hz"));
}

}  // namespace

ResponsePlot::ResponsePlot(QWidget *parent)
    : QChartView(parent)
    , m_rubberBand(new QRubberBand(QRubberBand::Rectangle, viewport()))
{
    setObjectName(QStringLiteral("ResponsePlot"));
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    // Lower, the chart squeezes its axes and cuts their labels and titles to "...".
    setMinimumHeight(9 * fontMetrics().height());
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    focusOutEvent(nullptr);
    // The window shows the legend as wrapping text, so that it is never cut.
    chart()->legend()->setVisible(false);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    createAxes();
    // The labels that fit depend on the plot area, which the chart lays out after a resize.
    connect(chart(), &QChart::plotAreaChanged, this, [this] {
        if (m_analysis)
            showFrequencyAxis();
    });

    for (CurveSeries &curve : m_curves) {
        curve.gain = addSeries(new QLineSeries, m_gain, {});
        curve.phase = addSeries(new QLineSeries, m_phase, {});
    }
    m_centre = addSeries(new QLineSeries, m_gain, pen(kCentreColour, 1.5, Qt::DashLine));
    m_band = addSeries(new QLineSeries, m_gain, pen(kBandColour, 1.5));

    m_target = addTargetArea(chart(), m_frequency, m_gain);
    m_targetTop = m_target->upperSeries();
    m_targetBottom = m_target->lowerSeries();

    m_cursorMark = new QScatterSeries;
    m_cursorMark->setMarkerSize(9);
    m_cursorMark->setColor(kCentreColour);
    m_cursorMark->setBorderColor(Qt::white);
    chart()->addSeries(m_cursorMark);
    m_cursorMark->attachAxis(m_frequency);
    m_cursorMark->attachAxis(m_gain);
}

void ResponsePlot::createAxes()
{
    m_frequency = new QCategoryAxis;
    m_frequency->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_frequency->setTruncateLabels(false);
    m_gain = new QValueAxis;
    m_gain->setTitleText(tr("Erősítés (dB)"));
    m_gain->setTickCount(kGridLines);
    m_gain->setLabelFormat(QStringLiteral("%.0f"));
    m_gain->setTruncateLabels(false);
    m_phase = new QValueAxis;
    m_phase->setTitleText(tr("Fázis (°), halvány vonal"));
    m_phase->setTickCount(kGridLines);
    m_phase->setLabelFormat(QStringLiteral("%.0f"));
    m_phase->setGridLineVisible(false);
    m_phase->setTruncateLabels(false);
    chart()->addAxis(m_frequency, Qt::AlignBottom);
    chart()->addAxis(m_gain, Qt::AlignLeft);
    chart()->addAxis(m_phase, Qt::AlignRight);
}

QLineSeries *ResponsePlot::addSeries(QLineSeries *series, QValueAxis *yAxis, const QPen &linePen)
{
    chart()->addSeries(series);
    series->attachAxis(m_frequency);
    series->attachAxis(yAxis);
    if (linePen.style() != Qt::NoPen)
        series->setPen(linePen);
    return series;
}

void ResponsePlot::showAnalysis(const Analysis &analysis)
{
    m_analysis = analysis;
    if (m_zoomed)
        m_view = circuit::boundedView(m_view, circuit::zoomLimits(analysis.view));
    else
        m_view = analysis.view;
    draw();
}

void ResponsePlot::zoomTo(const Band &view)
{
    if (!m_analysis)
        return;
    m_view = circuit::boundedView(view, circuit::zoomLimits(m_analysis->view));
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
    if (!m_analysis)
        return;
    m_view = m_analysis->view;
    draw();
}

void ResponsePlot::draw()
{
    if (!m_analysis)
        return;
    std::vector<std::vector<ResponsePoint>> curves;
    for (const Curve &curve : m_analysis->curves) {
        std::vector<ResponsePoint> points = m_zoomed ? sampleCurve(curve, m_view) : curve.points;
        circuit::unwrapPhase(points, curve.figures.f0);
        curves.push_back(std::move(points));
    }
    const bool cursorAt = m_cursor.has_value();
    const double cursorFrequency = cursorAt ? m_readoutCurve[*m_cursor].frequency : 0;
    m_readoutCurve = curves.back();
    if (cursorAt) {
        const auto at = std::ranges::lower_bound(m_readoutCurve, cursorFrequency, {}, &ResponsePoint::frequency);
        m_cursor = std::size_t(std::min(at - m_readoutCurve.begin(), std::ptrdiff_t(m_readoutCurve.size()) - 1));
    }
    showFrequencyAxis();
    showCurves(curves);
    showMarks();
    showLegend();
    showCursor();
}

void ResponsePlot::showFrequencyAxis()
{
    const FrequencyUnit unit = frequencyUnitFor(m_view.high);
    const QRectF area = chart()->plotArea();
    const QString unitName = QLatin1String(unit.name);
    fitTitle(m_frequency, tr("Frekvencia (%1)").arg(unitName), unitName, area.width());
    fitTitle(m_gain, tr("Erősítés (dB)"), QStringLiteral("dB"), area.height());
    fitTitle(m_phase, tr("Fázis (°), halvány vonal"), QStringLiteral("°"), area.height());
    const bool sideTitles = roomForSideTitles(this);
    m_gain->setTitleVisible(sideTitles);
    m_phase->setTitleVisible(sideTitles);
    showFrequencyTicks(m_frequency, m_view, unit, area.width() > 50 ? area.width() : width() - 120);
}

void ResponsePlot::showCurves(const std::vector<std::vector<ResponsePoint>> &curves)
{
    const std::size_t count = curves.size();
    double peak = -1e300, lowest = 1e300, phaseLow = 1e300, phaseHigh = -1e300;
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        const CurveSeries &series = m_curves[i];
        const bool shown = i < count;
        series.gain->setVisible(shown);
        series.phase->setVisible(shown);
        if (!shown)
            continue;
        const QColor colour = curveColour(i, count);
        series.gain->setPen(pen(colour, i + 1 == count ? 2.5 : 1.5));
        // Pale rather than dashed: dashes cost more to draw than the rest of the plot.
        series.phase->setPen(pen(colour.lighter(170), 1.5));
        series.gain->replace(curvePoints(curves[i], &ResponsePoint::gainDb));
        series.phase->replace(curvePoints(curves[i], &ResponsePoint::phaseDeg));
        for (const ResponsePoint &p : curves[i]) {
            peak = std::max(peak, p.gainDb);
            lowest = std::min(lowest, p.gainDb);
            phaseLow = std::min(phaseLow, p.phaseDeg);
            phaseHigh = std::max(phaseHigh, p.phaseDeg);
        }
    }
    const auto [bottom, top] = circuit::gainRange(peak, lowest, kGridLines);
    m_gain->setRange(bottom, top);
    const auto [phaseBottom, phaseTop] = phaseRange(phaseLow, phaseHigh);
    m_phase->setRange(phaseBottom, phaseTop);
}

void ResponsePlot::showMarks()
{
    const circuit::Figures &built = m_analysis->report.withOpAmp;
    const double bottom = m_gain->min();
    const double peak = 20 * std::log10(built.g);
    const double f0 = std::log10(built.f0);
    m_centre->replace({{f0, bottom}, {f0, peak}});

    const std::optional<Band> band = circuit::halfPowerBand(m_analysis->curves.back().points);
    m_band->setVisible(band.has_value());
    if (band) {
        const double low = std::log10(band->low), high = std::log10(band->high);
        const double level = peak - 10 * std::log10(2.0);
        m_band->replace({{low, bottom}, {low, level}, {high, level}, {high, bottom}});
    }

    const auto &target = m_analysis->targetBand;
    m_target->setVisible(target.has_value());
    if (target) {
        const double low = std::log10(target->low), high = std::log10(target->high);
        m_targetTop->replace({{low, m_gain->max()}, {high, m_gain->max()}});
        m_targetBottom->replace({{low, bottom}, {high, bottom}});
    }
}

void ResponsePlot::showLegend()
{
    QStringList entries;
    const std::size_t count = m_analysis->curves.size();
    for (std::size_t i = 0; i < count; ++i)
        entries << legendEntry(curveColour(i, count), m_analysis->curves[i].name, QStringLiteral("━"));
    entries << legendEntry(kCentreColour, QStringLiteral("f0"), QStringLiteral("┆"));
    if (m_band->isVisible())
        entries << legendEntry(kBandColour, tr("−3 dB sáv"), QStringLiteral("⊓"));
    if (m_target->isVisible())
        entries << legendEntry(QColor(0xd0, 0xa0, 0x00), tr("tervezett sáv"), QStringLiteral("■"));
    m_legend = entries.join(QStringLiteral(" &nbsp; "));
    emit legendChanged(m_legend);
}

std::optional<double> ResponsePlot::frequencyAt(const QPointF &position) const
{
    const QPointF chartPosition = chart()->mapFromScene(mapToScene(position.toPoint()));
    if (!m_analysis || !chart()->plotArea().contains(chartPosition))
        return std::nullopt;
    return std::pow(10.0, chart()->mapToValue(chartPosition, m_curves.front().gain).x());
}

QString ResponsePlot::readoutAt(const QPointF &position) const
{
    const std::optional<double> frequency = frequencyAt(position);
    if (!frequency)
        return {};
    const std::optional<double> gain = circuit::gainAt(m_readoutCurve, *frequency);
    if (!gain)
        return {};
    return tr("Frekvencia: %1, erősítés: %2").arg(hertz(*frequency), decibels(*gain));
}

void ResponsePlot::moveCursor(int steps)
{
    if (m_readoutCurve.empty())
        return;
    if (!m_cursor) {
        m_cursor =
            std::size_t(std::ranges::max_element(m_readoutCurve, {}, &ResponsePoint::gainDb) - m_readoutCurve.begin());
    } else {
        const auto last = std::ptrdiff_t(m_readoutCurve.size()) - 1;
        m_cursor = std::size_t(std::clamp(std::ptrdiff_t(*m_cursor) + steps, std::ptrdiff_t(0), last));
    }
    showCursor();
}

void ResponsePlot::showCursor()
{
    m_cursorMark->setVisible(m_cursor.has_value());
    if (!m_cursor)
        return;
    const ResponsePoint &p = m_readoutCurve[*m_cursor];
    m_cursorMark->replace({{std::log10(p.frequency), p.gainDb}});
    emit readoutChanged(tr("Frekvencia: %1, erősítés: %2").arg(hertz(p.frequency), decibels(p.gainDb)));
}

void ResponsePlot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && frequencyAt(event->position())) {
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
        const auto low = frequencyAt(QPointF(dragged.left(), dragged.center().y()));
        const auto high = frequencyAt(QPointF(dragged.right(), dragged.center().y()));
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
    const std::optional<double> centre = frequencyAt(event->position());
    const int delta = event->angleDelta().y();
    if (!centre || delta == 0) {
        event->ignore();
        return;
    }
    zoomTo(circuit::scaledView(m_view, std::pow(kZoomStep, -delta / 120.0), *centre));
    event->accept();
}

void ResponsePlot::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.addAction(tr("&Nagyítás\t+"), this, [this] { zoomBy(1 / kZoomStep); })->setEnabled(m_analysis.has_value());
    menu.addAction(tr("&Kicsinyítés\t−"), this, [this] { zoomBy(kZoomStep); })->setEnabled(m_analysis.has_value());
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
    setStyleSheet(QStringLiteral("#ResponsePlot { border: 2px solid palette(highlight); }"));
}

// The border stays, transparent, so that the plot does not move with the focus.
void ResponsePlot::focusOutEvent(QFocusEvent *event)
{
    if (event)
        QChartView::focusOutEvent(event);
    setStyleSheet(QStringLiteral("#ResponsePlot { border: 2px solid transparent; }"));
    if (m_cursor) {
        m_cursor.reset();
        m_cursorMark->setVisible(false);
        emit readoutChanged({});
    }
}

}  // namespace zentavo::response
