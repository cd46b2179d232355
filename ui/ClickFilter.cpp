/*
 * Filters a widget's mouse events and emits clicked() when a left press is followed by a release
 * inside the widget.
 */
#include "ClickFilter.h"

#include <QMouseEvent>
#include <QWidget>

namespace zentavo::ui {

ClickFilter::ClickFilter(QWidget *target) : QObject(target), target_(target)
{
    target->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != target_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressed_ = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        return pressed_;
    // Qt sends press, release, double click, release. The first release has already emitted
    // clicked(); clearing the flag keeps the last one from emitting it again.
    case QEvent::MouseButtonDblClick:
        pressed_ = false;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !pressed_)
            return false;
        pressed_ = false;
        if (target_->rect().contains(mouse->position().toPoint()))
            emit clicked();
        return true;
    }
    default:
        return false;
    }
}

} // namespace zentavo::ui
