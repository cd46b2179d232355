// The plots of the time engine: group delay and the step with the burst, drawn
// from the engine's values for one stage and a cascade; the time figures and
// the sensitivities with the largest of each figure marked.
#include "circuit/cascade.h"
#include "circuit/sensitivity.h"
#include "circuit/time_response.h"
#include "circuit/units.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "ui/response/cascade_section.h"
#include "ui/response/figures_panel.h"
#include "ui/response/plot.h"
#include "ui/response/plot_kinds.h"
#include "ui/response/time_figures.h"

#include <QComboBox>
#include <QLineSeries>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace time_plots_test {

using zentavo::response::PlotLine;
using zentavo::response::ResponsePlot;
namespace circuit = zentavo::circuit;

std::size_t kindIndex(const char *key)
{
    const auto &kinds = zentavo::response::kPlotKinds;
    return std::size_t(std::ranges::find_if(kinds, [key](const auto &k) { return std::string_view(k.key) == key; })
                       - kinds.begin());
}

QString si(double value, const char *unit)
{
    return QString::fromStdString(circuit::siText(value, unit));
}

struct TimePlotCase {
    const char *name;
    int stages;  // 1: the single stage of the Frequency page
};

const TimePlotCase kTimePlotCases[] = {{"one_stage", 1}, {"three_stages", 3}};

class TimePlots : public ResponseFixture, public testing::WithParamInterface<TimePlotCase> {
protected:
    void SetUp() override
    {
        ResponseFixture::SetUp();
        zentavo::settings::ResponseSettings start;
        start.cascade = {std::max(GetParam().stages, 1), QStringLiteral("chebyshev"), 0.5};
        zentavo::settings::saveResponseSettings(settingsPath(), start);
        open(GetParam().stages == 1 ? frequencyPage(75, 2.49, 150, 330) : componentsPage(900, 1100, 1, 10, 10));
    }
    bool cascade() const { return GetParam().stages > 1; }
    ResponsePlot *plot() const { return child<ResponsePlot>("ResponsePlot"); }
    // The built parts, signal order, and the op-amp the window uses.
    std::vector<circuit::Section> built() const
    {
        if (cascade())
            return m_window->findChild<zentavo::response::CascadeSection *>()->analysis()->standard();
        return {m_window->analysis()->stage().parts};
    }
    void select(const char *key) const { child<QComboBox>("PlotKind")->setCurrentIndex(int(kindIndex(key))); }
};

// Every point of the built line is the engine's group delay there; a cascade
// adds each stage faint, and one stage's delay peaks near 2 Q / omega0.
TEST_P(TimePlots, GroupDelayIsTheEnginesAtEveryPoint)
{
    select("delay");
    const std::vector<PlotLine> &lines = plot()->lines();
    ASSERT_FALSE(lines.empty());
    const auto faint = std::ranges::count(lines, PlotLine::Role::Faint, &PlotLine::role);
    EXPECT_EQ(faint, cascade() ? GetParam().stages : 0);
    const std::vector<circuit::Section> stages = built();
    const circuit::OpAmp opamp = m_window->inputs().opamp;
    const std::vector<QPointF> &line = lines.back().points;
    for (std::size_t i = 0; i < line.size(); i += line.size() / 7)
        EXPECT_NEAR(line[i].y(), circuit::groupDelay(stages, opamp, line[i].x()), 1e-12 * std::abs(line[i].y()))
            << line[i].x() << " Hz";
    if (!cascade()) {
        const circuit::Figures f = circuit::idealFigures(stages.front());
        const double closedForm = 2 * f.q / (2 * std::numbers::pi * f.f0);
        const double peak = std::ranges::max_element(lines.front().points, {}, &QPointF::y)->y();
        EXPECT_NEAR(peak, closedForm, 0.02 * closedForm);
    }
}

// The step (read out, last) and the burst at fm are the engine's curves, over
// a time axis from 0 to their end.
TEST_P(TimePlots, StepAndBurstAreTheEnginesCurves)
{
    select("step");
    const std::vector<PlotLine> &lines = plot()->lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<circuit::Section> stages = built();
    const circuit::TimeFigures figures = circuit::timeFigures(stages, m_window->inputs().opamp);
    const double to = circuit::defaultTimeSpan(figures);
    const circuit::TimeCurves expected = circuit::timeCurves(stages, m_window->inputs().opamp, figures.fm, to, 2001);
    const std::vector<QPointF> &burst = lines[0].points, &step = lines[1].points;
    ASSERT_EQ(step.size(), expected.time.size());
    ASSERT_EQ(burst.size(), expected.time.size());
    for (std::size_t i = 0; i < step.size(); i += 250) {
        EXPECT_DOUBLE_EQ(step[i].x(), expected.time[i]);
        EXPECT_DOUBLE_EQ(step[i].y(), expected.step[i]);
        EXPECT_DOUBLE_EQ(burst[i].y(), expected.burst[i]);
    }
    EXPECT_EQ(plot()->view().low, 0);
    EXPECT_DOUBLE_EQ(plot()->view().high, to);
    EXPECT_TRUE(lines[0].name.contains(si(figures.fm, "Hz"))) << lines[0].name.toStdString();
    // Back to the gain: the frequency view again.
    select("gain");
    EXPECT_GT(plot()->view().low, 1);
}

// A ringing step swings across the plot in many columns: its lines are a
// pixel wide, so that the swings stay apart; the gain's built line is wider.
TEST_P(TimePlots, SwingingLinesAreAPixelWide)
{
    const auto curveWidths = [this] {
        std::vector<double> widths;
        for (QAbstractSeries *series : plot()->chart()->series())
            if (auto *line = qobject_cast<QLineSeries *>(series); line && line->isVisible() && line->count() > 4)
                widths.push_back(line->pen().widthF());
        return widths;
    };
    select("step");
    EXPECT_EQ(curveWidths(), std::vector<double>(2, 1.0));
    select("gain");
    const std::vector<double> gain = curveWidths();
    ASSERT_FALSE(gain.empty());
    EXPECT_GT(gain.back(), 1.0) << "the built filter's gain stands out";
}

// The time figures as the engine finds them, and each figure's largest
// sensitivity marked (ties all marked); for a cascade, again once the joint
// choice has changed the parts.
TEST_P(TimePlots, TimeFiguresAndTheLargestSensitivitiesMarked)
{
    // Filled when their tab shows.
    child<QTabWidget>("SideTabs")->setCurrentIndex(1);
    if (cascade()) {
        const auto *section = m_window->findChild<zentavo::response::CascadeSection *>();
        ASSERT_TRUE(QTest::qWaitFor([section] { return section->analysis()->joint.has_value(); }, 60000));
    }
    const auto *time = child<zentavo::response::FiguresPanel>("TimeFigures");
    const auto *table = child<zentavo::response::FiguresPanel>("Sensitivities");
    const std::vector<circuit::Section> stages = built();
    const circuit::TimeFigures figures = circuit::timeFigures(stages, m_window->inputs().opamp);
    EXPECT_EQ(time->cellText("time.settle/1"), si(figures.settle, "s"));
    EXPECT_EQ(time->cellText("time.burst/1"), si(figures.burstRise, "s"));
    EXPECT_EQ(time->cellText("time.delay/1"), si(figures.groupDelay, "s"));
    EXPECT_EQ(time->cellText("time.variation/1"), si(figures.groupDelayVariation, "s"));

    const QString mark = QString::fromUtf16(zentavo::response::kLargestMark);
    for (int column = 1; column <= 3; ++column) {
        int marked = 0;
        double largestMarked = 0, largestUnmarked = 0;
        for (std::size_t s = 0; s < stages.size(); ++s)
            for (const circuit::PartInfo &part : circuit::modelOf(stages[s]).parts) {
                const QString key = (cascade() ? QStringLiteral("sens.%1.").arg(s + 1) : QStringLiteral("sens."))
                                    + QString::fromLatin1(part.key.data(), qsizetype(part.key.size()));
                QString text = table->cellText(QStringLiteral("%1/%2").arg(key).arg(column));
                ASSERT_FALSE(text.isEmpty()) << key.toStdString();
                const bool isMarked = text.endsWith(mark);
                const double value = std::abs(text.remove(mark).replace(u'−', u'-').toDouble());
                (isMarked ? largestMarked : largestUnmarked) =
                    std::max(isMarked ? largestMarked : largestUnmarked, value);
                marked += isMarked;
            }
        EXPECT_GE(marked, 1) << "column " << column;
        EXPECT_GT(largestMarked, largestUnmarked) << "column " << column;
    }
    if (!cascade()) {
        // The closed forms: R3 moves f0 by -1/2 and G by +1.
        EXPECT_TRUE(table->cellText("sens.r3/1").startsWith(QStringLiteral("−0.500")));
        EXPECT_TRUE(table->cellText("sens.r3/3").startsWith(QStringLiteral("+1.000")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TimePlots, testing::ValuesIn(kTimePlotCases),
                         [](const auto &info) { return std::string(info.param.name); });

// An hp-lp design's table: each stage's rows are its kind's parts, named and
// keyed as the kind names them, with the engine's values.
TEST(SensitivityTable, RowsAreEachStagesOwnParts)
{
    const circuit::CascadeDesign design = circuit::designCascade(
        {{circuit::Family::Butterworth, 3}, 300, 3400, 2, 10e-9, circuit::Topology::HighPassLowPass});
    ASSERT_TRUE(design.exists());
    const auto sensitivity = circuit::cascadeSensitivities(design.parts, {circuit::Family::Butterworth, 3});
    const zentavo::response::FigureBlock block = zentavo::response::sensitivityBlock(design.parts, sensitivity);
    QStringList keys, captions;
    std::size_t row = 0;
    for (std::size_t s = 0; s < design.parts.size(); ++s)
        for (std::size_t p = 0; p < design.parts[s].size(); ++p, ++row) {
            ASSERT_LT(row, block.rows.size());
            keys << block.rows[row].key;
            captions << block.rows[row].caption;
            ASSERT_EQ(block.rows[row].cells.size(), 3);
            QString fl = block.rows[row].cells[0];
            fl.remove(QString::fromUtf16(zentavo::response::kLargestMark)).replace(u'−', u'-');
            EXPECT_NEAR(fl.toDouble(), sensitivity[s][p].fl, 5e-4) << block.rows[row].key.toStdString();
        }
    EXPECT_EQ(block.rows.size(), row);
    // First-order and MFB high-pass, then first-order and MFB low-pass.
    EXPECT_EQ(keys.join(u' '), QStringLiteral("sens.1.r1 sens.1.r2 sens.1.c1 "
                                              "sens.2.r1 sens.2.r2 sens.2.c1 sens.2.c2 sens.2.c3 "
                                              "sens.3.r1 sens.3.r2 sens.3.c1 "
                                              "sens.4.r1 sens.4.r2 sens.4.r3 sens.4.c1 sens.4.c2"));
    EXPECT_EQ(captions.join(u' '), QStringLiteral("1. R1 1. R2 1. C1 2. R1 2. R2 2. C1 2. C2 2. C3 3. R1 3. R2 3. C1 "
                                                  "4. R1 4. R2 4. R3 4. C1 4. C2"));
}

}  // namespace time_plots_test
