// The figures as a grid of labels; a cell's object name is its row key and
// column ("f0/2"), so that tests and readers can find it. Narrower than its
// columns, a block goes on in bands under itself, each with the rows'
// captions again, rather than cut its figures.
#pragma once

#include "ui/response/figures.h"

#include <QWidget>

class QGridLayout;

namespace zentavo::response {

class FigureLabel;

class FiguresPanel : public QWidget {
    Q_OBJECT
public:
    explicit FiguresPanel(QWidget *parent = nullptr);

    void showBlocks(const std::vector<FigureBlock> &blocks);

    // The text of cell `name` ("r1/2"); empty when there is none.
    QString cellText(const QString &name) const;
    // Value columns side by side in each band; all of them when there is room.
    int columnsPerBand() const { return m_perBand; }

    // The narrowest it shows every figure whole: one value column a band.
    int narrowestWhole() const { return widthFor(1); }
    // As wide as every column side by side: what the window would give it.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct BlockLabels {
        std::vector<FigureLabel *> header;             // caption column first
        std::vector<std::vector<FigureLabel *>> rows;  // each: caption, then its cells
        int columns = 0;                               // value columns
    };

    void rebuild(const std::vector<FigureBlock> &blocks);
    int widthFor(int perBand) const;
    int mostColumns() const;
    void fitBands();
    void place();

    QGridLayout *m_grid = nullptr;
    QString m_shape;                     // the blocks' headers and row keys the labels were made for
    std::vector<FigureLabel *> m_cells;  // in the blocks' reading order
    std::vector<BlockLabels> m_blocks;
    // Captions repeated in the later bands, and the label each repeats.
    std::vector<std::pair<FigureLabel *, FigureLabel *>> m_copies;
    int m_perBand = 0;  // as placed; 0 before the first placing
};

}  // namespace zentavo::response
