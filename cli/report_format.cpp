// The built-filter commands' shared text and JSON pieces.
#include "cli/report_format.h"

#include "calc/numtext.h"
#include "circuit/units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zentavo::cli {

std::string fixed(double value)
{
    return formatFixed(value, 0, 3);
}

std::string signedFixed(double value)
{
    return (value >= 0 ? "+" : "") + fixed(value);
}

std::string percentRange(const circuit::Range &range)
{
    return signedFixed(range.low) + " % … " + signedFixed(range.high) + " %";
}

void Lines::add(const std::string &caption, const std::string &text)
{
    m_text.append(m_indent).append(caption).append(": ").append(text).append("\n");
}

void Lines::addSentence(std::string_view sentence)
{
    m_text.append(m_indent).append(sentence).append("\n");
}

void Lines::addFigures(const std::string &qualifier, const circuit::Figures &figures,
                       const circuit::Figures *errorPercent)
{
    static constexpr std::array<const char *, 4> kCaptions{"Frekvencia", "Sávszélesség", "Erősítés", "Jósági tényező"};
    const std::array<std::string, 4> texts{circuit::siText(figures.f0, "Hz"), circuit::siText(figures.b, "Hz"),
                                           circuit::numberText(figures.g), circuit::numberText(figures.q)};
    const std::array<double, 4> errors =
        errorPercent ? std::array{errorPercent->f0, errorPercent->b, errorPercent->g, errorPercent->q}
                     : std::array<double, 4>{};
    for (std::size_t i = 0; i < texts.size(); ++i)
        add(kCaptions[i] + qualifier, errorPercent ? texts[i] + " (" + signedFixed(errors[i]) + " %)" : texts[i]);
}

void Lines::addDeviations(const std::string &qualifier, const circuit::Deviations &deviations)
{
    add("Frekvencia" + qualifier, percentRange(deviations.f0));
    add("Jósági tényező" + qualifier, percentRange(deviations.q));
    add("Erősítés" + qualifier, percentRange(deviations.g));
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
