// The time figures and the sensitivities as the figures panel shows them.
#include "ui/response/time_figures.h"

#include "calc/numtext.h"

#include <cmath>

namespace zentavo::response {

namespace {

// A table of parts (rows) against figures (columns), the largest magnitude
// of each column marked.
struct SensitivityRow {
    QString key, caption;
    std::vector<double> values;
};

// Three decimals, as the command line writes them.
constexpr int kDecimals = 3;

FigureBlock markedTable(QStringList header, const std::vector<SensitivityRow> &rows)
{
    const std::size_t columns = rows.empty() ? 0 : rows.front().values.size();
    std::vector<std::vector<bool>> largest;
    for (std::size_t c = 0; c < columns; ++c) {
        std::vector<double> column;
        for (const SensitivityRow &row : rows)
            column.push_back(row.values[c]);
        largest.push_back(circuit::largestShown(column, kDecimals));
    }
    FigureBlock block{std::move(header), {}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QStringList cells;
        for (std::size_t c = 0; c < columns; ++c)
            cells << QString::fromStdString(formatFigure(rows[r].values[c], kDecimals, true)).replace(u'-', u'−')
                         + (largest[c][r] ? QString::fromUtf16(kLargestMark) : QString());
        block.rows.push_back({rows[r].key, rows[r].caption, cells});
    }
    return block;
}

QString partKey(std::size_t part)
{
    return QString::fromLatin1(circuit::kPartNames[part].data(), qsizetype(circuit::kPartNames[part].size())).toLower();
}

QString partName(std::size_t part)
{
    return partKey(part).toUpper();
}

}  // namespace

FigureBlock timeBlock(const circuit::TimeFigures &figures)
{
    FigureBlock block{{figureCaption(QT_TRANSLATE_NOOP("Figures", "Időben, a műveleti erősítővel"))}, {}};
    for (const circuit::FigureOf<circuit::TimeFigures> &figure : circuit::kTimeFigures)
        block.rows.push_back(tableRow(figure.row, figure.value(figures)));
    return block;
}

FigureBlock sensitivityBlock(const std::array<circuit::StageSensitivity, circuit::kPartCount> &parts)
{
    std::vector<SensitivityRow> rows;
    for (std::size_t p = 0; p < parts.size(); ++p)
        rows.push_back({QStringLiteral("sens.") + partKey(p), partName(p), {parts[p].f0, parts[p].q, parts[p].g}});
    return markedTable({figureCaption(QT_TRANSLATE_NOOP("Figures", "Érzékenység")), QStringLiteral("f0"),
                        QStringLiteral("Q"), QStringLiteral("G")},
                       rows);
}

FigureBlock sensitivityBlock(const std::vector<std::array<circuit::BandSensitivity, circuit::kPartCount>> &stages)
{
    std::vector<SensitivityRow> rows;
    for (std::size_t s = 0; s < stages.size(); ++s)
        for (std::size_t p = 0; p < circuit::kPartCount; ++p) {
            const circuit::BandSensitivity &v = stages[s][p];
            rows.push_back({QStringLiteral("sens.%1.").arg(s + 1) + partKey(p),
                            QStringLiteral("%1. %2").arg(s + 1).arg(partName(p)),
                            {v.fl, v.fh, v.g}});
        }
    return markedTable({figureCaption(QT_TRANSLATE_NOOP("Figures", "Érzékenység")), QStringLiteral("FL"),
                        QStringLiteral("FH"), QStringLiteral("G")},
                       rows);
}

}  // namespace zentavo::response
