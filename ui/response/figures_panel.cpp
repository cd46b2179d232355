// The grid of figure labels and its bands.
#include "ui/response/figures_panel.h"

#include "ui/response/figure_label.h"

#include <QGridLayout>

#include <algorithm>
#include <ranges>

namespace zentavo::response {

namespace {

constexpr int kBlockGap = 8;  // between blocks, and between a block's bands
constexpr int kBandGap = 4;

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

int widthOf(const FigureLabel *label)
{
    return label ? label->sizeHint().width() : 0;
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
        m_cells[std::size_t(i)]->setFigure(texts[i]);
    for (const auto &[copy, source] : m_copies)
        copy->setFigure(source->text());
    // Wider figures may need another band.
    fitBands();
    updateGeometry();
}

void FiguresPanel::rebuild(const std::vector<FigureBlock> &blocks)
{
    qDeleteAll(m_cells);
    m_cells.clear();
    qDeleteAll(m_copies | std::views::keys);
    m_copies.clear();
    m_blocks.clear();
    m_perBand = 0;
    QFont bold = font();
    bold.setBold(true);
    const auto add = [&](const QString &name, Qt::Alignment alignment) {
        auto *label = new FigureLabel(this);
        label->setObjectName(name);
        label->setAlignment(alignment | Qt::AlignVCenter);
        m_cells.push_back(label);
        return label;
    };
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        BlockLabels &labels = m_blocks.emplace_back();
        for (qsizetype c = 0; c < blocks[b].header.size(); ++c) {
            FigureLabel *label =
                add(QStringLiteral("header%1/%2").arg(b).arg(c), c == 0 ? Qt::AlignLeft : Qt::AlignRight);
            label->setFont(bold);
            if (const auto tip = blocks[b].headerTips.find(c); tip != blocks[b].headerTips.end())
                label->setFigureTip(tip->second);
            labels.header.push_back(label);
        }
        labels.columns = int(std::max<qsizetype>(blocks[b].header.size() - 1, 0));
        for (const FigureRow &row : blocks[b].rows) {
            std::vector<FigureLabel *> &line = labels.rows.emplace_back();
            line.push_back(add(row.key + QStringLiteral("/0"), Qt::AlignLeft));
            for (qsizetype c = 0; c < row.cells.size(); ++c)
                line.push_back(add(row.key + u'/' + QString::number(c + 1), Qt::AlignRight));
            labels.columns = std::max(labels.columns, int(row.cells.size()));
        }
    }
}

int FiguresPanel::mostColumns() const
{
    int most = 1;
    for (const BlockLabels &block : m_blocks)
        most = std::max(most, block.columns);
    return most;
}

// The grid's width with `perBand` value columns side by side: a grid column
// is as wide as the widest label any band puts in it.
int FiguresPanel::widthFor(int perBand) const
{
    int captions = 0;
    std::vector<int> columns(std::size_t(perBand), 0);
    for (const BlockLabels &block : m_blocks) {
        if (!block.header.empty())
            captions = std::max(captions, widthOf(block.header.front()));
        for (const std::vector<FigureLabel *> &row : block.rows)
            captions = std::max(captions, widthOf(row.front()));
        for (int value = 0; value < block.columns; ++value) {
            int &column = columns[std::size_t(value % perBand)];
            if (std::size_t(value + 1) < block.header.size())
                column = std::max(column, widthOf(block.header[std::size_t(value + 1)]));
            for (const std::vector<FigureLabel *> &row : block.rows) {
                if (std::size_t(value + 1) < row.size())
                    column = std::max(column, widthOf(row[std::size_t(value + 1)]));
            }
        }
    }
    int width = captions;
    for (const int column : columns)
        width += column + m_grid->horizontalSpacing();
    return width;
}

QSize FiguresPanel::sizeHint() const
{
    return {widthFor(mostColumns()), QWidget::sizeHint().height()};
}

void FiguresPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitBands();
}

// As many value columns in a band as the width holds, one at the least: a
// label narrower than that ends in "…".
void FiguresPanel::fitBands()
{
    if (m_blocks.empty())
        return;
    int perBand = mostColumns();
    while (perBand > 1 && widthFor(perBand) > width())
        --perBand;
    if (perBand == m_perBand)
        return;
    m_perBand = perBand;
    place();
}

void FiguresPanel::place()
{
    while (QLayoutItem *item = m_grid->takeAt(0))
        delete item;
    qDeleteAll(m_copies | std::views::keys);
    m_copies.clear();
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setRowMinimumHeight(row, 0);
    const auto copyOf = [&](FigureLabel *source) {
        auto *copy = new FigureLabel(this);
        copy->setAlignment(source->alignment());
        copy->setFont(source->font());
        copy->setFigure(source->text());
        m_copies.emplace_back(copy, source);
        return copy;
    };
    const auto put = [&](FigureLabel *label, int line, int column) {
        m_grid->addWidget(label, line, column);
        // Now, not later as the layout would: the window sizes its side to the grid at once.
        label->show();
    };
    int line = 0;
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const BlockLabels &block = m_blocks[b];
        const int bands = std::max(1, (block.columns + m_perBand - 1) / m_perBand);
        for (int band = 0; band < bands; ++band) {
            if (b > 0 || band > 0)
                m_grid->setRowMinimumHeight(line++, band > 0 ? kBandGap : kBlockGap);
            const int first = band * m_perBand;
            const auto values = [&](const std::vector<FigureLabel *> &labels, int at) {
                for (int value = first; value < first + m_perBand; ++value) {
                    if (std::size_t(value + 1) < labels.size())
                        put(labels[std::size_t(value + 1)], at, value - first + 1);
                }
            };
            if (!block.header.empty()) {
                if (band == 0)
                    put(block.header.front(), line, 0);
                values(block.header, line);
                ++line;
            }
            for (const std::vector<FigureLabel *> &row : block.rows) {
                put(band == 0 ? row.front() : copyOf(row.front()), line, 0);
                values(row, line);
                ++line;
            }
        }
    }
}

QString FiguresPanel::cellText(const QString &name) const
{
    const auto *label = findChild<QLabel *>(name, Qt::FindDirectChildrenOnly);
    return label ? label->text() : QString();
}

}  // namespace zentavo::response
