// Text and JSON pieces the built-filter commands write alike, so that a
// single filter and a cascade read the same way.
#pragma once

#include "circuit/figure_table.h"
#include "circuit/filter.h"
#include "circuit/tolerance.h"

#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace zentavo::cli {

using Json = nlohmann::ordered_json;

// Three decimals: "5.000".
std::string fixed(double value);

inline constexpr const char *kNoOpAmpFastEnough =
    QT_TRANSLATE_NOOP("zentavo-calc", "Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.");

// Caption and text lines, the way the window shows them; `indent` before each.
// Captions, qualifiers and sentences are source texts marked
// QT_TRANSLATE_NOOP("zentavo-calc", ...), written in the user's language.
class Lines {
public:
    explicit Lines(std::string indent = {})
        : m_indent(std::move(indent))
    {}

    // "<caption><qualifier>: <text>".
    void add(const char *caption, const std::string &text, const char *qualifier = "");
    // The same for a row of the table of figures (circuit/figure_table.h).
    void addRow(const circuit::FigureRow &row, const std::string &text, const char *qualifier = "");
    // A line that is a sentence of its own.
    void addSentence(const char *sentence);
    // Lines already in the user's language, each given its own indent.
    void addLines(const std::string &lines);
    // "Frekvencia<qualifier>: ..." and so on for a section of this kind, each
    // with its error when given: a low- or high-pass's f0 is its corner and
    // it has no bandwidth, so that line is left out.
    void addFigures(const char *qualifier, const circuit::Figures &figures,
                    const circuit::Figures *errorPercent = nullptr,
                    circuit::SectionKind kind = circuit::SectionKind::MfbBandPass);
    void addDeviations(const char *qualifier, const circuit::Deviations &deviations,
                       circuit::SectionKind kind = circuit::SectionKind::MfbBandPass);
    // "Fajta: aluláteresztő (2. rendű)".
    void addKind(circuit::SectionKind kind);
    // "Ideális R1: ..." for each resistor, the design's own part.
    void addIdealResistors(const circuit::Section &section);
    // Each part by its name; a band-pass's equal capacitors as one "C".
    void addParts(const circuit::Section &section);

    const std::string &text() const { return m_text; }

private:
    void addLine(const std::string &caption, const std::string &text);

    std::string m_indent;
    std::string m_text;
};

// A figure's text as its row of the table writes it: "191.1 µs", "63.262 dB".
std::string rowText(const circuit::FigureRow &row, double value);
// A range's: "-6.568 % … +7.523 %".
std::string rangeText(const circuit::FigureRow &row, const circuit::Range &range);
// A node's peak gain and where it lies: "1.414 (1.000 kHz)".
std::string nodePeakText(const circuit::NodePeak &peak);
// `text` followed by its error in percent: "1.000 kHz (+0.125 %)".
std::string withError(const std::string &text, double errorPercent);

// The section's parts by their keys: a band-pass's equal capacitors as one
// "c", given with its design rather than chosen for it, so that its `ideal`
// parts are the resistors alone.
Json partsJson(const circuit::Section &section, bool ideal);

// What a section passes, in the user's language: "aluláteresztő".
std::string responseName(circuit::SectionKind kind);

// What a section passes, as JSON names it: "band-pass", "low-pass", "high-pass".
std::string_view responseKey(circuit::SectionKind kind);

Json optionalJson(const std::optional<double> &value);

// A figure that is not finite means the doubles overflowed.
bool allFinite(const Json &value);

}  // namespace zentavo::cli
