// The cascade plot on Qt Charts. Gain only: the phase of several stages wraps
// too often to read. Like the single stage's plot it draws log10 of the
// frequency and labels the axis itself, with the legend as wrapping text.
#include "ui/response/cascade_plot.h"

#include "circuit/plot_scale.h"
#include "circuit/units.h"
#include "ui/response/plot_common.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace zentavo::response {

namespace {

// Nine lines make eight intervals. The axis's tick count and gainRange both use this number and
// must agree for the lines to fall on the range gainRange chose.
constexpr int kGridLines = 9;

QPen pen(const QColor &colour, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    // A cosmetic pen keeps its width in pixels whatever the painter's scale.
    QPen result(colour, width, style);
    result.setCosmetic(true);
    return result;
}

// Ideal grey, standard parts green, with the op-amp blue and widest.
const std::array<QPen, 3> kCurvePens{pen(QColor(0x80, 0x80, 0x80), 1.5), pen(QColor(0x2c, 0x9a, 0x2c), 1.5),
                                     pen(QColor(0x1f, 0x5f, 0xb4), 2.5)};

// The axis is linear in log10 of the frequency, so 10 kHz is drawn at x = 4. Frequencies must be
// above zero.
QList<QPointF> gainPoints(const std::vector<circuit::ResponsePoint> &points)
{
    QList<QPointF> result;
    result.reserve(qsizetype(points.size()));
    for (const circuit::ResponsePoint &p : points)
        result.append({std::log10(p.frequency), p.gainDb});
    return result;
}

// The last value is the opacity, 0x90 of 0xff or about 56 %, which keeps the stages fainter than
// the whole.
const QColor kStageColour(0x9a, 0x70, 0xc0, 0x90);
const QColor kBandColour(0xe0, 0x80, 0x10);

}  // namespace

CascadePlot::CascadePlot(QWidget *parent)
    : QChartView(parent)
{
    setObjectName(QStringLiteral("CascadePlot"));
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    // Lower, the chart squeezes its axes and cuts their labels and titles to "...".
    setMinimumHeight(9 * fontMetrics().height());
    // The window shows the legend as wrapping text, so that it is never cut.
    chart()->legend()->setVisible(false);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    m_frequency = new QCategoryAxis;
    m_frequency->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_frequency->setTruncateLabels(false);
    m_gain = new QValueAxis;
    m_gain->setTickCount(kGridLines);
    m_gain->setLabelFormat(QStringLiteral("%.0f"));
    m_gain->setTruncateLabels(false);
    chart()->addAxis(m_frequency, Qt::AlignBottom);
    chart()->addAxis(m_gain, Qt::AlignLeft);
    // The labels that fit depend on the plot area, which the chart lays out after a resize.
    connect(chart(), &QChart::plotAreaChanged, this, &CascadePlot::showFrequencyAxis);

    // Behind the whole: drawn first.
    for (std::size_t i = 0; i < m_stages.size(); ++i)
        m_stages[i] = addSeries(new QLineSeries, pen(kStageColour, 1));
    // Index i means the same curve here, in kCurvePens and in CascadeAnalysis::curves.
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        m_curves[i] = addSeries(new QLineSeries, kCurvePens[i]);
    m_band = addSeries(new QLineSeries, pen(kBandColour, 1.5));

    m_target = addTargetArea(chart(), m_frequency, m_gain);
    m_targetTop = m_target->upperSeries();
    m_targetBottom = m_target->lowerSeries();
}

QLineSeries *CascadePlot::addSeries(QLineSeries *series, const QPen &linePen)
{
    // A series can be attached only to axes of the chart it belongs to, so it is added first, and
    // the constructor adds both axes before any series. The chart then owns the series.
    chart()->addSeries(series);
    series->attachAxis(m_frequency);
    series->attachAxis(m_gain);
    series->setPen(linePen);
    return series;
}

void CascadePlot::showAnalysis(const CascadeAnalysis &analysis)
{
    // Set before showFrequencyAxis, which does nothing while the view is still empty.
    m_view = analysis.view;
    m_unit = frequencyUnitFor(std::sqrt(analysis.target.low * analysis.target.high));
    showFrequencyAxis();
    // Start values beyond any gain to be drawn, so the first curve replaces both.
    double peak = -1e300, lowest = 1e300;
    const auto extend = [&](const Curve &curve) {
        const auto [low, high] = std::ranges::minmax(curve.points, {}, &circuit::ResponsePoint::gainDb);
        peak = std::max(peak, high.gainDb);
        lowest = std::min(lowest, low.gainDb);
    };
    QStringList legend{legendEntry(kStageColour, tr("Fokozatok (halvány)"), QStringLiteral("━"))};
    // Expects three curves, each with at least one point, as measureStandard leaves them.
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        const Curve &curve = analysis.curves[i];
        m_curves[i]->setName(curve.name);
        m_curves[i]->replace(gainPoints(curve.points));
        extend(curve);
        legend << legendEntry(kCurvePens[i].color(), curve.name, QStringLiteral("━"));
    }
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        // There is a series for each possible stage. The ones not needed are hidden, and the old
        // points they hold do not widen the gain range.
        const bool shown = i < analysis.stageCurves.size();
        m_stages[i]->setVisible(shown);
        if (shown) {
            m_stages[i]->replace(gainPoints(analysis.stageCurves[i].points));
            extend(analysis.stageCurves[i]);
        }
    }
    // Covers the stages as well as the whole. It must precede showMarks, which reads the axis's
    // new ends.
    const auto [bottom, top] = circuit::gainRange(peak, lowest, kGridLines);
    m_gain->setRange(bottom, top);
    showMarks(analysis);
    // A copy of the op-amp curve's points, so the readout does not depend on the caller keeping
    // its analysis.
    m_readoutCurve = analysis.curves.back().points;
    legend << legendEntry(kBandColour, tr("Megvalósult sáv"), QStringLiteral("⊓"))
           << legendEntry(QColor(0xd0, 0xa0, 0x00), tr("Cél: FL … FH"), QStringLiteral("■"));
    m_legend = legend.join(QStringLiteral(" &nbsp; "));
    emit legendChanged(m_legend);
}

void CascadePlot::showFrequencyAxis()
{
    // The plot area can change before the first analysis, when the view is still 0 to 0. Written
    // as a negation, the test also stops NaN.
    if (!(m_view.low > 0))
        return;
    const QRectF area = chart()->plotArea();
    const QString unitName = QLatin1String(m_unit.name);
    fitTitle(m_frequency, tr("Frekvencia (%1)").arg(unitName), unitName, area.width());
    fitTitle(m_gain, tr("Erősítés (dB)"), QStringLiteral("dB"), area.height());
    m_gain->setTitleVisible(roomForSideTitles(this));
    // A plot area of 50 pixels or less is taken as not laid out yet, and the width is estimated
    // from the widget's own.
    showFrequencyTicks(m_frequency, m_view, m_unit, area.width() > 50 ? area.width() : width() - 80);
}

void CascadePlot::showMarks(const CascadeAnalysis &analysis)
{
    const double bottom = m_gain->min(), top = m_gain->max();
    const circuit::CascadeFigures &built = analysis.withOpAmp;
    // The realised gain at the band's edges in dB: g = 10 with an edge level of 0.7071 gives about
    // 17 dB.
    const double level = 20 * std::log10(built.g * circuit::edgeLevel(analysis.design.request.prototype));
    const double low = std::log10(built.fl), high = std::log10(built.fh);
    // Up at the lower edge, across at the edge level and down at the upper edge.
    m_band->replace({{low, bottom}, {low, level}, {high, level}, {high, bottom}});
    const double targetLow = std::log10(analysis.target.low), targetHigh = std::log10(analysis.target.high);
    m_targetTop->replace({{targetLow, top}, {targetHigh, top}});
    m_targetBottom->replace({{targetLow, bottom}, {targetHigh, bottom}});
}

QString CascadePlot::readoutAt(const QPointF &position) const
{
    // From view to scene to chart coordinates, the ones plotArea uses.
    const QPointF chartPosition = chart()->mapFromScene(mapToScene(position.toPoint()));
    if (m_readoutCurve.empty() || !chart()->plotArea().contains(chartPosition))
        return {};
    // The mapped x is a log10, so 4 becomes 10 kHz again.
    const double frequency = std::pow(10.0, chart()->mapToValue(chartPosition, m_curves.back()).x());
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
    // An empty text clears the readout once the pointer is gone.
    QChartView::leaveEvent(event);
    emit readoutChanged({});
}

}  // namespace zentavo::response
