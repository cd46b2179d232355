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

// Three decimals: "5.000"; with its sign: "+0.125", "-2.766".
std::string fixed(double value);
std::string signedFixed(double value);

// "-6.568 % … +7.523 %".
std::string percentRange(const circuit::Range &range);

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
    // The same for one of the figures' captions in translations/captions.h.
    void addFigure(const char *figureCaption, const std::string &text, const char *qualifier = "");
    // A row of the table of figures (circuit/figure_table.h), its caption in
    // the user's language.
    void addRow(const circuit::FigureRow &row, const std::string &text);
    // A line that is a sentence of its own.
    void addSentence(const char *sentence);
    // Lines already in the user's language, each given its own indent.
    void addLines(const std::string &lines);
    // "Frekvencia<qualifier>: ..." and so on; each with its error when given.
    void addFigures(const char *qualifier, const circuit::Figures &figures,
                    const circuit::Figures *errorPercent = nullptr);
    void addDeviations(const char *qualifier, const circuit::Deviations &deviations);
    // The same for a section of this kind: a low- or high-pass's f0 is its
    // corner and it has no bandwidth, so that line is left out.
    void addFigures(const char *qualifier, const circuit::Figures &figures, const circuit::Figures *errorPercent,
                    circuit::SectionKind kind);
    void addDeviations(const char *qualifier, const circuit::Deviations &deviations, circuit::SectionKind kind);
    // "Fajta: aluláteresztő (2. rendű)".
    void addKind(circuit::SectionKind kind);
    // "Ideális R1: ..." for each resistor, the design's own part.
    void addIdealResistors(const circuit::Section &section);
    // Each part by its name; a band-pass's equal capacitors as one "C".
    void addParts(const circuit::Section &section);

    const std::string &text() const { return m_text; }

    // "Frekvencia" for a band-pass's centre, "Törésponti frekvencia" for a corner.
    void addFrequency(circuit::SectionKind kind, const std::string &text, const char *qualifier = "");

private:
    void addLine(const std::string &caption, const std::string &text);

    std::string m_indent;
    std::string m_text;
};

// A figure's text as its row of the table writes it: "191.1 µs", "63.262 dB".
std::string rowText(const circuit::FigureRow &row, double value);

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
