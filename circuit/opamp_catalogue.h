// The op-amp catalogue: real parts' datasheet figures read from a
// TAB-separated file (the built-in one and the user's), in SI units.
#pragma once

#include "circuit/opamp.h"

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentavo::circuit {

// One row of the file; a figure the datasheet does not state is empty.
struct CatalogueOpAmp {
    std::string name;
    std::optional<double> gbw;        // Hz
    std::optional<double> a0;         // V/V
    std::optional<double> slew;       // V/s
    std::optional<double> en, in;     // V/√Hz, A/√Hz at 1 kHz
    std::optional<double> supplyMin;  // V, total
    std::optional<double> supplyMax;  // V, total
    std::optional<double> swingLow;   // V the output stays from V−
    std::optional<double> swingHigh;  // V the output stays from V+
    std::optional<double> swingLoad;  // ohm
    std::optional<double> inputLow;   // V inside V− (negative: beyond it)
    std::optional<double> inputHigh;  // V inside V+
    std::optional<double> iq;         // A per amplifier
    std::string source;               // the datasheet: maker, document, revision
    // How a figure was read ("unity-gain bandwidth"), by figure key.
    std::vector<std::pair<std::string, std::string>> notes;
};

// The figure keys, in the order they are listed: gbw a0 slew en in supply
// swing input_range iq.
std::span<const std::string_view> catalogueFigureKeys();

// Whether the figure (or, for supply, swing and input_range, any part of it)
// is known.
bool hasFigure(const CatalogueOpAmp &part, std::string_view key);

// Each known figure's key with its source: the document, then "; " and the
// figure's note when it has one.
std::vector<std::pair<std::string, std::string>> figureSources(const CatalogueOpAmp &part);

// A file that is not a catalogue: `line` is 1-based; what() is
// "line 12: gbw_mhz: \"abc\" is not a number".
class CatalogueError : public std::runtime_error {
public:
    CatalogueError(std::size_t line, const std::string &problem);
    std::size_t line() const { return m_line; }

private:
    std::size_t m_line;
};

// The decimal `number` (digits, a point, an exponent; no sign but a leading
// '-') times 10^exponent read as one decimal, so that 0.7 pA is the double
// nearest 7e-13; empty beyond the doubles' range.
std::optional<double> inSiUnits(std::string_view number, int exponent);

// The file's rows in file order. Throws CatalogueError at the first line
// that breaks the form the built-in file's header describes.
std::vector<CatalogueOpAmp> parseCatalogue(std::string_view text);

// The catalogue built into the program, parsed once.
const std::vector<CatalogueOpAmp> &builtInCatalogue();
std::string_view builtInCatalogueText();

// Where a listed part comes from.
enum class PartOrigin { BuiltIn, User, UserReplacesBuiltIn };

struct ListedOpAmp {
    CatalogueOpAmp part;
    PartOrigin origin;
};

// Names are the same when they are equal ignoring ASCII case.
bool sameName(std::string_view a, std::string_view b);

// The built-in parts in their order, each replaced in place by the user's
// part of the same name; then the user's other parts in their order.
std::vector<ListedOpAmp> mergeCatalogues(std::span<const CatalogueOpAmp> builtIn, std::span<const CatalogueOpAmp> user);

// The part as the engine's op-amp. A speed or noise figure the row leaves
// empty takes the program's default; `defaulted` names those, in the order
// of catalogueFigureKeys. The limits stay empty where the row does not give them.
struct CatalogueModel {
    OpAmp opamp;
    std::vector<std::string_view> defaulted;
};
CatalogueModel opAmpOf(const CatalogueOpAmp &part);

// The part named `name` (sameName), or nullptr.
const ListedOpAmp *findOpAmp(std::span<const ListedOpAmp> parts, std::string_view name);

// The names a mistyped `name` may have meant, in catalogue order: those
// within two letters' edits of it, or that contain it or it contains
// (case ignored).
std::vector<std::string> closeNames(std::span<const ListedOpAmp> parts, std::string_view name);

}  // namespace zentavo::circuit
