// The plots at every size the window allows: the frequency axis's labels never
// overlap, stay inside the plot and are never cut to "...", the legend under a
// plot is always whole, and the op-amp's sentence beside it stays in sight.
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "ui/response/cascade_section.h"
#include "ui/response/window.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

namespace settings = zentavo::settings;
using zentavo::response::Window;

namespace plot_layout_test {

// Each case puts one page into a real window of one size and measures what was laid out. The stage
// count reaches the window through its settings file, the page through showPage() and the size
// through resize(); after a wait the test reads the chart's scene and the rectangles of the
// labels. The widgets to measure are looked up by name, and the stage count picks which: one stage
// means the single plot and its legend, more than one the cascade's.
struct LayoutCase {
    const char *name;
    zentavo::ui::PageValues page;
    int stages;
    QSize size;
};

// These three are built at start-up in the order written, so they must stay above the table that
// copies them.
const zentavo::ui::PageValues kBuilt = frequencyPage(75, 2.49, 150, 330);
const zentavo::ui::PageValues kDesign = componentsPage(9.95, 10.05, 10, 1000, 100);
const zentavo::ui::PageValues kChebyshev = componentsPage(9000, 11000, 1, 10, 10);

// The band and the Q field need not agree: 9000 to 11000 Hz is 10000/2000 = 5, while the cases
// with that band pass 10 or 100.
const LayoutCase kLayoutCases[] = {
    {"frequency_page_smallest", kBuilt, 1, {360, 300}},
    {"frequency_page_small", kBuilt, 1, {560, 420}},
    {"frequency_page_default", kBuilt, 1, {1280, 760}},
    {"design_q100_smallest", kDesign, 1, {360, 300}},
    {"design_q100_narrow_and_tall", kDesign, 1, {380, 700}},
    {"design_q100_default", kDesign, 1, {1280, 760}},
    {"off_band_note_smallest", componentsPage(9000, 11000, 1, 10, 100), 1, {360, 300}},
    {"cascade_smallest", kChebyshev, 3, {360, 300}},
    {"cascade_small", kChebyshev, 3, {560, 420}},
    {"cascade_five_stages_default", kChebyshev, 5, {1280, 760}},
};

class PlotLayout : public ResponseFixture, public testing::WithParamInterface<LayoutCase> {};

TEST_P(PlotLayout, FrequencyLabelsApartAndWholeLegendWhole)
{
    const LayoutCase &c = GetParam();
    settings::ResponseSettings start;
    start.cascade = {c.stages, QStringLiteral("chebyshev"), 0.5};
    settings::saveResponseSettings(settingsPath(), start);
    Window window(settingsPath());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.showPage(c.page);
    window.resize(c.size);
    // A cascade's joint choice arrives from the worker and redraws the plot,
    // however late a busy machine lets it come.
    if (c.stages > 1) {
        const auto *cascade = window.findChild<zentavo::response::CascadeSection *>();
        ASSERT_NE(cascade, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([cascade] { return cascade->analysis() && cascade->analysis()->joint; }, 60000));
    }
    // The chart lays itself out, then the plot chooses its labels for that layout.
    ASSERT_TRUE(waitForLayout(window));

    const char *plotName = "ResponsePlot";
    auto *plot = window.findChild<QChartView *>(QLatin1String(plotName));
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(plot->isVisible());
    const QRectF area = plot->chart()->plotArea();
    auto *axis = qobject_cast<QCategoryAxis *>(plot->chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(axis, nullptr);
    const QStringList ticks = axis->categoriesLabels();
    EXPECT_FALSE(ticks.isEmpty());

    std::vector<QRectF> labels;
    for (const QGraphicsItem *item : plot->scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
            continue;
        const QString shown = text->toPlainText();
        EXPECT_FALSE(shown.contains(QStringLiteral("...")) || shown.contains(u'…')) << shown.toStdString();
        const QRectF box = text->sceneBoundingRect();
        if (ticks.contains(shown) && box.top() >= area.bottom())
            labels.push_back(box);
    }
    EXPECT_EQ(labels.size(), std::size_t(ticks.size())) << "every tick labelled";
    std::ranges::sort(labels, {}, &QRectF::left);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The text item's box has a margin of its own around the glyphs.
        EXPECT_GE(labels[i].center().x(), area.left() - 1);
        EXPECT_LE(labels[i].center().x(), area.right() + 1);
        if (i > 0) {
            EXPECT_LT(labels[i - 1].center().x(), labels[i].center().x());
        }
    }
    const QFontMetricsF metrics(axis->labelsFont());
    for (std::size_t i = 1; i < labels.size(); ++i) {
        const double room = labels[i].center().x() - labels[i - 1].center().x();
        const double needed =
            (metrics.horizontalAdvance(ticks[qsizetype(i - 1)]) + metrics.horizontalAdvance(ticks[qsizetype(i)])) / 2;
        EXPECT_GT(room, needed) << ticks[qsizetype(i - 1)].toStdString() << " and "
                                << ticks[qsizetype(i)].toStdString();
    }

    const char *legendName = "Legend";
    const auto *legend = window.findChild<QLabel *>(QLatin1String(legendName));
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_FALSE(legend->text().isEmpty());
    EXPECT_GE(legend->height(), legend->heightForWidth(legend->width()));
    const QRect inWindow(legend->mapTo(&window, QPoint(0, 0)), legend->size());
    EXPECT_TRUE(window.rect().contains(inWindow)) << "the legend lies outside the window";

    // The op-amp's sentence beside the figures wraps within sight, though the figures may scroll sideways.
    const auto *side = window.findChild<QScrollArea *>(QStringLiteral("Figures"));
    const auto *opamp = window.findChild<QLabel *>(QLatin1String("GbwNeeded"));
    ASSERT_NE(side, nullptr);
    ASSERT_NE(opamp, nullptr);
    ASSERT_TRUE(opamp->isVisible());
    const QPoint left = opamp->mapTo(side->viewport(), QPoint(0, 0));
    EXPECT_LE(left.x() + opamp->width(), side->viewport()->width()) << opamp->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotLayout, testing::ValuesIn(kLayoutCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace plot_layout_test
