// Qt Charts' own log axis labels only powers of its base and cuts labels to
// "..." when they do not fit; the plots draw log10 of the frequency on a
// category axis and choose the labels themselves.
#include "ui/response/plot_common.h"

#include "circuit/plot_scale.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChartView>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace zentavo::response {

void showLogTicks(QCategoryAxis *axis, const circuit::Band &view, const circuit::ScaledUnit &unit, double length,
                  bool vertical)
{
    const double low = std::log10(view.low), high = std::log10(view.high);
    const double decadesPerPixel = (high - low) / std::max(length, 1.0);
    const QFontMetricsF metrics(axis->labelsFont());
    // Plain decimals in the axis's unit, never "5e-05" beside "0.0001".
    const auto text = [&](double tick) {
        const double rounded = QString::number(tick / unit.scale, 'g', 10).toDouble();
        return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
    };
    const auto widthOf = [&](double tick) {
        return vertical ? metrics.height() : metrics.horizontalAdvance(text(tick));
    };

    // Spaced for the widest label and a gap; the labels' widths depend on the
    // ticks, so again until the widest fits. Chosen inside the ends by half a
    // label, so that none is dropped for running past them.
    const auto choose = [&](double gap) {
        double labelWidth = metrics.horizontalAdvance(QStringLiteral("888"));
        std::vector<double> ticks;
        for (int pass = 0; pass < 4; ++pass) {
            const double inset = std::pow(10.0, (vertical ? metrics.height() : labelWidth) / 2 * decadesPerPixel);
            const circuit::Band inner{view.low * inset, view.high / inset};
            ticks =
                circuit::frequencyTicks(inner.high > inner.low ? inner : view, (labelWidth + gap) * decadesPerPixel);
            double widest = 0;
            for (const double tick : ticks)
                widest = std::max(widest, widthOf(tick));
            if (widest <= labelWidth)
                break;
            labelWidth = widest;
        }
        return ticks;
    };
    std::vector<double> ticks = choose(metrics.height());
    // Two labels at least: where a whole gap leaves one, a narrower gap.
    if (ticks.size() < 2)
        ticks = choose(metrics.height() / 3);
    // A label past either end of the plot runs into the other axes' labels.
    const auto inside = [&](double tick) {
        const double half = widthOf(tick) / 2 * decadesPerPixel, at = std::log10(tick);
        return at - half >= low && at + half <= high;
    };
    std::vector<double> shown;
    std::ranges::copy_if(ticks, std::back_inserter(shown), inside);
    if (shown.empty() && !ticks.empty()) {
        const double centre = (low + high) / 2;
        shown.push_back(
            *std::ranges::min_element(ticks, {}, [&](double tick) { return std::abs(std::log10(tick) - centre); }));
    }

    QStringList labels;
    for (const double tick : shown)
        labels << text(tick);
    const bool same = axis->categoriesLabels() == labels && axis->min() == low && axis->max() == high
                      && std::ranges::equal(labels, shown, [&](const QString &label, double tick) {
                             return axis->endValue(label) == std::log10(tick);
                         });
    // Categories changed alike would lay the chart out again for nothing.
    if (same)
        return;
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
    axis->setRange(low, high);
    axis->setStartValue(low);
    for (std::size_t i = 0; i < shown.size(); ++i)
        axis->append(labels[qsizetype(i)], std::log10(shown[i]));
}

void fitTitle(QAbstractAxis *axis, const QString &full, const QString &brief, double room)
{
    const QString title = QFontMetricsF(axis->titleFont()).horizontalAdvance(full) <= room ? full : brief;
    if (axis->titleText() != title)
        axis->setTitleText(title);
}

bool roomForSideTitles(const QWidget *plot)
{
    return plot->width() >= 18 * plot->fontMetrics().height();
}

WrappingLabel::WrappingLabel()
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QSize WrappingLabel::sizeHint() const
{
    const QSize guess = QLabel::sizeHint();
    return {guess.width(), width() > 0 ? heightForWidth(width()) : guess.height()};
}

int WrappingLabel::heightForWidth(int width) const
{
    if (text() != m_measuredText) {
        m_heights.clear();
        m_measuredText = text();
    }
    const auto known = m_heights.constFind(width);
    return known != m_heights.cend() ? *known : *m_heights.insert(width, QLabel::heightForWidth(width));
}

void WrappingLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_heights.clear();
}

void WrappingLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Without text a label has no height for a width: -1, not a size.
    const int needed = std::max(heightForWidth(width()), 0);
    if (needed != minimumHeight())
        setMinimumHeight(needed);
}

// A plot hundreds of pixels wide gets a 2,001-point step: Qt Charts strokes
// every segment, which costs more than all else a keystroke does.
QList<QPointF> pixelColumns(const QList<QPointF> &points, double low, double high, int columns)
{
    const qsizetype n = points.size();
    if (columns <= 0 || !(high > low) || n <= 2 * qsizetype(columns) + 2)
        return points;
    const double perUnit = columns / (high - low);
    const auto column = [&](qsizetype i) { return std::min(int((points[i].x() - low) * perUnit), columns - 1); };
    QList<QPointF> kept;
    kept.reserve(2 * qsizetype(columns) + 2);
    qsizetype i = 0;
    while (i < n && points[i].x() < low)
        ++i;
    if (i > 0)
        kept.append(points[i - 1]);
    while (i < n && points[i].x() <= high) {
        const int at = column(i);
        qsizetype lowest = i, highest = i;
        for (++i; i < n && points[i].x() <= high && column(i) == at; ++i) {
            if (points[i].y() < points[lowest].y())
                lowest = i;
            if (points[i].y() > points[highest].y())
                highest = i;
        }
        kept.append(points[std::min(lowest, highest)]);
        if (lowest != highest)
            kept.append(points[std::max(lowest, highest)]);
    }
    if (i < n)
        kept.append(points[i]);
    return kept;
}

// Douglas and Peucker's: a smooth curve keeps a few points a bend, where
// Qt Charts would stroke every one of its segments.
QList<QPointF> straightened(const QList<QPointF> &points, QSizeF pixel, double tolerance)
{
    const qsizetype n = points.size();
    if (n <= 2 || !(pixel.width() > 0) || !(pixel.height() > 0) || !std::isfinite(pixel.width())
        || !std::isfinite(pixel.height()))
        return points;
    // Once each, not in every span that holds the point.
    std::vector<QPointF> inPixels(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        inPixels[std::size_t(i)] = QPointF(points[i].x() / pixel.width(), points[i].y() / pixel.height());
    std::vector<bool> keep(std::size_t(n), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<qsizetype, qsizetype>> spans{{0, n - 1}};
    while (!spans.empty()) {
        const auto [from, to] = spans.back();
        spans.pop_back();
        const QPointF a = inPixels[std::size_t(from)], along = inPixels[std::size_t(to)] - a;
        const double length = std::hypot(along.x(), along.y());
        qsizetype farthest = -1;
        double worst = tolerance;
        for (qsizetype i = from + 1; i < to; ++i) {
            const QPointF d = inPixels[std::size_t(i)] - a;
            const double off =
                length > 0 ? std::abs(along.x() * d.y() - along.y() * d.x()) / length : std::hypot(d.x(), d.y());
            if (!(off <= worst))
                worst = off, farthest = i;
        }
        if (farthest < 0)
            continue;
        keep[std::size_t(farthest)] = true;
        spans.push_back({from, farthest});
        spans.push_back({farthest, to});
    }
    QList<QPointF> kept;
    for (qsizetype i = 0; i < n; ++i)
        if (keep[std::size_t(i)])
            kept.append(points[i]);
    return kept;
}

QAreaSeries *newTargetArea(QChart *chart)
{
    auto *area = new QAreaSeries(new QLineSeries(chart), new QLineSeries(chart));
    area->setPen(Qt::NoPen);
    area->setBrush(QColor(0xf0, 0xd0, 0x40, 0x50));
    return area;
}

QString legendEntry(const QColor &colour, const QString &name, const QString &mark)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>&nbsp;%3")
        .arg(colour.name(), mark, name.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;")));
}

QByteArray plotPicture(QWidget *panel, QChartView *plot, QLabel *legend, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (qstrcmp(format, "svg") == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(panel->size());
        svg.setViewBox(QRect(QPoint(0, 0), panel->size()));
        svg.setTitle(QCoreApplication::translate("zentavo::response::Window", "Átvitel"));
        QPainter painter;
        if (!painter.begin(&svg))
            return {};
        plot->scene()->render(&painter, QRectF(plot->geometry()), plot->sceneRect());
        legend->render(&painter, legend->pos(), {}, QWidget::DrawChildren);
        painter.end();
    } else {
        QImageWriter writer(&buffer, format);
        if (!writer.write(panel->grab().toImage()))
            return {};
    }
    return buffer.data();
}

}  // namespace zentavo::response
