// The time figures and the sensitivities as the figures panel shows them.
#include "ui/response/time_figures.h"

#include <cmath>

namespace zentavo::response {

namespace {

// A table of parts (rows) against figures (columns), the largest magnitude
// of each column marked.
struct SensitivityRow {
    QString key, caption;
    std::vector<double> values;
};

FigureBlock markedTable(QStringList header, const std::vector<SensitivityRow> &rows)
{
    const std::size_t columns = rows.empty() ? 0 : rows.front().values.size();
    std::vector<std::vector<bool>> largest;
    for (std::size_t c = 0; c < columns; ++c) {
        std::vector<double> column;
        for (const SensitivityRow &row : rows)
            column.push_back(row.values[c]);
        largest.push_back(circuit::largestShown(column, circuit::kSensitivity.precision));
    }
    FigureBlock block{std::move(header), {}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QStringList cells;
        for (std::size_t c = 0; c < columns; ++c)
            // The command line's text, with a typographic minus for the table's columns.
            cells << rowText(circuit::kSensitivity, rows[r].values[c]).replace(u'-', u'−')
                         + (largest[c][r] ? QString::fromUtf16(kLargestMark) : QString());
        block.rows.push_back({rows[r].key, rows[r].caption, cells});
    }
    return block;
}

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

FigureBlock timeBlock(const circuit::TimeFigures &figures)
{
    FigureBlock block{{figureCaption(QT_TRANSLATE_NOOP("Figures", "Időben, a műveleti erősítővel"))}, {}};
    for (const circuit::FigureOf<circuit::TimeFigures> &figure : circuit::kTimeFigures)
        block.rows.push_back(tableRow(figure.row, figure.value(figures)));
    return block;
}

FigureBlock sensitivityBlock(circuit::SectionKind kind,
                             const std::array<circuit::StageSensitivity, circuit::kPartCount> &parts)
{
    std::vector<SensitivityRow> rows;
    const std::span<const circuit::PartInfo> info = circuit::modelOf(kind).parts;
    for (std::size_t p = 0; p < info.size(); ++p)
        rows.push_back({QStringLiteral("sens.") + latin1(info[p].key),
                        latin1(info[p].name),
                        {parts[p].f0, parts[p].q, parts[p].g}});
    return markedTable(
        {figureCaption(circuit::kSensitivity.caption), QStringLiteral("f0"), QStringLiteral("Q"), QStringLiteral("G")},
        rows);
}

FigureBlock sensitivityBlock(std::span<const circuit::Section> stages,
                             const std::vector<std::array<circuit::BandSensitivity, circuit::kPartCount>> &sensitivity)
{
    std::vector<SensitivityRow> rows;
    for (std::size_t s = 0; s < sensitivity.size(); ++s) {
        const std::span<const circuit::PartInfo> info = circuit::modelOf(stages[s]).parts;
        for (std::size_t p = 0; p < info.size(); ++p) {
            const circuit::BandSensitivity &v = sensitivity[s][p];
            rows.push_back({QStringLiteral("sens.%1.").arg(s + 1) + latin1(info[p].key),
                            QStringLiteral("%1. %2").arg(s + 1).arg(latin1(info[p].name)),
                            {v.fl, v.fh, v.g}});
        }
    }
    return markedTable(
        {figureCaption(circuit::kSensitivity.caption), QStringLiteral("FL"), QStringLiteral("FH"), QStringLiteral("G")},
        rows);
}

}  // namespace zentavo::response
