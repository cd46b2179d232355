#include "ui/response/figure_label.h"

namespace zentavo::response {

FigureLabel::FigureLabel(QWidget *parent)
    : QLabel(parent)
{}

void FigureLabel::enterEvent(QEnterEvent *event)
{
    setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByMouse);
    QLabel::enterEvent(event);
}

// A selection made stays until another is made or the text changes.
void FigureLabel::leaveEvent(QEvent *event)
{
    if (!hasSelectedText())
        setTextInteractionFlags(textInteractionFlags() & ~Qt::TextSelectableByMouse);
    QLabel::leaveEvent(event);
}

}  // namespace zentavo::response
