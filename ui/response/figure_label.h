// A figure's text: selectable with the mouse while the pointer is on it, a
// plain label otherwise; where its room runs out it ends in "…" and its
// tooltip holds the whole text. A selectable label keeps its text as a
// document laid out afresh on every change, which for a grid of figures
// costs a keystroke more than computing them.
#pragma once

#include <QLabel>

namespace zentavo::response {

class FigureLabel : public QLabel {
public:
    explicit FigureLabel(QWidget *parent = nullptr);

    // The text, and the tooltip it has while it is whole.
    void setFigure(const QString &text);
    void setFigureTip(const QString &tip);
    // Drawn shortened: the room is narrower than the text.
    bool isElided() const;

    QSize minimumSizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateTip();

    QString m_tip;
};

}  // namespace zentavo::response
