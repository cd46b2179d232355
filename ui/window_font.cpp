#include "ui/window_font.h"

#include <QStringList>

namespace zentavo::ui {

QFont windowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points: the layout is in pixels, and Qt's scaling enlarges both alike.
    font.setPixelSize(11);
    return font;
}

}  // namespace zentavo::ui
