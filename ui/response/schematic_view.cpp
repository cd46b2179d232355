// The drawing is laid out again for each size, since its rows follow the
// view's shape; the renderer holds the SVG of the layout shown.
#include "ui/response/schematic_view.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace zentavo::response {

namespace {

QByteArray bytesOf(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The largest scale at which `width` by `height` fits into `room`.
double scaleInto(QSizeF room, double width, double height)
{
    return std::min(room.width() / width, room.height() / height);
}

}  // namespace

SchematicView::SchematicView(QWidget *parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 80);
}

circuit::SchematicTexts SchematicView::texts() const
{
    // The main window's words for the terminals.
    return {QCoreApplication::translate("MainWindow", "BE").toStdString(),
            QCoreApplication::translate("MainWindow", "KI").toStdString(), tr("%1. fokozat").toStdString()};
}

circuit::SchematicLayout SchematicView::layoutFor(int stagesPerRow) const
{
    return circuit::layoutSchematic(m_stages, texts(), stagesPerRow);
}

void SchematicView::showStages(std::vector<circuit::SchematicStage> stages)
{
    m_stages = std::move(stages);
    m_stagesPerRow = 0;
    // Behind another tab it is laid out when it shows: a keystroke pays for
    // no drawing nobody sees.
    if (isVisible())
        fit();
}

void SchematicView::fit()
{
    int best = 1;
    double bestScale = 0;
    for (int perRow = 1; perRow <= int(m_stages.size()); ++perRow) {
        const circuit::SchematicLayout layout = layoutFor(perRow);
        const double scale = scaleInto(size(), layout.width, layout.height);
        if (scale > bestScale) {
            best = perRow;
            bestScale = scale;
        }
    }
    if (best == m_stagesPerRow)
        return;
    m_stagesPerRow = best;
    m_renderer->load(m_stages.empty() ? QByteArray() : bytesOf(circuit::schematicSvg(layoutFor(best))));
    update();
}

QByteArray SchematicView::svg() const
{
    if (m_stages.empty())
        return {};
    return bytesOf(circuit::schematicSvg(layoutFor(circuit::kSchematicStagesPerRow)));
}

QByteArray SchematicView::png() const
{
    if (m_stages.empty())
        return {};
    QSvgRenderer renderer(svg());
    QImage image(renderer.defaultSize() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "png") ? bytes : QByteArray();
}

void SchematicView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_renderer->isValid())
        return;
    const QSizeF drawing = m_renderer->viewBoxF().size();
    const double scale = scaleInto(size(), drawing.width(), drawing.height());
    const QSizeF drawn = drawing * scale;
    m_renderer->render(&painter,
                       QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn));
}

void SchematicView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        fit();
}

void SchematicView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fit();
}

}  // namespace zentavo::response
