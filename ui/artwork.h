// The artwork drawn straight by QSvgRenderer: a picture widget and icons. The
// program thus loads neither the image-format plugins nor the SVG icon engine.
#pragma once

#include <QIcon>
#include <QWidget>

class QSvgRenderer;

namespace zentavo::ui {

// An SVG drawing scaled to fill the widget, as QSvgWidget draws it.
class SvgPicture : public QWidget {
public:
    SvgPicture(const QString &file, QWidget *parent);
    // From the drawing's bytes, e.g. with its texts translated.
    SvgPicture(const QByteArray &svg, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer *m_renderer;
};

// An icon that renders the SVG file at whatever size and pixel ratio it is asked for.
QIcon svgIcon(const QString &file);

}  // namespace zentavo::ui
