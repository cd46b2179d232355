// The built-filter commands' shared text and JSON pieces.
#include "cli/report_format.h"

#include "cli/translated.h"
#include "translations/captions.h"
#include "translations/language.h"

#include "calc/numtext.h"
#include "circuit/units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zentavo::cli {

std::string fixed(double value)
{
    return formatFigure(value, 3, false);
}

std::string signedFixed(double value)
{
    return formatFigure(value, 3, true);
}

std::string percentRange(const circuit::Range &range)
{
    return signedFixed(range.low) + " % … " + signedFixed(range.high) + " %";
}

using translations::kBandwidthCaption;
using translations::kFrequencyCaption;
using translations::kGainCaption;
using translations::kQualityCaption;

void Lines::add(const char *caption, const std::string &text, const char *qualifier)
{
    addLine(translated(caption) + translated(qualifier), text);
}

void Lines::addFigure(const char *figureCaption, const std::string &text, const char *qualifier)
{
    addLine(translations::captionName(figureCaption).toStdString() + translated(qualifier), text);
}

void Lines::addLine(const std::string &caption, const std::string &text)
{
    m_text.append(m_indent).append(caption).append(": ").append(text).append("\n");
}

void Lines::addRow(const circuit::FigureRow &row, const std::string &text)
{
    addLine(translations::translate(circuit::kFigureContext, row.caption).toStdString(), text);
}

std::string rowText(const circuit::FigureRow &row, double value)
{
    if (row.format == circuit::FigureFormat::Fixed)
        return formatFigure(value, row.precision, false) + " " + row.unit + row.suffix;
    return circuit::siText(value, row.unit) + row.suffix;
}

void Lines::addSentence(const char *sentence)
{
    m_text.append(m_indent).append(translated(sentence)).append("\n");
}

void Lines::addFigures(const char *qualifier, const circuit::Figures &figures, const circuit::Figures *errorPercent)
{
    static constexpr std::array<const char *, 4> kCaptions{kFrequencyCaption, kBandwidthCaption, kGainCaption,
                                                           kQualityCaption};
    const std::array<std::string, 4> texts{circuit::siText(figures.f0, "Hz"), circuit::siText(figures.b, "Hz"),
                                           circuit::numberText(figures.g), circuit::numberText(figures.q)};
    const std::array<double, 4> errors =
        errorPercent ? std::array{errorPercent->f0, errorPercent->b, errorPercent->g, errorPercent->q}
                     : std::array<double, 4>{};
    for (std::size_t i = 0; i < texts.size(); ++i)
        addFigure(kCaptions[i], errorPercent ? texts[i] + " (" + signedFixed(errors[i]) + " %)" : texts[i], qualifier);
}

void Lines::addDeviations(const char *qualifier, const circuit::Deviations &deviations)
{
    addFigure(kFrequencyCaption, percentRange(deviations.f0), qualifier);
    addFigure(kQualityCaption, percentRange(deviations.q), qualifier);
    addFigure(kGainCaption, percentRange(deviations.g), qualifier);
}

Json optionalJson(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

bool allFinite(const Json &value)
{
    if (value.is_number())
        return std::isfinite(value.get<double>());
    return !value.is_structured()
           || std::all_of(value.begin(), value.end(), [](const Json &inner) { return allFinite(inner); });
}

}  // namespace zentavo::cli
