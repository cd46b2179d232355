// Makes any widget clickable the way a link is: a click counts when the left
// button is released over the widget it was pressed on, and the second click
// of a double click does not count again.
#pragma once

#include <QObject>

class QWidget;

namespace zentavo::ui {

class ClickFilter : public QObject {
    Q_OBJECT
public:
    explicit ClickFilter(QWidget *target);

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_target;
    bool m_pressed = false;
};

}  // namespace zentavo::ui
