// The figures as a grid of labels; a cell's object name is its row key and
// column ("f0/2"), so that tests and readers can find it.
#pragma once

#include "ui/response/figures.h"

#include <QWidget>

class QGridLayout;
class QLabel;

namespace zentavo::response {

class FiguresPanel : public QWidget {
    Q_OBJECT
public:
    explicit FiguresPanel(QWidget *parent = nullptr);

    void showBlocks(const std::vector<FigureBlock> &blocks);

    // The text of cell `name` ("r1/2"); empty when there is none.
    QString cellText(const QString &name) const;

private:
    void rebuild(const std::vector<FigureBlock> &blocks);

    QGridLayout *m_grid = nullptr;
    QString m_shape;                // the blocks' headers and row keys the labels were made for
    std::vector<QLabel *> m_cells;  // in the blocks' reading order
};

}  // namespace zentavo::response
