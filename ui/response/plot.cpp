#include "ui/response/plot.h"

#include "ui/response/figures.h"

#include <QAreaSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace zentavo::response {

namespace {

// Ticks of the gain and phase axes fall on the same grid lines.
constexpr int kGridLines = 9;
constexpr double kPhaseLimit = 180;

// The built filter last, the ideal first: blue, green between, grey.
QColor curveColour(std::size_t index, std::size_t count)
{
    if (index + 1 == count)
        return QColor(0x1f, 0x5f, 0xb4);
    return index == 0 ? QColor(0x80, 0x80, 0x80) : QColor(0x2c, 0x9a, 0x2c);
}

QPen pen(const QColor &colour, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen result(colour, width, style);
    result.setCosmetic(true);
    return result;
}

// Hz, kHz, MHz or GHz: the unit that shows f0 with one to three digits.
struct FrequencyUnit {
    double hertz;
    const char *name;
};

FrequencyUnit unitFor(double f0)
{
    static constexpr FrequencyUnit units[] = {{1e9, "GHz"}, {1e6, "MHz"}, {1e3, "kHz"}, {1, "Hz"}};
    for (const FrequencyUnit &unit : units) {
        if (f0 >= unit.hertz)
            return unit;
    }
    return units[3];
}

// A log axis labels only the powers of its base: for a view of a fraction of a
// decade the base is a root of ten, so that four or more ticks are labelled.
double logBase(const Band &view)
{
    const double decades = std::log10(view.high / view.low);
    for (const int root : {1, 2, 5, 10, 20, 50, 100}) {
        if (decades * root >= 4)
            return std::pow(10.0, 1.0 / root);
    }
    return std::pow(10.0, 0.01);
}

// The gain axis: a step of 2, 5, 10 or 20 dB, the peak near the top.
std::pair<double, double> gainRange(double peak, double lowest)
{
    const double wanted = peak + 3 - std::max(lowest, peak - 80);
    double step = 20;
    for (const double candidate : {2.0, 5.0, 10.0}) {
        if (candidate * (kGridLines - 1) >= wanted) {
            step = candidate;
            break;
        }
    }
    const double top = std::ceil((peak + 3) / step) * step;
    return {top - step * (kGridLines - 1), top};
}

// One coordinate of the points (gain or phase) against frequency in `unit`.
QList<QPointF> curvePoints(const std::vector<circuit::ResponsePoint> &points, double circuit::ResponsePoint::*value,
                           double unit)
{
    QList<QPointF> result;
    result.reserve(qsizetype(points.size()));
    for (const circuit::ResponsePoint &p : points)
        result.append({p.frequency / unit, p.*value});
    return result;
}

QString decibels(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral(" dB");
}

}  // namespace

ResponsePlot::ResponsePlot(QWidget *parent)
    : QChartView(parent)
{
    setObjectName(QStringLiteral("ResponsePlot"));
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::HorizontalRubberBand);
    setMouseTracking(true);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    createAxes();

    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        m_curves[i].gain = addSeries(new QLineSeries, m_gain, {});
        m_curves[i].phase = addSeries(new QLineSeries, m_phase, {});
        chart()->legend()->markers(m_curves[i].phase).front()->setVisible(false);
    }
    m_centre = addSeries(new QLineSeries, m_gain, pen(QColor(0xb0, 0x20, 0x20), 1.5, Qt::DashLine));
    m_band = addSeries(new QLineSeries, m_gain, pen(QColor(0xe0, 0x80, 0x10), 1.5));
    m_band->setName(QStringLiteral("−3 dB sáv"));

    m_targetTop = new QLineSeries(this);
    m_targetBottom = new QLineSeries(this);
    m_target = new QAreaSeries(m_targetTop, m_targetBottom);
    m_target->setPen(Qt::NoPen);
    m_target->setBrush(QColor(0xf0, 0xd0, 0x40, 0x50));
    m_target->setName(QStringLiteral("Cél: FL … FH"));
    chart()->addSeries(m_target);
    m_target->attachAxis(m_frequency);
    m_target->attachAxis(m_gain);
}

void ResponsePlot::createAxes()
{
    m_frequency = new QLogValueAxis;
    m_frequency->setMinorTickCount(-1);
    m_gain = new QValueAxis;
    m_gain->setTitleText(QStringLiteral("Erősítés (dB)"));
    m_gain->setTickCount(kGridLines);
    m_gain->setLabelFormat(QStringLiteral("%.0f"));
    m_phase = new QValueAxis;
    m_phase->setTitleText(QStringLiteral("Fázis (°), halvány vonal"));
    m_phase->setTickCount(kGridLines);
    m_phase->setLabelFormat(QStringLiteral("%.0f"));
    m_phase->setRange(-kPhaseLimit, kPhaseLimit);
    m_phase->setGridLineVisible(false);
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
    const double f0 = analysis.report.withOpAmp.f0;
    setFrequencyRange(analysis.view, f0);
    showCurves(analysis);
    showMarks(analysis);
    m_readoutCurve = analysis.curves.back().points;
}

void ResponsePlot::setFrequencyRange(const Band &view, double f0)
{
    const FrequencyUnit unit = unitFor(f0);
    m_unit = unit.hertz;
    m_frequency->setTitleText(QStringLiteral("Frekvencia (%1)").arg(QLatin1String(unit.name)));
    const double base = logBase(view);
    m_frequency->setBase(base);
    m_frequency->setLabelFormat(base == 10 ? QStringLiteral("%.5g") : QStringLiteral("%.4g"));
    m_frequency->setRange(view.low / m_unit, view.high / m_unit);
}

void ResponsePlot::showCurves(const Analysis &analysis)
{
    const std::size_t count = analysis.curves.size();
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        const CurveSeries &series = m_curves[i];
        const bool shown = i < count;
        series.gain->setVisible(shown);
        series.phase->setVisible(shown);
        if (!shown)
            continue;
        const Curve &curve = analysis.curves[i];
        const QColor colour = curveColour(i, count);
        series.gain->setPen(pen(colour, i + 1 == count ? 2.5 : 1.5));
        // Pale rather than dashed: dashes cost more to draw than the rest of the plot.
        series.phase->setPen(pen(colour.lighter(170), 1.5));
        series.gain->setName(curve.name);
        series.gain->replace(curvePoints(curve.points, &circuit::ResponsePoint::gainDb, m_unit));
        series.phase->replace(curvePoints(curve.points, &circuit::ResponsePoint::phaseDeg, m_unit));
    }
    double peak = -1e300, lowest = 1e300;
    for (const Curve &curve : analysis.curves) {
        const auto [low, high] = std::ranges::minmax(curve.points, {}, &circuit::ResponsePoint::gainDb);
        peak = std::max(peak, high.gainDb);
        lowest = std::min(lowest, low.gainDb);
    }
    const auto [bottom, top] = gainRange(peak, lowest);
    m_gain->setRange(bottom, top);
}

void ResponsePlot::showMarks(const Analysis &analysis)
{
    const circuit::Figures &built = analysis.report.withOpAmp;
    const double bottom = m_gain->min();
    const double peak = 20 * std::log10(built.g);
    const double f0 = built.f0 / m_unit;
    m_centre->setName(QStringLiteral("f0"));
    m_centre->replace({{f0, bottom}, {f0, peak}});

    // Half the power: the band's edges lie 10 log10(2) dB under the peak.
    const double level = peak - 10 * std::log10(2.0);
    const std::optional<Band> band = circuit::crossings(analysis.curves.back().points, level);
    m_band->setVisible(band.has_value());
    if (band) {
        const double low = band->low / m_unit, high = band->high / m_unit;
        m_band->replace({{low, bottom}, {low, level}, {high, level}, {high, bottom}});
    }

    const auto &target = analysis.targetBand;
    m_target->setVisible(target.has_value());
    if (target) {
        const double low = target->low / m_unit, high = target->high / m_unit;
        m_targetTop->replace({{low, m_gain->max()}, {high, m_gain->max()}});
        m_targetBottom->replace({{low, bottom}, {high, bottom}});
    }
}

QString ResponsePlot::readoutAt(const QPointF &position) const
{
    const QPointF scenePosition = mapToScene(position.toPoint());
    const QPointF chartPosition = chart()->mapFromScene(scenePosition);
    if (m_readoutCurve.empty() || !chart()->plotArea().contains(chartPosition))
        return {};
    const double frequency = chart()->mapToValue(chartPosition, m_curves.front().gain).x() * m_unit;
    const std::optional<double> gain = circuit::gainAt(m_readoutCurve, frequency);
    if (!gain)
        return {};
    return QStringLiteral("Frekvencia: %1, erősítés: %2").arg(unitText(frequency, "Hz"), decibels(*gain));
}

void ResponsePlot::mouseMoveEvent(QMouseEvent *event)
{
    QChartView::mouseMoveEvent(event);
    emit readoutChanged(readoutAt(event->position()));
}

void ResponsePlot::leaveEvent(QEvent *event)
{
    QChartView::leaveEvent(event);
    emit readoutChanged({});
}

bool ResponsePlot::saveSvg(const QString &path) const
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size());
    svg.setViewBox(QRect(QPoint(0, 0), size()));
    svg.setTitle(QStringLiteral("Átvitel"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    scene()->render(&painter, QRectF(QPointF(0, 0), size()), sceneRect());
    return painter.end();
}

bool ResponsePlot::savePng(const QString &path)
{
    return grab().save(path, "PNG");
}

}  // namespace zentavo::response
