// What the plots draw, read from the widgets offscreen over a table of
// designs and window widths: a noise line that falls below the axis runs on
// to its true values (the plot's edge cuts it) instead of lying along a floor;
// every axis has one format for its labels and at least two of them; the
// legend's lines never overlap what is under them; every phase starts within
// half a turn of zero and has no jump.
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "ui/response/plot.h"

#include <QCategoryAxis>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QRegularExpression>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace plot_truth_test {

using zentavo::response::PlotLine;
using zentavo::response::ResponsePlot;
using zentavo::response::Window;
namespace settings = zentavo::settings;

struct Design {
    const char *name;
    int stages;  // 1: the Frequency page's filter; more: a Chebyshev cascade on the Components page
    double fl, fh;
};

const Design kDesigns[] = {
    {"textbook_25_hz", 1, 0, 0},
    {"narrow_cascade_1_to_2_khz", 2, 1100, 1900},
    {"five_stage_cascade", 5, 900, 1100},
    {"wide_cascade", 3, 5000, 15000},
};

struct PlotCase {
    Design design;
    const char *plot;
};

std::vector<PlotCase> allCases()
{
    std::vector<PlotCase> cases;
    for (const Design &design : kDesigns)
        for (const char *plot : {"gain", "phase", "delay", "step", "noise"})
            cases.push_back({design, plot});
    return cases;
}

// Widths of the window, the least first; at each its least height too.
constexpr int kWidths[] = {360, 520, 700, 1000, 1280};

// The window on a design, showing a plot.
class OnDesign : public ResponseFixture {
protected:
    ResponsePlot *start(const Design &d, const char *plot)
    {
        settings::ResponseSettings stored;
        stored.cascade = {d.stages, QStringLiteral("chebyshev"), 0.5};
        stored.plot = QLatin1String(plot);
        settings::saveResponseSettings(settingsPath(), stored);
        open(d.stages == 1 ? frequencyPage(75, 2.49, 150, 330) : componentsPage(d.fl, d.fh, 1, 10, 10));
        // A cascade's joint choice redraws the plot and its legend.
        EXPECT_TRUE(waitForAnalysis(*m_window));
        return child<ResponsePlot>("ResponsePlot");
    }
    std::vector<QLineSeries *> drawn(ResponsePlot *plot) const
    {
        std::vector<QLineSeries *> series;
        for (QAbstractSeries *s : plot->chart()->series())
            if (auto *line = qobject_cast<QLineSeries *>(s); line && line->isVisible() && !line->name().isEmpty())
                series.push_back(line);
        return series;
    }
};

class PlotTruth : public OnDesign, public testing::WithParamInterface<PlotCase> {
protected:
    ResponsePlot *start() { return OnDesign::start(GetParam().design, GetParam().plot); }
};

class DesignTruth : public OnDesign, public testing::WithParamInterface<Design> {};

// A label's text as it would be written, and whether it is a plain decimal.
bool plainDecimal(const QString &label)
{
    static const QRegularExpression kPlain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return kPlain.match(label).hasMatch();
}

// The labels of both axes at every width: at least two, one format each.
TEST_P(PlotTruth, EveryAxisLabelsTwoTicksOrMoreInOneFormat)
{
    ResponsePlot *plot = start();
    for (const int width : kWidths) {
        for (const int height : {260, 760}) {
            m_window->resize(width, height);
            ASSERT_TRUE(waitForLayout(*m_window)) << width << "x" << height;
            for (QAbstractAxis *axis : plot->chart()->axes()) {
                const std::string where = std::to_string(width) + "x" + std::to_string(height) + " "
                                          + (axis->orientation() == Qt::Horizontal ? "x" : "y");
                if (auto *category = qobject_cast<QCategoryAxis *>(axis)) {
                    const QStringList labels = category->categoriesLabels();
                    EXPECT_GE(labels.size(), 2) << where << " " << labels.join(u' ').toStdString();
                    for (const QString &label : labels)
                        EXPECT_TRUE(plainDecimal(label)) << where << " '" << label.toStdString() << "'";
                } else if (auto *value = qobject_cast<QValueAxis *>(axis)) {
                    EXPECT_GE(value->tickCount(), 2) << where;
                    EXPECT_TRUE(
                        QRegularExpression(QStringLiteral("^%\\.[0-9]+f$")).match(value->labelFormat()).hasMatch())
                        << where << " " << value->labelFormat().toStdString();
                }
            }
        }
    }
}

// The noise lines are the engine's values to the end: none lies along the axis's
// floor, and a line that falls below the axis goes on below it.
TEST_P(DesignTruth, NoiseLinesRunOnBelowTheAxisUnclamped)
{
    ResponsePlot *plot = start(GetParam(), "noise");
    m_window->resize(1000, 700);
    ASSERT_TRUE(waitForLayout(*m_window));
    auto *y = qobject_cast<QCategoryAxis *>(plot->chart()->axes(Qt::Vertical).front());
    ASSERT_NE(y, nullptr);
    const double floor = y->min();  // log10 of the axis's lowest density
    const std::vector<PlotLine> &lines = plot->lines();
    ASSERT_FALSE(lines.empty());
    int below = 0;
    for (const PlotLine &line : lines) {
        int alongTheFloor = 0;
        for (std::size_t i = 1; i < line.points.size(); ++i) {
            const double a = std::log10(line.points[i - 1].y()), b = std::log10(line.points[i].y());
            alongTheFloor += std::abs(a - floor) < 1e-9 && std::abs(b - floor) < 1e-9;
            below += b < floor;
        }
        EXPECT_EQ(alongTheFloor, 0) << line.name.toStdString();
    }
    // The drawn series hold the points below the axis too, and the total's peak sets its top.
    double lowestDrawn = INFINITY;
    for (QLineSeries *series : drawn(plot))
        for (const QPointF &p : series->points())
            lowestDrawn = std::min(lowestDrawn, p.y());
    if (below > 0) {
        EXPECT_LT(lowestDrawn, floor);
    }
    const auto &total = lines.back().points;
    const double peak = std::ranges::max_element(total, {}, &QPointF::y)->y();
    EXPECT_NEAR(y->max(), std::ceil(std::log10(peak)), 1e-9);
    // Whole decades down to four under the peak, or to the lowest line when that is higher.
    EXPECT_GT(floor, std::log10(peak) - 5);
    if (below > 0) {
        EXPECT_LE(floor, std::log10(peak) - 4 + 1e-9);
    }
}

// Each phase line, stage or whole, starts within half a turn of zero and never jumps.
TEST_P(DesignTruth, EveryPhaseOnOneBranchStartingWithinHalfATurn)
{
    ResponsePlot *plot = start(GetParam(), "phase");
    for (const PlotLine &line : plot->lines()) {
        ASSERT_FALSE(line.points.empty());
        EXPECT_GT(line.points.front().y(), -180) << line.name.toStdString();
        EXPECT_LE(line.points.front().y(), 180) << line.name.toStdString();
        for (std::size_t i = 1; i < line.points.size(); ++i)
            ASSERT_LT(std::abs(line.points[i].y() - line.points[i - 1].y()), 180) << line.name.toStdString();
    }
}

// The legend is as tall as its wrapped lines at every width, so nothing under it
// covers them.
TEST_P(PlotTruth, TheLegendWrapsWithoutOverlapping)
{
    ResponsePlot *plot = start();
    auto *legend = child<QLabel>("Legend");
    for (const int width : kWidths) {
        m_window->resize(width, 260);
        ASSERT_TRUE(waitForLayout(*m_window)) << width;
        const std::string where = std::to_string(width);
        ASSERT_FALSE(legend->text().isEmpty()) << where;
        EXPECT_GE(legend->height(), legend->heightForWidth(legend->width())) << where;
        for (QWidget *sibling : legend->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (sibling != legend && sibling->isVisible()) {
                EXPECT_FALSE(sibling->geometry().intersects(legend->geometry()))
                    << where << " " << sibling->objectName().toStdString();
            }
        }
    }
    (void)plot;
}

INSTANTIATE_TEST_SUITE_P(Designs, PlotTruth, testing::ValuesIn(allCases()),
                         [](const auto &info) { return std::string(info.param.design.name) + "_" + info.param.plot; });

INSTANTIATE_TEST_SUITE_P(Designs, DesignTruth, testing::ValuesIn(kDesigns),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace plot_truth_test
