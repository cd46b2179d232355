#include "ui/response/figures_panel.h"

#include "ui/response/figure_label.h"

#include <QGridLayout>
#include <QLabel>

namespace zentavo::response {

namespace {

QString shapeOf(const std::vector<FigureBlock> &blocks)
{
    QString shape;
    for (const FigureBlock &block : blocks) {
        shape += block.header.join(u'|') + u'\n';
        for (const FigureRow &row : block.rows)
            shape += row.key + u'/' + QString::number(row.cells.size()) + u'\n';
    }
    return shape;
}

// Every text in reading order: each block's header, then its rows.
QStringList textsOf(const std::vector<FigureBlock> &blocks)
{
    QStringList texts;
    for (const FigureBlock &block : blocks) {
        texts << block.header;
        for (const FigureRow &row : block.rows)
            texts << row.caption << row.cells;
    }
    return texts;
}

}  // namespace

FiguresPanel::FiguresPanel(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(3);
}

void FiguresPanel::showBlocks(const std::vector<FigureBlock> &blocks)
{
    const QString shape = shapeOf(blocks);
    if (shape != m_shape) {
        m_shape = shape;
        rebuild(blocks);
    }
    const QStringList texts = textsOf(blocks);
    for (qsizetype i = 0; i < texts.size(); ++i)
        m_cells[std::size_t(i)]->setText(texts[i]);
}

void FiguresPanel::rebuild(const std::vector<FigureBlock> &blocks)
{
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setRowMinimumHeight(row, 0);
    QFont bold = font();
    bold.setBold(true);
    int line = 0;
    const auto add = [&](const QString &name, int column, Qt::Alignment alignment) {
        auto *label = new FigureLabel(this);
        label->setObjectName(name);
        label->setAlignment(alignment | Qt::AlignVCenter);
        m_grid->addWidget(label, line, column);
        // Now, not later as the layout would: the window sizes its side to the grid at once.
        label->show();
        m_cells.push_back(label);
        return label;
    };
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (b > 0)
            m_grid->setRowMinimumHeight(line++, 8);
        for (qsizetype c = 0; c < blocks[b].header.size(); ++c) {
            QLabel *label =
                add(QStringLiteral("header%1/%2").arg(b).arg(c), int(c), c == 0 ? Qt::AlignLeft : Qt::AlignRight);
            label->setFont(bold);
            if (const auto tip = blocks[b].headerTips.find(c); tip != blocks[b].headerTips.end())
                label->setToolTip(tip->second);
        }
        ++line;
        for (const FigureRow &row : blocks[b].rows) {
            add(row.key + QStringLiteral("/0"), 0, Qt::AlignLeft);
            for (qsizetype c = 0; c < row.cells.size(); ++c)
                add(row.key + u'/' + QString::number(c + 1), int(c + 1), Qt::AlignRight);
            ++line;
        }
    }
}

QString FiguresPanel::cellText(const QString &name) const
{
    const auto *label = findChild<QLabel *>(name, Qt::FindDirectChildrenOnly);
    return label ? label->text() : QString();
}

}  // namespace zentavo::response
