// Schematic layout on a fixed grid: every kind of stage is drawn by one of
// two skeletons (MFB, first order) whose slots the kind table fills.
#include "circuit/schematic.h"

#include "circuit/section_kind.h"

#include "circuit/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace zentavo::circuit {

// The drawing of each section kind, in SectionKind's order.
constexpr std::array<std::string_view, kSectionKinds.size()> kDrawingOfKind{"band-pass", "low-pass", "high-pass",
                                                                            "low-pass-1", "high-pass-1"};

SchematicStage schematicStage(const Section &section)
{
    SchematicStage stage{std::string(kDrawingOfKind[static_cast<std::size_t>(section.kind)]), {}};
    const SectionModel &model = modelOf(section);
    for (std::size_t i = 0; i < model.parts.size(); ++i)
        stage.parts.push_back({std::string(model.parts[i].name), section.values[i]});
    return stage;
}

std::vector<SchematicStage> schematicStages(std::span<const Section> stages)
{
    std::vector<SchematicStage> drawn;
    for (const Section &section : stages)
        drawn.push_back(schematicStage(section));
    return drawn;
}

bool Box::overlaps(const Box &other) const
{
    return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
}

namespace {

// Advance widths in em, by class, of the widest glyph of each class in
// Liberation Sans (what the drawing asks for) and DejaVu Sans (what a
// system without it is likely to substitute).
struct GlyphClass {
    std::u32string_view glyphs;
    double regular, bold;
};

constexpr std::array<GlyphClass, 5> kGlyphClasses{{
    {U" .,:;!|'iljI\u00ed", 0.34, 0.38},
    {U"-()[]frt", 0.42, 0.50},
    {U"mMwW%+", 1.0, 1.11},
    {U"ABCDEFGHJKLNOPQRSTUVXYZ\u03a9", 0.79, 0.86},
    {U"0123456789abcdeghknopqsuvxyz\u00b5\u00e1\u00e9\u00f3\u00f6\u0151\u00fa\u00fc\u0171", 0.64, 0.72},
}};
constexpr double kUnknownGlyph = 1.2;

// The code points of UTF-8 text; a stray byte counts as a glyph of its own.
std::u32string codePoints(std::string_view text)
{
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte >> 5 == 6 ? 2 : byte >> 4 == 14 ? 3 : byte >> 3 == 30 ? 4 : 1;
        char32_t point = length == 1 ? byte : byte & (0x3f >> (length - 1));
        for (int k = 1; k < length && i + std::size_t(k) < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3f);
        points.push_back(point);
        i += std::size_t(length);
    }
    return points;
}

}  // namespace

double textWidth(std::string_view text, double size, bool bold)
{
    double em = 0;
    for (char32_t point : codePoints(text)) {
        const auto glyphClass = std::ranges::find_if(
            kGlyphClasses, [&](const GlyphClass &c) { return c.glyphs.find(point) != std::u32string_view::npos; });
        em += glyphClass == kGlyphClasses.end() ? kUnknownGlyph : bold ? glyphClass->bold : glyphClass->regular;
    }
    return std::ceil(em * size);
}

namespace {

// ---- the grid -----------------------------------------------------------------
// Stage coordinates: x from the stage's input, y from its row's top.

constexpr double kCaptionBaseline = 14;
constexpr double kTopRail = 50;
constexpr double kMiddleRail = 100;
constexpr double kSignal = 150;
constexpr double kGround = 230;
constexpr double kRowHeight = 245;
constexpr double kRowGap = 35;
constexpr double kStageGap = 30;
constexpr double kMargin = 60;  // left and right: the terminals and their words
constexpr double kTop = 10, kBottom = 10;

constexpr double kPartLength = 40;      // a resistor's or capacitor's slot along its wire
constexpr double kResistorSwing = 6;    // the zigzag's half height
constexpr double kCapacitorPlate = 10;  // a plate's half length
constexpr double kCapacitorGap = 4;     // half the plates' distance
constexpr double kOpAmpWidth = 60, kOpAmpHalfHeight = 30;
constexpr double kOpAmpPlus = 20;  // the non-inverting input under the inverting one
constexpr double kGroundWidth = 20, kGroundHeight = 8;
constexpr double kDot = 3;

constexpr double kPartTextSize = 11;
constexpr double kCaptionSize = 11;
constexpr double kTerminalTextSize = 13;
constexpr double kLabelClearance = 4;

// A text's box: the font's ascent over the baseline, its descent under it.
Box textBox(Point at, TextAnchor anchor, double width, double size)
{
    const double left = anchor == TextAnchor::Start    ? at.x
                        : anchor == TextAnchor::Middle ? at.x - width / 2
                                                       : at.x - width;
    return {left, at.y - 0.95 * size, width, 1.2 * size};
}

struct PartSymbol {
    char letter;
    SymbolKind kind;
    const char *unit;
    double halfHeight;  // across its wire
};

constexpr std::array<PartSymbol, 2> kPartSymbols{{
    {'R', SymbolKind::Resistor, "\u03a9", kResistorSwing},
    {'C', SymbolKind::Capacitor, "F", kCapacitorPlate},
}};

const PartSymbol &partSymbol(const std::string &name)
{
    const auto symbol =
        std::ranges::find_if(kPartSymbols, [&](const PartSymbol &s) { return !name.empty() && name[0] == s.letter; });
    if (symbol == kPartSymbols.end())
        throw std::invalid_argument("a part's name starts with R or C, not \"" + name + "\"");
    return *symbol;
}

// Adds one stage's drawing to the layout at an offset.
class StageDrawer {
public:
    StageDrawer(SchematicLayout &layout, const SchematicStage &stage, int index, Point origin)
        : m_layout(layout)
        , m_stage(stage)
        , m_index(index)
        , m_origin(origin)
    {}

    Point at(double x, double y) const { return {m_origin.x + x, m_origin.y + y}; }

    void wire(std::initializer_list<Point> local)
    {
        std::vector<Point> points;
        for (const Point &p : local)
            points.push_back(at(p.x, p.y));
        m_layout.wires.push_back(std::move(points));
    }

    void dot(double x, double y)
    {
        symbol(SymbolKind::Junction, x, y, false, {x - kDot, y - kDot, 2 * kDot, 2 * kDot});
    }

    void ground(double x, double y)
    {
        symbol(SymbolKind::Ground, x, y, false, {x - kGroundWidth / 2, y, kGroundWidth, kGroundHeight});
    }

    // The op-amp with its inverting input at (x, y), the other input under
    // it wired to ground; returns its output, the apex.
    Point opAmp(double x, double y)
    {
        symbol(SymbolKind::OpAmp, x, y, false,
               {x, y - kOpAmpHalfHeight + kOpAmpPlus / 2, kOpAmpWidth, 2 * kOpAmpHalfHeight});
        const double plus = y + kOpAmpPlus;
        wire({{x, plus}, {x - 15, plus}, {x - 15, kGround}});
        ground(x - 15, kGround);
        return {x + kOpAmpWidth, y + kOpAmpPlus / 2};
    }

    // A part along the wire from (x1, y) to (x2, y), centred at `centre`, its label above.
    void horizontal(const std::string &name, double x1, double x2, double y, double centre)
    {
        const PartSymbol &s = partSymbol(name);
        wire({{x1, y}, {centre - kPartLength / 2, y}});
        wire({{centre + kPartLength / 2, y}, {x2, y}});
        symbol(s.kind, centre, y, false, {centre - kPartLength / 2, y - s.halfHeight, kPartLength, 2 * s.halfHeight},
               name);
        label(name, {centre, y - kCapacitorPlate - kLabelClearance - 0.25 * kPartTextSize}, TextAnchor::Middle);
    }

    // A part from (x, y) down to ground, its label to the right.
    void toGround(const std::string &name, double x, double y)
    {
        const PartSymbol &s = partSymbol(name);
        const double centre = (y + kGround) / 2;
        wire({{x, y}, {x, centre - kPartLength / 2}});
        wire({{x, centre + kPartLength / 2}, {x, kGround}});
        symbol(s.kind, x, centre, true, {x - s.halfHeight, centre - kPartLength / 2, 2 * s.halfHeight, kPartLength},
               name);
        ground(x, kGround);
        label(name, {x + kCapacitorPlate + kLabelClearance, centre + 0.35 * kPartTextSize}, TextAnchor::Start);
    }

    // "R1" of this stage, or the reason it cannot be drawn.
    std::string part(std::string_view name) const
    {
        const auto found = std::ranges::find(m_stage.parts, name, &SchematicPart::name);
        if (found == m_stage.parts.end())
            throw std::invalid_argument("a " + m_stage.kind + " stage needs " + std::string(name));
        return found->name;
    }

private:
    void symbol(SymbolKind kind, double x, double y, bool vertical, Box box, std::string part = {})
    {
        box.left += m_origin.x;
        box.top += m_origin.y;
        m_layout.symbols.push_back(
            {kind, at(x, y), vertical, box, m_index, std::move(part), pins(kind, x, y, vertical)});
    }

    std::vector<Point> pins(SymbolKind kind, double x, double y, bool vertical) const
    {
        const double half = kPartLength / 2;
        switch (kind) {
        case SymbolKind::Resistor:
        case SymbolKind::Capacitor:
            return vertical ? std::vector{at(x, y - half), at(x, y + half)}
                            : std::vector{at(x - half, y), at(x + half, y)};
        case SymbolKind::OpAmp: return {at(x, y), at(x, y + kOpAmpPlus), at(x + kOpAmpWidth, y + kOpAmpPlus / 2)};
        case SymbolKind::Ground: return {at(x, y)};
        case SymbolKind::Junction:
        case SymbolKind::Terminal: break;
        }
        return {};
    }

    void label(const std::string &name, Point local, TextAnchor anchor)
    {
        const SchematicPart &p = *std::ranges::find(m_stage.parts, name, &SchematicPart::name);
        const std::string text = p.name + " " + siText(p.value, partSymbol(p.name).unit);
        const Point where = at(local.x, local.y);
        const double width = textWidth(text, kPartTextSize, false);
        m_layout.labels.push_back({TextRole::Part, text, where, anchor, kPartTextSize, false,
                                   textBox(where, anchor, width, kPartTextSize), m_index, p.name});
    }

    SchematicLayout &m_layout;
    const SchematicStage &m_stage;
    int m_index;
    Point m_origin;
};

// ---- the skeletons ----------------------------------------------------------------

// The output rail at x from the top rail down to the op-amp's output, the
// stage's output leaving it at the signal's height.
void outputRail(StageDrawer &d, Point apex, double x, double top)
{
    d.wire({apex, {x, apex.y}, {x, top}});
    d.dot(x, kSignal);
}

// Multiple feedback: input to X, X to ground, X to the output over the top,
// X to the inverting input, inverting input to the output. Width 370.
double drawMfb(StageDrawer &d, const std::array<std::string_view, 5> &slots)
{
    constexpr double kX = 120, kInverting = 240, kOpAmp = 280, kOutput = 370;
    d.horizontal(d.part(slots[0]), 0, kX, kSignal, 60);
    d.toGround(d.part(slots[1]), kX, kSignal);
    d.wire({{kX, kSignal}, {kX, kTopRail}});
    d.horizontal(d.part(slots[2]), kX, kOutput, kTopRail, 245);
    d.horizontal(d.part(slots[3]), kX, kInverting, kSignal, 180);
    d.wire({{kInverting, kSignal}, {kOpAmp, kSignal}});
    d.wire({{kInverting, kSignal}, {kInverting, kMiddleRail}});
    d.horizontal(d.part(slots[4]), kInverting, kOutput, kMiddleRail, 305);
    d.dot(kX, kSignal);
    d.dot(kInverting, kSignal);
    d.dot(kOutput, kMiddleRail);
    outputRail(d, d.opAmp(kOpAmp, kSignal), kOutput, kTopRail);
    return kOutput;
}

// First order: one or two parts in series to the inverting input, one or
// two in parallel from it to the output.
double drawFirstOrder(StageDrawer &d, std::span<const std::string_view> inputs,
                      std::span<const std::string_view> feedback)
{
    constexpr double kSlot = 100;  // a part and its label along the input
    const double node = kSlot * double(inputs.size()) + (inputs.size() == 1 ? 20 : 0);
    const double opAmp = node + 40, output = opAmp + kOpAmpWidth + 30;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const double from = kSlot * double(i);
        d.horizontal(d.part(inputs[i]), from, i + 1 == inputs.size() ? node : from + kSlot, kSignal, from + kSlot / 2);
    }
    d.wire({{node, kSignal}, {opAmp, kSignal}});
    constexpr std::array<double, 2> kRails{kMiddleRail, kTopRail};
    const double top = kRails[feedback.size() - 1];
    d.wire({{node, kSignal}, {node, top}});
    for (std::size_t i = 0; i < feedback.size(); ++i)
        d.horizontal(d.part(feedback[i]), node, output, kRails[i], (node + output) / 2);
    d.dot(node, kSignal);
    if (feedback.size() > 1) {
        d.dot(node, kMiddleRail);
        d.dot(output, kMiddleRail);
    }
    outputRail(d, d.opAmp(opAmp, kSignal), output, top);
    return output;
}

struct KindDrawing {
    std::string_view kind;
    double (*draw)(StageDrawer &);
};

constexpr std::array<KindDrawing, 5> kKinds{{
    {"band-pass",
     [](StageDrawer &d) {
         return drawMfb(d, {"R1", "R2", "C1", "C2", "R3"});
     }},
    {"low-pass",
     [](StageDrawer &d) {
         return drawMfb(d, {"R1", "C2", "R2", "R3", "C1"});
     }},
    {"high-pass",
     [](StageDrawer &d) {
         return drawMfb(d, {"C1", "R1", "C2", "C3", "R2"});
     }},
    {"low-pass-1",
     [](StageDrawer &d) {
         constexpr std::array<std::string_view, 1> kIn{"R1"};
         constexpr std::array<std::string_view, 2> kBack{"R2", "C1"};
         return drawFirstOrder(d, kIn, kBack);
     }},
    {"high-pass-1",
     [](StageDrawer &d) {
         constexpr std::array<std::string_view, 2> kIn{"C1", "R1"};
         constexpr std::array<std::string_view, 1> kBack{"R2"};
         return drawFirstOrder(d, kIn, kBack);
     }},
}};

const KindDrawing &kindDrawing(const std::string &kind)
{
    const auto found = std::ranges::find(kKinds, kind, &KindDrawing::kind);
    if (found == kKinds.end())
        throw std::invalid_argument("no drawing for a stage of kind \"" + kind + "\"");
    return *found;
}

std::string replaced(std::string text, std::string_view what, std::string_view with)
{
    if (const std::size_t at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

void addText(SchematicLayout &layout, TextRole role, std::string text, Point at, TextAnchor anchor, double size,
             int stage = -1)
{
    const double width = textWidth(text, size, true);
    layout.labels.push_back(
        {role, std::move(text), at, anchor, size, true, textBox(at, anchor, width, size), stage, {}});
}

void addTerminal(SchematicLayout &layout, Point at)
{
    layout.symbols.push_back({SymbolKind::Terminal,
                              at,
                              false,
                              {at.x - kDot - 1, at.y - kDot - 1, 2 * kDot + 2, 2 * kDot + 2},
                              -1,
                              {},
                              {at}});
}

}  // namespace

SchematicLayout layoutSchematic(std::span<const SchematicStage> stages, const SchematicTexts &texts, int stagesPerRow)
{
    SchematicLayout layout;
    const std::size_t perRow = std::size_t(std::max(stagesPerRow, 1));
    layout.rows = int((stages.size() + perRow - 1) / perRow);
    double width = kMargin;
    Point end{kMargin, kTop + kSignal};  // where the last stage's output leaves
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const std::size_t row = i / perRow;
        const double top = kTop + double(row) * (kRowHeight + kRowGap);
        const bool first = i % perRow == 0;
        const Point origin{first ? kMargin : end.x + kStageGap, top};
        if (i == 0) {
            const Point input{kMargin - 20, top + kSignal};
            layout.wires.push_back({input, {kMargin, input.y}});
            addTerminal(layout, input);
            addText(layout, TextRole::Input, texts.input, {input.x - 8, input.y + 0.35 * kTerminalTextSize},
                    TextAnchor::End, kTerminalTextSize);
        } else if (first) {
            // Down the row's right side, back under it, into the next row.
            const double under = top - kRowGap / 2, turn = end.x + 15;
            layout.wires.push_back({end,
                                    {turn, end.y},
                                    {turn, under},
                                    {kMargin - 15, under},
                                    {kMargin - 15, top + kSignal},
                                    {kMargin, top + kSignal}});
        } else {
            layout.wires.push_back({end, {origin.x, end.y}});
        }
        StageDrawer drawer(layout, stages[i], int(i), origin);
        const double stageWidth = kindDrawing(stages[i].kind).draw(drawer);
        for (const SchematicPart &part : stages[i].parts)
            if (std::ranges::none_of(layout.labels,
                                     [&](const SchematicLabel &l) { return l.stage == int(i) && l.part == part.name; }))
                throw std::invalid_argument("a " + stages[i].kind + " stage has no place for " + part.name);
        if (stages.size() > 1)
            addText(layout, TextRole::Stage, replaced(texts.stage, "%1", std::to_string(i + 1)),
                    {origin.x, top + kCaptionBaseline}, TextAnchor::Start, kCaptionSize, int(i));
        end = {origin.x + stageWidth, top + kSignal};
        width = std::max(width, end.x);
    }
    if (!stages.empty()) {
        const Point output{end.x + 20, end.y};
        layout.wires.push_back({end, output});
        addTerminal(layout, output);
        addText(layout, TextRole::Output, texts.output, {output.x + 8, output.y + 0.35 * kTerminalTextSize},
                TextAnchor::Start, kTerminalTextSize);
    }
    layout.width = width + kMargin;
    layout.height =
        kTop + double(std::max(layout.rows, 1)) * kRowHeight + double(std::max(layout.rows - 1, 0)) * kRowGap + kBottom;
    return layout;
}

namespace {

// ---- SVG ------------------------------------------------------------------------

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string point(double x, double y)
{
    return number(x) + "," + number(y);
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A zigzag of three periods along the slot, from its start.
std::string resistorPath(const SchematicSymbol &s)
{
    const double step = kPartLength / 6;
    const double along = s.vertical ? 0 : 1, across = s.vertical ? 1 : 0;
    std::string d = "M" + point(s.centre.x - along * kPartLength / 2, s.centre.y - across * kPartLength / 2) + " l";
    for (int i = 0; i < 7; ++i) {
        const double length = i == 0 || i == 6 ? step / 2 : step;
        const double swing = (i % 2 == 0 ? -1 : 1) * (i == 0 || i == 6 ? kResistorSwing : 2 * kResistorSwing);
        d += " " + point(along * length + across * swing, across * length + along * swing);
    }
    return d;
}

// The leads to the plates; the plates apart, drawn heavier.
std::string capacitorLeads(const SchematicSymbol &s)
{
    const double cx = s.centre.x, cy = s.centre.y, half = kPartLength / 2;
    if (s.vertical)
        return "M" + point(cx, cy - half) + " V" + number(cy - kCapacitorGap) + " M" + point(cx, cy + kCapacitorGap)
               + " V" + number(cy + half);
    return "M" + point(cx - half, cy) + " H" + number(cx - kCapacitorGap) + " M" + point(cx + kCapacitorGap, cy) + " H"
           + number(cx + half);
}

std::string capacitorPlates(const SchematicSymbol &s)
{
    const double cx = s.centre.x, cy = s.centre.y, plate = 2 * kCapacitorPlate;
    if (s.vertical)
        return "M" + point(cx - kCapacitorPlate, cy - kCapacitorGap) + " h" + number(plate) + " M"
               + point(cx - kCapacitorPlate, cy + kCapacitorGap) + " h" + number(plate);
    return "M" + point(cx - kCapacitorGap, cy - kCapacitorPlate) + " v" + number(plate) + " M"
           + point(cx + kCapacitorGap, cy - kCapacitorPlate) + " v" + number(plate);
}

// The triangle, then its inputs' signs drawn as strokes: no font needed.
std::string opAmpPath(const SchematicSymbol &s)
{
    const Box &b = s.box;
    const double x = s.centre.x, minus = s.centre.y, plus = minus + kOpAmpPlus;
    return "M" + point(b.left, b.top) + " L" + point(b.right(), (b.top + b.bottom()) / 2) + " L"
           + point(b.left, b.bottom()) + " Z M" + point(x + 5, minus) + " h8 M" + point(x + 5, plus) + " h8 M"
           + point(x + 9, plus - 4) + " v8";
}

std::string groundPath(const SchematicSymbol &s)
{
    const double x = s.centre.x, y = s.centre.y;
    return "M" + point(x - kGroundWidth / 2, y) + " h" + number(kGroundWidth) + " M" + point(x - 6, y + 4) + " h12 M"
           + point(x - 2, y + kGroundHeight) + " h4";
}

const char *anchorName(TextAnchor anchor)
{
    switch (anchor) {
    case TextAnchor::Start: return "start";
    case TextAnchor::Middle: return "middle";
    case TextAnchor::End: return "end";
    }
    return "start";
}

struct RoleStyle {
    TextRole role;
    const char *fill;
};

// The main window's colours: terminals magenta, part names dark red.
constexpr std::array<RoleStyle, 4> kRoleStyles{{
    {TextRole::Part, "#000000"},
    {TextRole::Stage, "#1b3a6b"},
    {TextRole::Input, "#c000c0"},
    {TextRole::Output, "#c000c0"},
}};

std::string labelSvg(const SchematicLabel &l)
{
    const char *fill = std::ranges::find(kRoleStyles, l.role, &RoleStyle::role)->fill;
    std::string text = escaped(l.text);
    // The part's name in its own colour, its value in black.
    if (l.role == TextRole::Part && !l.part.empty())
        text = "<tspan fill=\"#840204\">" + escaped(l.part) + "</tspan>" + escaped(l.text.substr(l.part.size()));
    return "<text x=\"" + number(l.at.x) + "\" y=\"" + number(l.at.y) + "\" font-size=\"" + number(l.size)
           + "\" text-anchor=\"" + anchorName(l.anchor) + "\" fill=\"" + fill + "\""
           + (l.bold ? " font-weight=\"bold\"" : "") + ">" + text + "</text>\n";
}

}  // namespace

std::string schematicSvg(const SchematicLayout &layout)
{
    const std::string w = number(layout.width), h = number(layout.height);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
                      + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    svg += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    svg += "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1.2\" stroke-linecap=\"round\" "
           "stroke-linejoin=\"round\">\n";
    for (const std::vector<Point> &wire : layout.wires) {
        std::string d;
        for (const Point &p : wire)
            d += (d.empty() ? "M" : " L") + point(p.x, p.y);
        svg += "<path d=\"" + d + "\"/>\n";
    }
    for (const SchematicSymbol &s : layout.symbols) {
        switch (s.kind) {
        case SymbolKind::Resistor: svg += "<path d=\"" + resistorPath(s) + "\"/>\n"; break;
        case SymbolKind::Capacitor:
            svg += "<path d=\"" + capacitorLeads(s) + "\"/>\n<path d=\"" + capacitorPlates(s)
                   + "\" stroke-width=\"2.4\" stroke-linecap=\"butt\"/>\n";
            break;
        case SymbolKind::OpAmp: svg += "<path d=\"" + opAmpPath(s) + "\" fill=\"#ffffff\"/>\n"; break;
        case SymbolKind::Ground: svg += "<path d=\"" + groundPath(s) + "\"/>\n"; break;
        case SymbolKind::Junction:
            svg += "<circle cx=\"" + number(s.centre.x) + "\" cy=\"" + number(s.centre.y) + "\" r=\"" + number(kDot)
                   + "\" fill=\"#000000\" stroke=\"none\"/>\n";
            break;
        case SymbolKind::Terminal:
            svg += "<circle cx=\"" + number(s.centre.x) + "\" cy=\"" + number(s.centre.y) + "\" r=\"" + number(kDot)
                   + "\" fill=\"#ffffff\"/>\n";
            break;
        }
    }
    svg += "</g>\n<g font-family=\"Liberation Sans\">\n";
    for (const SchematicLabel &l : layout.labels)
        svg += labelSvg(l);
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace zentavo::circuit
