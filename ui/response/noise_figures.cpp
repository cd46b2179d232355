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
    return {{figureCaption(QT_TRANSLATE_NOOP("Figures", "Zaj a kimeneten"))},
            {{QStringLiteral("noise.band"),
              figureCaption(QT_TRANSLATE_NOOP("Figures", "A sávban (rms)")),
              {siOrDash(figures.band.rms, "V")}},
             {QStringLiteral("noise.wideband"),
              figureCaption(QT_TRANSLATE_NOOP("Figures", "Szélessávú (rms)")),
              {siOrDash(figures.wideband.rms, "V")}},
             {QStringLiteral("noise.snr"),
              figureCaption(QT_TRANSLATE_NOOP("Figures", "Jel/zaj teljes kivezérlésnél")),
              {QString::asprintf("%.1f dB", figures.snrDb)}},
             {QStringLiteral("noise.largest"),
              figureCaption(QT_TRANSLATE_NOOP("Figures", "Legnagyobb forrás")),
              {largest}}}};
}

}  // namespace zentavo::response
