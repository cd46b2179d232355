// A figure's label: selection under the pointer, "…" and a tooltip where cut.
#include "ui/response/figure_label.h"

#include <QPainter>
#include <QStyle>

namespace zentavo::response {

FigureLabel::FigureLabel(QWidget *parent)
    : QLabel(parent)
{}

void FigureLabel::setFigure(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    updateTip();
}

void FigureLabel::setFigureTip(const QString &tip)
{
    m_tip = tip;
    updateTip();
}

bool FigureLabel::isElided() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

// Narrower than its text only when the layout has no more room: the grid
// asks for the whole text first.
QSize FigureLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    return {std::min(whole.width(),
                     fontMetrics().horizontalAdvance(QStringLiteral("0…")) + margins.left() + margins.right()),
            whole.height()};
}

void FigureLabel::enterEvent(QEnterEvent *event)
{
    if (!isElided())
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

void FigureLabel::paintEvent(QPaintEvent *event)
{
    if (!isElided() || textInteractionFlags() & Qt::TextSelectableByMouse) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

void FigureLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateTip();
}

void FigureLabel::updateTip()
{
    const QString tip = !isElided() ? m_tip : m_tip.isEmpty() ? text() : text() + u'\n' + m_tip;
    if (tip != toolTip())
        setToolTip(tip);
}

}  // namespace zentavo::response
