// The schematic layout: every part drawn once with its label, the stages in
// signal order, nothing overlapping, and the wires connecting each part as
// its kind says; the SVG carries every label.
#include "circuit/schematic.h"
#include "circuit/units.h"
#include "tests/circuit/case_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>

namespace schematic_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;

// Where each part of a kind connects, as the circuit is defined: "X" is the
// MFB's inner node, "inv" the op-amp's inverting input.
struct Connection {
    const char *part, *a, *b;
};

const std::map<std::string, std::vector<Connection>> kTopology{
    {"band-pass",
     {{"R1", "in", "X"}, {"R2", "X", "gnd"}, {"C1", "X", "out"}, {"C2", "X", "inv"}, {"R3", "inv", "out"}}},
    {"low-pass", {{"R1", "in", "X"}, {"C2", "X", "gnd"}, {"R2", "X", "out"}, {"R3", "X", "inv"}, {"C1", "inv", "out"}}},
    {"high-pass",
     {{"C1", "in", "X"}, {"R1", "X", "gnd"}, {"C2", "X", "out"}, {"C3", "X", "inv"}, {"R2", "inv", "out"}}},
    {"low-pass-1", {{"R1", "in", "inv"}, {"R2", "inv", "out"}, {"C1", "inv", "out"}}},
    {"high-pass-1", {{"C1", "in", "X"}, {"R1", "X", "inv"}, {"R2", "inv", "out"}}},
};

SchematicStage bandPass(double r1)
{
    return schematicStage({r1, 1500, 33000, 100e-9, 100e-9});
}

const SchematicStage kLowPass{"low-pass", {{"R1", 10e3}, {"R2", 10e3}, {"R3", 12e3}, {"C1", 1e-9}, {"C2", 22e-9}}};
const SchematicStage kHighPass{"high-pass",
                               {{"R1", 1.2e3}, {"R2", 56e3}, {"C1", 10e-9}, {"C2", 4.7e-9}, {"C3", 10e-9}}};
const SchematicStage kLowPass1{"low-pass-1", {{"R1", 10e3}, {"R2", 100e3}, {"C1", 1.5e-9}}};
const SchematicStage kHighPass1{"high-pass-1", {{"R1", 2.2e3}, {"R2", 100e3}, {"C1", 1.5e-6}}};

std::vector<SchematicStage> bandPasses(int count)
{
    std::vector<SchematicStage> stages;
    for (int i = 0; i < count; ++i)
        stages.push_back(bandPass(8200 + 1000 * i));  // each stage's R1 its own
    return stages;
}

struct LayoutCase {
    const char *name;
    std::vector<SchematicStage> stages;
    int perRow;
};

const LayoutCase kLayoutCases[] = {
    {"one_band_pass", bandPasses(1), 3},
    {"three_band_passes", bandPasses(3), 3},
    {"five_band_passes_in_two_rows", bandPasses(5), 3},
    {"five_band_passes_in_one_row", bandPasses(5), 5},
    {"five_band_passes_one_per_row", bandPasses(5), 1},
    {"low_pass", {kLowPass}, 3},
    {"high_pass", {kHighPass}, 3},
    {"low_pass_first_order", {kLowPass1}, 3},
    {"high_pass_first_order", {kHighPass1}, 3},
    {"every_kind_in_two_rows", {kLowPass, kHighPass, kLowPass1, kHighPass1, bandPass(4700)}, 3},
};

class Layouts : public testing::TestWithParam<LayoutCase> {
protected:
    SchematicLayout layout() const { return layoutSchematic(GetParam().stages, {}, GetParam().perRow); }
};

std::string expectedLabel(const SchematicPart &part)
{
    return part.name + " " + siText(part.value, part.name[0] == 'R' ? "\u03a9" : "F");
}

TEST_P(Layouts, EveryPartHasOneSymbolAndOneLabelWithItsValue)
{
    const SchematicLayout l = layout();
    const auto &stages = GetParam().stages;
    int opAmps = 0;
    for (const SchematicSymbol &s : l.symbols)
        opAmps += s.kind == SymbolKind::OpAmp;
    EXPECT_EQ(opAmps, int(stages.size()));
    for (std::size_t i = 0; i < stages.size(); ++i) {
        for (const SchematicPart &part : stages[i].parts) {
            const auto mine = [&](const auto &item) { return item.stage == int(i) && item.part == part.name; };
            EXPECT_EQ(std::ranges::count_if(l.symbols, mine), 1) << part.name << " of stage " << i + 1;
            const auto label = std::ranges::find_if(l.labels, mine);
            ASSERT_NE(label, l.labels.end()) << part.name << " of stage " << i + 1;
            EXPECT_EQ(label->text, expectedLabel(part));
            EXPECT_EQ(std::ranges::count_if(l.labels, mine), 1);
            const auto symbol = std::ranges::find_if(l.symbols, mine);
            EXPECT_EQ(symbol->kind, part.name[0] == 'R' ? SymbolKind::Resistor : SymbolKind::Capacitor);
        }
    }
    const auto role = [&](TextRole r) { return std::ranges::count(l.labels, r, &SchematicLabel::role); };
    EXPECT_EQ(role(TextRole::Input), 1);
    EXPECT_EQ(role(TextRole::Output), 1);
    EXPECT_EQ(role(TextRole::Stage), stages.size() > 1 ? long(stages.size()) : 0);
}

std::vector<Box> segmentBoxes(const SchematicLayout &l)
{
    std::vector<Box> boxes;
    for (const auto &wire : l.wires)
        for (std::size_t k = 1; k < wire.size(); ++k) {
            const Point a = wire[k - 1], b = wire[k];
            boxes.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
        }
    return boxes;
}

TEST_P(Layouts, NoLabelOrSymbolOverlapsAnotherAndNoLabelTouchesAWire)
{
    const SchematicLayout l = layout();
    std::vector<std::pair<std::string, Box>> items;
    for (const SchematicSymbol &s : l.symbols)
        items.push_back({"symbol " + s.part + " of stage " + std::to_string(s.stage + 1), s.box});
    for (const SchematicLabel &t : l.labels)
        items.push_back({"label \"" + t.text + "\" of stage " + std::to_string(t.stage + 1), t.box});
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Box &b = items[i].second;
        EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right() <= l.width && b.bottom() <= l.height) << items[i].first;
        for (std::size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(b.overlaps(items[j].second)) << items[i].first << " and " << items[j].first;
    }
    const std::vector<Box> segments = segmentBoxes(l);
    for (const SchematicLabel &t : l.labels)
        for (const Box &segment : segments)
            EXPECT_FALSE(t.box.overlaps(segment)) << t.text;
}

// Each stage's boxes, their union.
std::vector<Box> stageExtents(const SchematicLayout &l, std::size_t count)
{
    struct Extent {
        double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    };
    std::vector<Extent> extents(count);
    const auto grow = [&](int stage, const Box &b) {
        if (stage < 0)
            return;
        Extent &e = extents[std::size_t(stage)];
        e = {std::min(e.left, b.left), std::min(e.top, b.top), std::max(e.right, b.right()),
             std::max(e.bottom, b.bottom())};
    };
    for (const SchematicSymbol &s : l.symbols)
        grow(s.stage, s.box);
    for (const SchematicLabel &t : l.labels)
        grow(t.stage, t.box);
    std::vector<Box> boxes;
    for (const Extent &e : extents)
        boxes.push_back({e.left, e.top, e.right - e.left, e.bottom - e.top});
    return boxes;
}

TEST_P(Layouts, StagesRunLeftToRightInSignalOrderAndRowsDownward)
{
    const LayoutCase &c = GetParam();
    const SchematicLayout l = layout();
    EXPECT_EQ(l.rows, int((c.stages.size() + std::size_t(c.perRow) - 1) / std::size_t(c.perRow)));
    const std::vector<Box> extents = stageExtents(l, c.stages.size());
    for (std::size_t i = 1; i < extents.size(); ++i) {
        const Box &before = extents[i - 1], &after = extents[i];
        if (i % std::size_t(c.perRow) != 0) {
            EXPECT_LT(before.right(), after.left) << "stage " << i + 1;
            EXPECT_EQ(before.top, after.top) << "stage " << i + 1;
        } else {
            EXPECT_LT(before.bottom(), after.top) << "stage " << i + 1 << " starts a row";
        }
    }
}

// ---- connections ------------------------------------------------------------------

bool near(Point a, Point b)
{
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
}

// On the segment from a to b, ends included (wires run across or along).
bool onSegment(Point p, Point a, Point b)
{
    const bool across = std::abs(a.y - b.y) < 1e-9 && std::abs(p.y - a.y) < 1e-9;
    const bool along = std::abs(a.x - b.x) < 1e-9 && std::abs(p.x - a.x) < 1e-9;
    return (across && p.x >= std::min(a.x, b.x) - 1e-9 && p.x <= std::max(a.x, b.x) + 1e-9)
           || (along && p.y >= std::min(a.y, b.y) - 1e-9 && p.y <= std::max(a.y, b.y) + 1e-9);
}

bool onWire(Point p, const std::vector<Point> &wire)
{
    for (std::size_t k = 1; k < wire.size(); ++k)
        if (onSegment(p, wire[k - 1], wire[k]))
            return true;
    return false;
}

// Wires join where one's end lies on another; a symbol's pin joins the wire
// it lies on; a part joins its two pins' nets, which the test reads back.
class Nets {
public:
    explicit Nets(const SchematicLayout &l)
        : m_layout(l)
        , m_parent(l.wires.size())
    {
        std::iota(m_parent.begin(), m_parent.end(), std::size_t{0});
        for (std::size_t i = 0; i < l.wires.size(); ++i)
            for (std::size_t j = 0; j < l.wires.size(); ++j)
                if (i != j && (onWire(l.wires[i].front(), l.wires[j]) || onWire(l.wires[i].back(), l.wires[j])))
                    m_parent[root(i)] = root(j);
    }

    // The net at `p`; every wire through it must be of that one net.
    int at(Point p)
    {
        int net = -1;
        for (std::size_t i = 0; i < m_layout.wires.size(); ++i) {
            if (!onWire(p, m_layout.wires[i]))
                continue;
            const int here = int(root(i));
            EXPECT_TRUE(net < 0 || net == here) << "two nets cross at " << p.x << "," << p.y;
            net = here;
        }
        EXPECT_GE(net, 0) << "no wire at " << p.x << "," << p.y;
        return net;
    }

private:
    std::size_t root(std::size_t i)
    {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }

    const SchematicLayout &m_layout;
    std::vector<std::size_t> m_parent;
};

const SchematicSymbol &symbolOf(const SchematicLayout &l, SymbolKind kind, int stage, const std::string &part = {})
{
    const auto found = std::ranges::find_if(
        l.symbols, [&](const SchematicSymbol &s) { return s.kind == kind && s.stage == stage && s.part == part; });
    EXPECT_NE(found, l.symbols.end());
    return *found;
}

TEST_P(Layouts, WiresConnectEachPartAsItsKindSays)
{
    const LayoutCase &c = GetParam();
    const SchematicLayout l = layout();
    Nets nets(l);
    std::vector<int> grounds;
    for (const SchematicSymbol &s : l.symbols)
        if (s.kind == SymbolKind::Ground)
            grounds.push_back(nets.at(s.pins[0]));
    const auto isGround = [&](int net) { return std::ranges::find(grounds, net) != grounds.end(); };
    std::vector<Point> terminals;
    for (const SchematicSymbol &s : l.symbols)
        if (s.kind == SymbolKind::Terminal)
            terminals.push_back(s.pins[0]);
    ASSERT_EQ(terminals.size(), 2u);

    int input = nets.at(terminals.front());
    for (std::size_t i = 0; i < c.stages.size(); ++i) {
        const SchematicSymbol &opAmp = symbolOf(l, SymbolKind::OpAmp, int(i));
        std::map<std::string, int> node{
            {"in", input}, {"inv", nets.at(opAmp.pins[0])}, {"out", nets.at(opAmp.pins[2])}};
        EXPECT_TRUE(isGround(nets.at(opAmp.pins[1]))) << "+ input of stage " << i + 1;
        for (const Connection &connection : kTopology.at(c.stages[i].kind)) {
            const SchematicSymbol &part = symbolOf(
                l, connection.part[0] == 'R' ? SymbolKind::Resistor : SymbolKind::Capacitor, int(i), connection.part);
            const int a = nets.at(part.pins[0]), b = nets.at(part.pins[1]);
            // X is the net the first part naming it reaches from a known node.
            if ((std::string(connection.a) == "X" || std::string(connection.b) == "X") && !node.contains("X")) {
                const int known = node.at(std::string(connection.a) == "X" ? connection.b : connection.a);
                node["X"] = a == known ? b : a;
            }
            const auto net = [&](const char *name) { return std::string(name) == "gnd" ? -2 : node.at(name); };
            const auto side = [&](int n) { return isGround(n) ? -2 : n; };
            const std::pair<int, int> want{net(connection.a), net(connection.b)}, got{side(a), side(b)};
            EXPECT_TRUE(want == got || want == std::pair(got.second, got.first))
                << connection.part << " of stage " << i + 1 << " between " << connection.a << " and " << connection.b;
        }
        // Five different nodes: nothing shorted.
        for (const auto &[name, net] : node) {
            EXPECT_FALSE(isGround(net)) << name << " of stage " << i + 1;
            for (const auto &[other, otherNet] : node)
                EXPECT_TRUE(name == other || net != otherNet) << name << " and " << other << " of stage " << i + 1;
        }
        input = node.at("out");
    }
    EXPECT_EQ(nets.at(terminals.back()), input);
}

// Where a wire ends on another's middle, or three wires meet, a dot says they join.
TEST_P(Layouts, EveryTeeHasAJunctionDot)
{
    const SchematicLayout l = layout();
    std::vector<Point> dots;
    for (const SchematicSymbol &s : l.symbols)
        if (s.kind == SymbolKind::Junction)
            dots.push_back(s.centre);
    for (std::size_t i = 0; i < l.wires.size(); ++i) {
        for (const Point &end : {l.wires[i].front(), l.wires[i].back()}) {
            int meeting = 0;
            bool middle = false;
            for (std::size_t j = 0; j < l.wires.size(); ++j) {
                if (j == i || !onWire(end, l.wires[j]))
                    continue;
                ++meeting;
                middle = middle || !(near(end, l.wires[j].front()) || near(end, l.wires[j].back()));
            }
            const bool dotted = std::ranges::any_of(dots, [&](Point d) { return near(d, end); });
            EXPECT_TRUE(dotted || !(middle || meeting >= 2)) << "tee at " << end.x << "," << end.y;
        }
    }
}

TEST_P(Layouts, SvgIsSelfContainedWithAWhiteGroundAndEveryLabel)
{
    const SchematicLayout l = layout();
    const std::string svg = schematicSvg(l);
    EXPECT_TRUE(svg.starts_with("<?xml"));
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos);
    EXPECT_EQ(svg.find("href"), std::string::npos);
    EXPECT_EQ(svg.find("url("), std::string::npos);
    // A part's name is in its own colour: its text is split after the name.
    for (const SchematicLabel &t : l.labels) {
        const std::string shown = t.part.empty() ? ">" + t.text + "</text>"
                                                 : ">" + t.part + "</tspan>" + t.text.substr(t.part.size()) + "</text>";
        EXPECT_NE(svg.find(shown), std::string::npos) << t.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Layouts, testing::ValuesIn(kLayoutCases), zentavo::test::caseName);

TEST(Schematic, BandPassFromTheEnginesPartsNamesItsFiveParts)
{
    const SchematicStage stage = schematicStage({8200, 1500, 33000, 100e-9, 47e-9});
    EXPECT_EQ(stage.kind, "band-pass");
    const std::vector<SchematicPart> want{{"R1", 8200}, {"R2", 1500}, {"R3", 33000}, {"C1", 100e-9}, {"C2", 47e-9}};
    ASSERT_EQ(stage.parts.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(stage.parts[i].name, want[i].name);
        EXPECT_EQ(stage.parts[i].value, want[i].value);
    }
    const SchematicLayout l = layoutSchematic(std::vector{stage}, {});
    const auto text = [&](const char *part) {
        return std::ranges::find(l.labels, std::string(part), &SchematicLabel::part)->text;
    };
    EXPECT_EQ(text("R1"), "R1 8.2 k\u03a9");
    EXPECT_EQ(text("C1"), "C1 100 nF");
    EXPECT_EQ(text("C2"), "C2 47 nF");
}

TEST(Schematic, WordsComeFromTheCallerAndAreEscaped)
{
    const std::vector<SchematicStage> stages{bandPass(1000),
                                             {"low-pass-1", {{"R1", 1e3}, {"R<2>&", 1e4}, {"C1", 1e-9}}}};
    const SchematicTexts texts{"IN", "OUT", "Stage %1"};
    // The first-order low-pass names its feedback resistor R2: this one lacks it.
    EXPECT_THROW(layoutSchematic(stages, texts), std::invalid_argument);
    const std::vector<SchematicStage> named{bandPass(1000), {"low-pass-1", {{"R1", 1e3}, {"R2", 1e4}, {"C1", 1e-9}}}};
    const std::string svg = schematicSvg(layoutSchematic(named, {"IN & co", "<OUT>", "Stage %1"}));
    for (const char *shown : {">IN &amp; co<", ">&lt;OUT&gt;<", ">Stage 1<", ">Stage 2<"})
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
}

struct BadStage {
    const char *name;
    SchematicStage stage;
};

const BadStage kBadStages[] = {
    {"unknown_kind", {"notch", {{"R1", 1e3}}}},
    {"band_pass_without_c2", {"band-pass", {{"R1", 1e3}, {"R2", 1e3}, {"R3", 1e3}, {"C1", 1e-9}}}},
    {"high_pass_without_c3", {"high-pass", {{"R1", 1e3}, {"R2", 1e3}, {"C1", 1e-9}, {"C2", 1e-9}}}},
    {"part_neither_r_nor_c", {"low-pass-1", {{"R1", 1e3}, {"R2", 1e3}, {"C1", 1e-9}, {"L1", 1e-3}}}},
};

class BadStages : public testing::TestWithParam<BadStage> {};

TEST_P(BadStages, AreRefusedWithAReason)
{
    const std::vector<SchematicStage> stages{bandPass(1000), GetParam().stage};
    EXPECT_THROW(layoutSchematic(stages, {}), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStages, testing::ValuesIn(kBadStages), zentavo::test::caseName);

TEST(Schematic, NoStagesIsAnEmptyWhiteDrawing)
{
    const SchematicLayout l = layoutSchematic({}, {});
    EXPECT_TRUE(l.symbols.empty());
    EXPECT_TRUE(l.labels.empty());
    EXPECT_GT(l.width, 0);
    EXPECT_GT(l.height, 0);
}

}  // namespace schematic_test
