// The cascade plot on Qt Charts. Gain only: the phase of several stages wraps
// too often to read.
#include "ui/response/cascade_plot.h"

#include "circuit/plot_scale.h"
#include "circuit/units.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QImageWriter>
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

constexpr int kGridLines = 9;

QPen pen(const QColor &colour, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen result(colour, width, style);
    result.setCosmetic(true);
    return result;
}

// Ideal grey, standard parts green, with the op-amp blue and widest.
const std::array<QPen, 3> kCurvePens{pen(QColor(0x80, 0x80, 0x80), 1.5), pen(QColor(0x2c, 0x9a, 0x2c), 1.5),
                                     pen(QColor(0x1f, 0x5f, 0xb4), 2.5)};

struct FrequencyUnit {
    double hertz;
    const char *name;
};

FrequencyUnit unitFor(double f)
{
    static constexpr FrequencyUnit units[] = {{1e9, "GHz"}, {1e6, "MHz"}, {1e3, "kHz"}, {1, "Hz"}};
    for (const FrequencyUnit &unit : units) {
        if (f >= unit.hertz)
            return unit;
    }
    return units[3];
}

// A log axis labels only powers of its base: a root of ten for a narrow view,
// so that four or more ticks are labelled.
double logBase(const Band &view)
{
    const double decades = std::log10(view.high / view.low);
    for (const int root : {1, 2, 5, 10, 20, 50, 100}) {
        if (decades * root >= 4)
            return std::pow(10.0, 1.0 / root);
    }
    return std::pow(10.0, 0.01);
}

QList<QPointF> gainPoints(const std::vector<circuit::ResponsePoint> &points, double unit)
{
    QList<QPointF> result;
    result.reserve(qsizetype(points.size()));
    for (const circuit::ResponsePoint &p : points)
        result.append({p.frequency / unit, p.gainDb});
    return result;
}

}  // namespace

CascadePlot::CascadePlot(QWidget *parent)
    : QChartView(parent)
{
    setObjectName(QStringLiteral("CascadePlot"));
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    m_frequency = new QLogValueAxis;
    m_frequency->setMinorTickCount(-1);
    m_gain = new QValueAxis;
    m_gain->setTitleText(tr("Erősítés (dB)"));
    m_gain->setTickCount(kGridLines);
    m_gain->setLabelFormat(QStringLiteral("%.0f"));
    chart()->addAxis(m_frequency, Qt::AlignBottom);
    chart()->addAxis(m_gain, Qt::AlignLeft);

    // Behind the whole: drawn first, one legend entry for them all.
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        m_stages[i] = addSeries(new QLineSeries, pen(QColor(0x9a, 0x70, 0xc0, 0x90), 1));
        chart()->legend()->markers(m_stages[i]).front()->setVisible(i == 0);
    }
    m_stages[0]->setName(tr("Fokozatok (halvány)"));
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        m_curves[i] = addSeries(new QLineSeries, kCurvePens[i]);
    m_band = addSeries(new QLineSeries, pen(QColor(0xe0, 0x80, 0x10), 1.5));
    m_band->setName(tr("Megvalósult sáv"));

    m_targetTop = new QLineSeries(this);
    m_targetBottom = new QLineSeries(this);
    m_target = new QAreaSeries(m_targetTop, m_targetBottom);
    m_target->setPen(Qt::NoPen);
    m_target->setBrush(QColor(0xf0, 0xd0, 0x40, 0x50));
    m_target->setName(tr("Cél: FL … FH"));
    chart()->addSeries(m_target);
    m_target->attachAxis(m_frequency);
    m_target->attachAxis(m_gain);
}

QLineSeries *CascadePlot::addSeries(QLineSeries *series, const QPen &linePen)
{
    chart()->addSeries(series);
    series->attachAxis(m_frequency);
    series->attachAxis(m_gain);
    series->setPen(linePen);
    return series;
}

void CascadePlot::showAnalysis(const CascadeAnalysis &analysis)
{
    setFrequencyRange(analysis.view, std::sqrt(analysis.target.low * analysis.target.high));
    double peak = -1e300, lowest = 1e300;
    const auto extend = [&](const Curve &curve) {
        const auto [low, high] = std::ranges::minmax(curve.points, {}, &circuit::ResponsePoint::gainDb);
        peak = std::max(peak, high.gainDb);
        lowest = std::min(lowest, low.gainDb);
    };
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        const Curve &curve = analysis.curves[i];
        m_curves[i]->setName(curve.name);
        m_curves[i]->replace(gainPoints(curve.points, m_unit));
        extend(curve);
    }
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        const bool shown = i < analysis.stageCurves.size();
        m_stages[i]->setVisible(shown);
        if (shown) {
            m_stages[i]->replace(gainPoints(analysis.stageCurves[i].points, m_unit));
            extend(analysis.stageCurves[i]);
        }
    }
    // The marker of a series hidden and shown again comes back; only the first speaks for all.
    for (std::size_t i = 1; i < m_stages.size(); ++i)
        chart()->legend()->markers(m_stages[i]).front()->setVisible(false);
    const auto [bottom, top] = circuit::gainRange(peak, lowest, kGridLines);
    m_gain->setRange(bottom, top);
    showMarks(analysis);
    m_readoutCurve = analysis.curves.back().points;
}

void CascadePlot::setFrequencyRange(const Band &view, double fm)
{
    const FrequencyUnit unit = unitFor(fm);
    m_unit = unit.hertz;
    m_frequency->setTitleText(tr("Frekvencia (%1)").arg(QLatin1String(unit.name)));
    const double base = logBase(view);
    m_frequency->setBase(base);
    m_frequency->setLabelFormat(base == 10 ? QStringLiteral("%.5g") : QStringLiteral("%.4g"));
    m_frequency->setRange(view.low / m_unit, view.high / m_unit);
}

void CascadePlot::showMarks(const CascadeAnalysis &analysis)
{
    const double bottom = m_gain->min(), top = m_gain->max();
    const circuit::CascadeFigures &built = analysis.withOpAmp;
    const double level = 20 * std::log10(built.g * circuit::edgeLevel(analysis.design.request.prototype));
    const double low = built.fl / m_unit, high = built.fh / m_unit;
    m_band->replace({{low, bottom}, {low, level}, {high, level}, {high, bottom}});
    const double targetLow = analysis.target.low / m_unit, targetHigh = analysis.target.high / m_unit;
    m_targetTop->replace({{targetLow, top}, {targetHigh, top}});
    m_targetBottom->replace({{targetLow, bottom}, {targetHigh, bottom}});
}

QString CascadePlot::readoutAt(const QPointF &position) const
{
    const QPointF chartPosition = chart()->mapFromScene(mapToScene(position.toPoint()));
    if (m_readoutCurve.empty() || !chart()->plotArea().contains(chartPosition))
        return {};
    const double frequency = chart()->mapToValue(chartPosition, m_curves.back()).x() * m_unit;
    const std::optional<double> gain = gainAt(m_readoutCurve, frequency);
    if (!gain)
        return {};
    return tr("Frekvencia: %1, erősítés: %2 dB")
        .arg(QString::fromStdString(circuit::siText(frequency, "Hz")), QString::number(*gain, 'f', 2));
}

void CascadePlot::mouseMoveEvent(QMouseEvent *event)
{
    QChartView::mouseMoveEvent(event);
    emit readoutChanged(readoutAt(event->position()));
}

void CascadePlot::leaveEvent(QEvent *event)
{
    QChartView::leaveEvent(event);
    emit readoutChanged({});
}

QByteArray CascadePlot::picture(const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (qstrcmp(format, "svg") == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size());
        svg.setViewBox(QRect(QPoint(0, 0), size()));
        svg.setTitle(tr("Átvitel"));
        QPainter painter;
        if (!painter.begin(&svg))
            return {};
        scene()->render(&painter, QRectF(QPointF(0, 0), size()), sceneRect());
        painter.end();
    } else if (!QImageWriter(&buffer, format).write(grab().toImage())) {
        return {};
    }
    return buffer.data();
}

}  // namespace zentavo::response
