// The time figures and the sensitivities as the figures panel shows them.
#include "ui/response/time_figures.h"

#include <cmath>

namespace zentavo::response {

namespace {

struct TimeKind {
    const char *key;
    const char *caption;
    double circuit::TimeFigures::*member;
};

const TimeKind kTimes[] = {
    {"time.settle", QT_TRANSLATE_NOOP("Figures", "Beállás (1 %)"), &circuit::TimeFigures::settle},
    {"time.burst", QT_TRANSLATE_NOOP("Figures", "Szinusz felfutása (90 %)"), &circuit::TimeFigures::burstRise},
    {"time.delay", QT_TRANSLATE_NOOP("Figures", "Csoportkésleltetés fm-en"), &circuit::TimeFigures::groupDelay},
    {"time.variation", QT_TRANSLATE_NOOP("Figures", "Késleltetés ingadozása"),
     &circuit::TimeFigures::groupDelayVariation},
};

// A table of parts (rows) against figures (columns), the largest magnitude
// of each column marked.
struct SensitivityRow {
    QString key, caption;
    std::vector<double> values;
};

// To the cell's three decimals, without a "−0.000" for what rounds to nothing.
double rounded(double value)
{
    const double r = std::round(value * 1000) / 1000;
    return r == 0 ? 0.0 : r;
}

// Marked as shown: equal cells are marked alike.
FigureBlock markedTable(QStringList header, const std::vector<SensitivityRow> &rows)
{
    const std::size_t columns = rows.empty() ? 0 : rows.front().values.size();
    std::vector<double> largest(columns, 0);
    for (std::size_t c = 0; c < columns; ++c)
        for (const SensitivityRow &row : rows)
            largest[c] = std::max(largest[c], std::abs(rounded(row.values[c])));
    const auto isLargest = [&](double value, std::size_t c) {
        return largest[c] > 0 && std::abs(rounded(value)) == largest[c];
    };
    FigureBlock block{std::move(header), {}};
    for (const SensitivityRow &row : rows) {
        QStringList cells;
        for (std::size_t c = 0; c < columns; ++c)
            cells << QString::asprintf("%+.3f", rounded(row.values[c])).replace(u'-', u'−')
                         + (isLargest(row.values[c], c) ? QString::fromUtf16(kLargestMark) : QString());
        block.rows.push_back({row.key, row.caption, cells});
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
    FigureBlock block{{figureCaption(QT_TRANSLATE_NOOP("Figures", "Időben, ideális erősítővel"))}, {}};
    for (const TimeKind &kind : kTimes)
        block.rows.push_back(
            {QLatin1String(kind.key), figureCaption(kind.caption), {siOrDash(figures.*kind.member, "s")}});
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
    return markedTable({figureCaption(QT_TRANSLATE_NOOP("Figures", "Érzékenység")), QStringLiteral("f0"),
                        QStringLiteral("Q"), QStringLiteral("G")},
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
    return markedTable({figureCaption(QT_TRANSLATE_NOOP("Figures", "Érzékenység")), QStringLiteral("FL"),
                        QStringLiteral("FH"), QStringLiteral("G")},
                       rows);
}

}  // namespace zentavo::response
