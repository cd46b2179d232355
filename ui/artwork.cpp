/*
 * Draws SVG artwork on demand, either straight into a widget's paint event or into a transparent
 * pixmap that QIcon asks for. SvgPicture keeps its renderer as a child object; the icon engine
 * holds one by value, and its paint() goes through pixmap(), which sizes the image with
 * actualSize().
 */
#include "ui/artwork.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace zentavo::ui {

SvgPicture::SvgPicture(const QString &file, QWidget *parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(file, this))
{}

SvgPicture::SvgPicture(const QByteArray &svg, QWidget *parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(svg, this))
{}

void SvgPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_renderer->render(&painter);
}

namespace {

// Renders as Qt's SVG icon engine does: the drawing kept square within the
// requested size, on a transparent ground.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const QString &file)
        : m_file(file)
        , m_renderer(file)
    {}

    // A QSvgRenderer cannot be copied, so the clone reads the file again by its path.
    QIconEngine *clone() const override { return new SvgIconEngine(m_file); }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const QSize drawn = actualSize(size, QIcon::Normal, QIcon::Off);
        if (drawn.isEmpty())
            return {};
        QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        m_renderer.render(&painter);
        painter.end();
        return QPixmap::fromImage(image);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return m_renderer.defaultSize().scaled(size, Qt::KeepAspectRatio);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // A 16 by 16 rectangle on a device with ratio 2 asks for 32 by 32 pixels, which keeps the
        // icon sharp there.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    QString m_file;
    QSvgRenderer m_renderer;
};

}  // namespace

QIcon svgIcon(const QString &file)
{
    // The icon takes ownership of the engine.
    return QIcon(new SvgIconEngine(file));
}

}  // namespace zentavo::ui
