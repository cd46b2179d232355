// A line thinned to a plot's pixel columns: what each column shows (its
// lowest and highest point) stays, in order, and so do the segments that
// cross the plot's ends; straightened, only points within a quarter pixel
// of the line kept go; the real step plot's series are thinned so.
#include "tests/response/response_fixture.h"
#include "ui/response/plot.h"
#include "ui/response/plot_common.h"
#include "ui/response/plot_kinds.h"

#include <QComboBox>
#include <QLineSeries>
#include <algorithm>
#include <cmath>
#include <map>

namespace pixel_columns_test {

using zentavo::response::pixelColumns;

struct ColumnCase {
    const char *name;
    int points;
    double from, to;   // x of the first and the last point
    double low, high;  // the plot's x range
    int columns;
    double (*y)(double x);
};

double burst(double x)
{
    return std::sin(40 * x) * std::exp(-x / 3);
}
double ramp(double x)
{
    return 2 * x;
}
double spikes(double x)
{
    return std::fmod(std::round(x * 997), 13) == 0 ? 5 : 0;
}

const ColumnCase kColumnCases[] = {
    {"dense_burst", 2001, 0, 10, 0, 10, 160, burst},        {"ramp", 2001, 0, 10, 0, 10, 100, ramp},
    {"single_point_spikes", 2001, 0, 2, 0, 2, 150, spikes}, {"zoomed_inside", 2001, 0, 10, 2.5, 7.5, 120, burst},
    {"few_points", 300, 0, 10, 0, 10, 400, burst},          {"one_column", 50, 0, 1, 0, 1, 1, burst},
};

class PixelColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(PixelColumns, KeepsEachColumnsExtremesInOrderAndTheEndsCrossings)
{
    const ColumnCase &c = GetParam();
    QList<QPointF> line;
    for (int i = 0; i < c.points; ++i) {
        const double x = c.from + (c.to - c.from) * i / (c.points - 1);
        line.append({x, c.y(x)});
    }
    const QList<QPointF> kept = pixelColumns(line, c.low, c.high, c.columns);
    if (c.points <= 2 * c.columns + 2) {
        EXPECT_EQ(kept, line);
        return;
    }
    // A subsequence of the line: each kept point is the line's, later than the one before.
    qsizetype at = 0;
    for (const QPointF &p : kept) {
        while (at < line.size() && line[at] != p)
            ++at;
        ASSERT_LT(at, line.size()) << "not the line's, or out of order: " << p.x();
        ++at;
    }
    const auto column = [&](double x) {
        return std::min(int((x - c.low) * (c.columns / (c.high - c.low))), c.columns - 1);
    };
    std::map<int, std::pair<double, double>> lineExtremes, keptExtremes;
    std::map<int, int> keptCount;
    const auto widen = [](std::map<int, std::pair<double, double>> &m, int col, double y) {
        auto [it, added] = m.try_emplace(col, y, y);
        it->second = {std::min(it->second.first, y), std::max(it->second.second, y)};
    };
    for (const QPointF &p : line)
        if (p.x() >= c.low && p.x() <= c.high)
            widen(lineExtremes, column(p.x()), p.y());
    for (const QPointF &p : kept)
        if (p.x() >= c.low && p.x() <= c.high) {
            widen(keptExtremes, column(p.x()), p.y());
            ++keptCount[column(p.x())];
        }
    EXPECT_EQ(keptExtremes, lineExtremes);
    for (const auto &[col, count] : keptCount)
        EXPECT_LE(count, 2) << "column " << col;
    // The last point before the range and the first after it.
    const auto before = std::ranges::find_if(line, [&](const QPointF &p) { return p.x() >= c.low; });
    if (before != line.begin()) {
        EXPECT_EQ(kept.front(), *(before - 1));
    }
    const auto after = std::ranges::find_if(line, [&](const QPointF &p) { return p.x() > c.high; });
    if (after != line.end()) {
        EXPECT_EQ(kept.back(), *after);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PixelColumns, testing::ValuesIn(kColumnCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct StraightCase {
    const char *name;
    double (*y)(double x);
    QSizeF pixel;
    qsizetype mostKept;  // of 1,000 points
};

const StraightCase kStraightCases[] = {
    {"smooth_bend", [](double x) { return 10 * std::exp(-x * x); }, {0.01, 0.05}, 200},
    {"straight", ramp, {0.01, 0.01}, 2},
    {"dense_burst", burst, {0.05, 0.01}, 1000},
    {"spikes", spikes, {0.002, 0.02}, 1000},
};

class Straightened : public testing::TestWithParam<StraightCase> {};

// Every point dropped lies within the tolerance, in pixels, of the segment
// between the kept points either side of it; the ends stay.
TEST_P(Straightened, DropsOnlyPointsWithinTheToleranceOfTheLineKept)
{
    const StraightCase &c = GetParam();
    constexpr double kTolerance = 0.25;
    QList<QPointF> line;
    for (int i = 0; i < 1000; ++i)
        line.append({-2 + 4.0 * i / 999, c.y(-2 + 4.0 * i / 999)});
    const QList<QPointF> kept = zentavo::response::straightened(line, c.pixel, kTolerance);
    ASSERT_GE(kept.size(), 2);
    EXPECT_EQ(kept.front(), line.front());
    EXPECT_EQ(kept.back(), line.back());
    EXPECT_LE(kept.size(), c.mostKept);
    qsizetype next = 0;  // the kept point at or after the line's point
    for (const QPointF &p : line) {
        while (kept[next].x() < p.x())
            ++next;
        if (kept[next] == p)
            continue;
        ASSERT_GT(next, 0);
        const QPointF a(kept[next - 1].x() / c.pixel.width(), kept[next - 1].y() / c.pixel.height());
        const QPointF b(kept[next].x() / c.pixel.width(), kept[next].y() / c.pixel.height());
        const QPointF q(p.x() / c.pixel.width(), p.y() / c.pixel.height());
        const QPointF along = b - a, d = q - a;
        const double off = std::abs(along.x() * d.y() - along.y() * d.x()) / std::hypot(along.x(), along.y());
        EXPECT_LE(off, kTolerance + 1e-9) << "at x = " << p.x();
    }
}

// A plot not laid out yet has no pixels: every point is drawn.
TEST(StraightenedWithoutPixels, KeepsEveryPoint)
{
    QList<QPointF> line;
    for (int i = 0; i < 50; ++i)
        line.append({double(i), burst(i)});
    EXPECT_EQ(zentavo::response::straightened(line, QSizeF(), 0.25), line);
    EXPECT_EQ(zentavo::response::straightened(line, QSizeF(INFINITY, INFINITY), 0.25), line);
}

INSTANTIATE_TEST_SUITE_P(Cases, Straightened, testing::ValuesIn(kStraightCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The step's 2,001 points reach the chart as at most two a pixel column,
// between the same lowest and highest values; the plot's own lines keep all.
TEST_F(ResponseFixture, StepSeriesThinnedToThePlotsColumnsWithTheSameExtremes)
{
    open(componentsPage(9000, 11000, 1, 10, 100));
    const auto &kinds = zentavo::response::kPlotKinds;
    const auto step = std::ranges::find_if(kinds, [](const auto &k) { return std::string_view(k.key) == "step"; });
    child<QComboBox>("PlotKind")->setCurrentIndex(int(step - kinds.begin()));
    auto *plot = child<zentavo::response::ResponsePlot>("ResponsePlot");
    const std::vector<zentavo::response::PlotLine> &lines = plot->lines();
    ASSERT_EQ(lines.size(), 2u);
    const int columns = int(std::lround(plot->chart()->plotArea().width() * plot->devicePixelRatioF()));
    ASSERT_GT(columns, 0);
    ASSERT_GT(lines[1].points.size(), std::size_t(2 * columns + 2)) << "nothing to thin";
    std::vector<QLineSeries *> drawn;
    for (QAbstractSeries *series : plot->chart()->series())
        if (auto *line = qobject_cast<QLineSeries *>(series); line && line->isVisible() && line->count() > 4)
            drawn.push_back(line);
    ASSERT_EQ(drawn.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QList<QPointF> points = drawn[i]->points();
        EXPECT_LE(points.size(), 2 * columns + 2) << lines[i].name.toStdString();
        const auto [lineLow, lineHigh] = std::ranges::minmax(lines[i].points, {}, &QPointF::y);
        const auto [low, high] = std::ranges::minmax(points, {}, &QPointF::y);
        // The series hold volts in the axis's prefixed unit: compared as ratios.
        EXPECT_NEAR(low.y() / high.y(), lineLow.y() / lineHigh.y(), 1e-12) << lines[i].name.toStdString();
    }
}

}  // namespace pixel_columns_test
