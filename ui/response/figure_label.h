// A figure's text: selectable with the mouse while the pointer is on it, a
// plain label otherwise. A selectable label keeps its text as a document
// laid out afresh on every change, which for a grid of figures costs a
// keystroke more than computing them.
#pragma once

#include <QLabel>

namespace zentavo::response {

class FigureLabel : public QLabel {
public:
    explicit FigureLabel(QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

}  // namespace zentavo::response
