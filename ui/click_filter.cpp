/*
 * Follows the left button on one widget through an installed event filter, and emits clicked()
 * from the release; the presses and releases it counts do not reach the widget.
 */
#include "ui/click_filter.h"

#include <QMouseEvent>
#include <QWidget>

namespace zentavo::ui {

ClickFilter::ClickFilter(QWidget *target)
    : QObject(target)
    , m_target(target)
{
    target->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        return m_pressed;
    // Qt sends press, release, double click, release: with the flag cleared, the last release
    // emits nothing.
    case QEvent::MouseButtonDblClick: m_pressed = false; return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            return false;
        m_pressed = false;
        if (m_target->rect().contains(mouse->position().toPoint()))
            emit clicked();
        return true;
    }
    default: return false;
    }
}

}  // namespace zentavo::ui
