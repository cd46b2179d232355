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
    // "Frekvencia<qualifier>: ..." and so on; each with its error when given.
    void addFigures(const char *qualifier, const circuit::Figures &figures,
                    const circuit::Figures *errorPercent = nullptr);
    void addDeviations(const char *qualifier, const circuit::Deviations &deviations);

    const std::string &text() const { return m_text; }

private:
    void addLine(const std::string &caption, const std::string &text);

    std::string m_indent;
    std::string m_text;
};

// A figure's text as its row of the table writes it: "191.1 µs", "63.262 dB".
std::string rowText(const circuit::FigureRow &row, double value);

Json optionalJson(const std::optional<double> &value);

// A figure that is not finite means the doubles overflowed.
bool allFinite(const Json &value);

}  // namespace zentavo::cli
