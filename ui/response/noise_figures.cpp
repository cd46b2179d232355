// The noise figures as the figures panel shows them.
#include "ui/response/noise_figures.h"

#include "circuit/units.h"

#include <QCoreApplication>
#include <cmath>

namespace zentavo::response {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("Figures", text);
}

QString volts(double value)
{
    return std::isfinite(value) ? QString::fromStdString(circuit::siText(value, "V")) : QStringLiteral("–");
}

QString sourceName(circuit::NoiseSource source)
{
    const std::string_view key = circuit::noiseSourceKey(source);
    const QString name = QString::fromLatin1(key.data(), qsizetype(key.size()));
    return key.front() == 'r' ? name.toUpper() : name;
}

}  // namespace

FigureBlock noiseBlock(const circuit::NoiseFigures &figures, std::size_t stages)
{
    QString largest = sourceName(figures.largestSource);
    if (stages > 1)
        largest =
            translated(QT_TRANSLATE_NOOP("Figures", "%1. fokozat, %2")).arg(figures.largestStage + 1).arg(largest);
    return {
        {translated(QT_TRANSLATE_NOOP("Figures", "Zaj a kimeneten"))},
        {{QStringLiteral("noise.band"),
          translated(QT_TRANSLATE_NOOP("Figures", "A sávban (rms)")),
          {volts(figures.band.rms)}},
         {QStringLiteral("noise.wideband"),
          translated(QT_TRANSLATE_NOOP("Figures", "Szélessávú (rms)")),
          {volts(figures.wideband.rms)}},
         {QStringLiteral("noise.snr"),
          translated(QT_TRANSLATE_NOOP("Figures", "Jel/zaj teljes kivezérlésnél")),
          {QString::asprintf("%.1f dB", figures.snrDb)}},
         {QStringLiteral("noise.largest"), translated(QT_TRANSLATE_NOOP("Figures", "Legnagyobb forrás")), {largest}}}};
}

}  // namespace zentavo::response
