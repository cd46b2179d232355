// The built-filter commands' shared text and JSON pieces.
#include "cli/report_format.h"

#include "cli/translated.h"
#include "translations/language.h"

#include "calc/numtext.h"
#include "circuit/section_kind.h"
#include "circuit/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace zentavo::cli {

std::string fixed(double value)
{
    return formatFigure(value, 3, false);
}

void Lines::add(const char *caption, const std::string &text, const char *qualifier)
{
    addLine(translated(caption) + translated(qualifier), text);
}

void Lines::addLine(const std::string &caption, const std::string &text)
{
    m_text.append(m_indent).append(caption).append(": ").append(text).append("\n");
}

void Lines::addRow(const circuit::FigureRow &row, const std::string &text, const char *qualifier)
{
    addLine(translations::translate(circuit::kFigureContext, row.caption).toStdString() + translated(qualifier), text);
}

std::string rowText(const circuit::FigureRow &row, double value)
{
    const std::string unit = *row.unit ? std::string(" ") + row.unit : std::string();
    switch (row.format) {
    case circuit::FigureFormat::Fixed: return formatFigure(value, row.precision, false) + unit + row.suffix;
    case circuit::FigureFormat::Signed: return formatFigure(value, row.precision, true) + unit + row.suffix;
    case circuit::FigureFormat::Plain: return circuit::numberText(value) + unit + row.suffix;
    case circuit::FigureFormat::Si: break;
    }
    return circuit::siText(value, row.unit) + row.suffix;
}

std::string rangeText(const circuit::FigureRow &row, const circuit::Range &range)
{
    return rowText(row, range.low) + " … " + rowText(row, range.high);
}

std::string nodePeakText(const circuit::NodePeak &peak)
{
    return rowText(circuit::kNodePeak.row, circuit::kNodePeak.value(peak)) + " ("
           + circuit::siText(peak.frequency, "Hz") + ")";
}

std::string withError(const std::string &text, double errorPercent)
{
    return text + " (" + rowText(circuit::kErrorPercent, errorPercent) + ")";
}

void Lines::addSentence(const char *sentence)
{
    m_text.append(m_indent).append(translated(sentence)).append("\n");
}

void Lines::addLines(const std::string &lines)
{
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        m_text.append(m_indent).append(lines, at, end - at).append("\n");
        at = end + 1;
    }
}

void Lines::addFigures(const char *qualifier, const circuit::Figures &figures, const circuit::Figures *errorPercent,
                       circuit::SectionKind kind)
{
    for (const circuit::FigureOf<circuit::Figures> &figure : circuit::filterFigures(kind)) {
        const std::string text = rowText(figure.row, figure.value(figures));
        addRow(figure.row, errorPercent ? withError(text, figure.value(*errorPercent)) : text, qualifier);
    }
}

void Lines::addDeviations(const char *qualifier, const circuit::Deviations &deviations, circuit::SectionKind kind)
{
    for (const circuit::FigureOf<circuit::Deviations, circuit::Range> &figure : circuit::deviationFigures(kind))
        addRow(figure.row, rangeText(figure.row, figure.value(deviations)), qualifier);
}

namespace {

// Each response's name, in Response's order.
constexpr std::array<const char *, 3> kResponseNames{QT_TRANSLATE_NOOP("zentavo-calc", "sáváteresztő"),
                                                     QT_TRANSLATE_NOOP("zentavo-calc", "aluláteresztő"),
                                                     QT_TRANSLATE_NOOP("zentavo-calc", "felüláteresztő")};

}  // namespace

void Lines::addKind(circuit::SectionKind kind)
{
    const circuit::SectionModel &model = circuit::modelOf(kind);
    add(QT_TRANSLATE_NOOP("zentavo-calc", "Fajta"), translated(QT_TRANSLATE_NOOP("zentavo-calc", "%1 (%2. rendű)"),
                                                               {responseName(kind), std::to_string(model.order)}));
}

void Lines::addIdealResistors(const circuit::Section &section)
{
    const circuit::SectionModel &model = circuit::modelOf(section);
    for (std::size_t i = 0; i < section.size(); ++i)
        if (model.parts[i].type == circuit::PartType::Resistor)
            addLine(translated(QT_TRANSLATE_NOOP("zentavo-calc", "Ideális %1"), {std::string(model.parts[i].name)}),
                    circuit::siText(section.values[i], "ohm"));
}

void Lines::addParts(const circuit::Section &section)
{
    const circuit::SectionModel &model = circuit::modelOf(section);
    bool capacitor = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const circuit::PartInfo &part = model.parts[i];
        const bool resistor = part.type == circuit::PartType::Resistor;
        if (!resistor && model.sharedCapacitor && std::exchange(capacitor, true))
            continue;
        addLine(!resistor && model.sharedCapacitor ? std::string("C") : std::string(part.name),
                circuit::siText(section.values[i], resistor ? "ohm" : "F"));
    }
}

std::string responseName(circuit::SectionKind kind)
{
    return translated(kResponseNames[static_cast<std::size_t>(circuit::modelOf(kind).response)]);
}

std::string_view responseKey(circuit::SectionKind kind)
{
    constexpr std::array<std::string_view, 3> kKeys{"band-pass", "low-pass", "high-pass"};
    return kKeys[static_cast<std::size_t>(circuit::modelOf(kind).response)];
}

Json partsJson(const circuit::Section &section, bool ideal)
{
    const circuit::SectionModel &model = circuit::modelOf(section);
    Json json = Json::object();
    bool capacitor = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const circuit::PartInfo &part = model.parts[i];
        if (model.sharedCapacitor && part.type == circuit::PartType::Capacitor) {
            if (!ideal && !std::exchange(capacitor, true))
                json["c"] = section.values[i];
            continue;
        }
        json[std::string(part.key)] = section.values[i];
    }
    return json;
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
