// The noise figures as the figures panel shows them.
#include "ui/response/noise_figures.h"

namespace zentavo::response {

namespace {

QString sourceName(std::string_view key)
{
    const QString name = QString::fromLatin1(key.data(), qsizetype(key.size()));
    return key.front() == 'r' ? name.toUpper() : name;
}

}  // namespace

FigureBlock noiseBlock(const circuit::NoiseFigures &figures, std::size_t stages)
{
    QString largest = sourceName(figures.largestSource);
    if (stages > 1)
        largest =
            figureCaption(QT_TRANSLATE_NOOP("Figures", "%1. fokozat, %2")).arg(figures.largestStage + 1).arg(largest);
    FigureBlock block{{figureCaption(QT_TRANSLATE_NOOP("Figures", "Zaj a kimeneten"))}, {}};
    for (const circuit::FigureOf<circuit::NoiseFigures> &figure : circuit::kNoiseFigures)
        block.rows.push_back(tableRow(figure.row, figure.value(figures)));
    block.rows.push_back({QStringLiteral("noise.largest"),
                          figureCaption(QT_TRANSLATE_NOOP("Figures", "Legnagyobb zajforrás a sávban")),
                          {largest}});
    return block;
}

}  // namespace zentavo::response
