// The schematic of a designed filter: each stage's symbols, wires and part
// labels laid out left to right in signal order, and that layout as SVG text.
#pragma once

#include "circuit/section.h"

#include <span>
#include <string>
#include <vector>

namespace zentavo::circuit {

// A part by its name ("R1", "C2": the first letter says resistor or
// capacitor) and its value in ohm or farad.
struct SchematicPart {
    std::string name;
    double value;
};

// One stage: its section kind ("band-pass", "low-pass", "high-pass",
// "low-pass-1", "high-pass-1") and the parts that kind names.
struct SchematicStage {
    std::string kind;
    std::vector<SchematicPart> parts;
};

// The one place that knows how the engine's parts become a stage to draw.
SchematicStage schematicStage(const Section &section);
std::vector<SchematicStage> schematicStages(std::span<const Section> stages);

// The words on the drawing, in the caller's language; "%1" in `stage` is the
// stage's number. Stage captions are drawn only for two stages or more.
struct SchematicTexts {
    std::string input = "BE", output = "KI", stage = "%1. fokozat";
};

// Top left corner and size in the drawing's units (one unit is one pixel at 1:1).
struct Box {
    double left, top, width, height;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    // Whether the insides share any point; touching edges do not count.
    bool overlaps(const Box &other) const;
};

struct Point {
    double x, y;
};

enum class SymbolKind { Resistor, Capacitor, OpAmp, Ground, Junction, Terminal };

struct SchematicSymbol {
    SymbolKind kind;
    Point centre;  // for an op-amp its inverting input; for a ground the wire's end
    bool vertical = false;
    Box box;
    int stage = -1;    // index in signal order; -1 for the input and output terminals
    std::string part;  // a resistor's or capacitor's name
    // Where wires meet it: a part's two ends; an op-amp's inverting input,
    // non-inverting input and output; a ground's or a terminal's one point.
    std::vector<Point> pins;
};

enum class TextRole { Part, Stage, Input, Output };
enum class TextAnchor { Start, Middle, End };

struct SchematicLabel {
    TextRole role;
    std::string text;  // "R1 8.2 kΩ"
    Point at;          // the anchor on the baseline
    TextAnchor anchor;
    double size;  // font size in the drawing's units
    bool bold;
    Box box;  // at least the text's extent in Liberation Sans
    int stage = -1;
    std::string part;
};

struct SchematicLayout {
    double width = 0, height = 0;
    std::vector<std::vector<Point>> wires;  // polylines
    std::vector<SchematicSymbol> symbols;
    std::vector<SchematicLabel> labels;
    int rows = 0;
};

// How many stages a row holds unless the caller asks otherwise.
constexpr int kSchematicStagesPerRow = 3;

// The stages in signal order, `stagesPerRow` to a row (at least one), each
// row's output wired to the next row's input. Throws std::invalid_argument
// for a kind it does not know or a part its kind needs and the stage lacks.
SchematicLayout layoutSchematic(std::span<const SchematicStage> stages, const SchematicTexts &texts,
                                int stagesPerRow = kSchematicStagesPerRow);

// A self-contained SVG document of the layout on a white ground.
std::string schematicSvg(const SchematicLayout &layout);

// The width of `text` in Liberation Sans of `size` units, rounded up.
double textWidth(std::string_view text, double size, bool bold);

}  // namespace zentavo::circuit
