// The noise plot and its inputs: each source's and the total density drawn
// from the engine's, a cascade's stages and total; en, in and full scale
// typed, used and kept in [Grafikon]; each stage output's headroom marked
// where it clips first, and the order for headroom; the second tab's texts
// whole in both languages.
#include "circuit/headroom.h"
#include "circuit/noise.h"
#include "circuit/units.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "tests/support/translations.h"
#include "translations/language.h"
#include "ui/response/cascade_section.h"
#include "ui/response/figures_panel.h"
#include "ui/response/number_box.h"
#include "ui/response/plot.h"
#include "ui/response/plot_kinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace noise_plot_test {

using zentavo::response::CascadeSection;
using zentavo::response::NumberBox;
using zentavo::response::PlotLine;
using zentavo::response::ResponsePlot;
namespace circuit = zentavo::circuit;
namespace settings = zentavo::settings;

// Columns of the stage rows this file reads.
constexpr int kHeadroomColumn = 13;

class NoisePlot : public ResponseFixture {
protected:
    void start(int stages, double fl = 900, double fh = 1100, double rippleDb = 0.5)
    {
        settings::ResponseSettings stored;
        stored.cascade = {stages, QStringLiteral("chebyshev"), rippleDb};
        settings::saveResponseSettings(settingsPath(), stored);
        open(stages == 1 ? frequencyPage(75, 2.49, 150, 330) : componentsPage(fl, fh, 1, 10, 10));
        auto *kinds = child<QComboBox>("PlotKind");
        kinds->setCurrentIndex(kinds->findData(QStringLiteral("noise")));
        child<QTabWidget>("SideTabs")->setCurrentIndex(1);
    }
    CascadeSection *section() const { return m_window->findChild<CascadeSection *>(); }
    ResponsePlot *plot() const { return child<ResponsePlot>("ResponsePlot"); }
    std::vector<circuit::Section> built(int stages) const
    {
        return stages > 1 ? section()->analysis()->standard() : std::vector{m_window->analysis()->stage().parts};
    }
    void type(const char *field, const QString &text) const
    {
        auto *box = child<NumberBox>(field);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

struct DensityCase {
    const char *name;
    int stages;
    QStringList names;  // the lines, the total last
};

const DensityCase kDensityCases[] = {
    {"one_stage", 1, {"R1", "R2", "R3", "en", "in", "Összesen"}},
    {"three_stages", 3, {"1. fokozat", "2. fokozat", "3. fokozat", "Összesen"}},
};

class NoiseDensity : public NoisePlot, public testing::WithParamInterface<DensityCase> {};

// The total read out is the engine's density at each frequency drawn.
TEST_P(NoiseDensity, EachLineAndTheTotalFromTheEngine)
{
    const DensityCase &c = GetParam();
    start(c.stages);
    const std::vector<PlotLine> &lines = plot()->lines();
    QStringList names;
    for (const PlotLine &line : lines)
        names << line.name;
    EXPECT_EQ(names, c.names);
    const zentavo::response::Inputs inputs = m_window->inputs();
    const std::vector<circuit::Section> stages = built(c.stages);
    const std::vector<QPointF> &total = lines.back().points;
    for (std::size_t i = 0; i < total.size(); i += total.size() / 6) {
        const double expected = circuit::noiseDensity(stages, inputs.opamp, inputs.noise, total[i].x()).total;
        EXPECT_NEAR(total[i].y(), expected, 1e-9 * expected) << total[i].x() << " Hz";
    }
    // Every line under the total, which is their power sum.
    for (const PlotLine &line : lines)
        for (std::size_t i = 0; i < line.points.size(); ++i)
            ASSERT_LE(line.points[i].y(), total[i].y() * (1 + 1e-9)) << line.name.toStdString();

    const circuit::NoiseFigures figures = circuit::noiseFigures(stages, inputs.opamp, inputs.noise);
    const auto *panel = child<zentavo::response::FiguresPanel>("NoiseFigures");
    // As the command line writes them.
    EXPECT_EQ(panel->cellText("noise.band/1"), QString::fromStdString(circuit::siText(figures.band.rms, "V") + " rms"));
    EXPECT_EQ(panel->cellText("noise.wideband/1"),
              QString::fromStdString(circuit::siText(figures.wideband.rms, "V") + " rms"));
    EXPECT_EQ(panel->cellText("noise.snr/1"), QString::asprintf("%.3f dB", figures.snrDb));
}

INSTANTIATE_TEST_SUITE_P(Cases, NoiseDensity, testing::ValuesIn(kDensityCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Typed en, in and full scale reach the engine and [Grafikon]; the defaults
// are 10 nV/sqrt(Hz), 1 pA/sqrt(Hz) and 1 V rms.
TEST_F(NoisePlot, TypedNoiseInputsAreUsedAndKept)
{
    start(1);
    EXPECT_EQ(m_window->inputs().opamp.en, 10e-9);
    EXPECT_EQ(m_window->inputs().opamp.in, 1e-12);
    EXPECT_EQ(m_window->inputs().noise.fullScale, 1);
    const QString snrBefore = child<zentavo::response::FiguresPanel>("NoiseFigures")->cellText("noise.snr/1");
    type("VoltageNoise", QStringLiteral("4.5n"));
    type("CurrentNoise", QStringLiteral("0"));
    type("FullScale", QStringLiteral("2 V"));
    const zentavo::response::Inputs inputs = m_window->inputs();
    EXPECT_NEAR(inputs.opamp.en, 4.5e-9, 1e-24);
    EXPECT_EQ(inputs.opamp.in, 0);
    EXPECT_EQ(inputs.noise.fullScale, 2);
    // No current noise: no "in" line.
    const std::vector<PlotLine> &lines = plot()->lines();
    EXPECT_TRUE(std::ranges::none_of(lines, [](const PlotLine &l) { return l.name == QStringLiteral("in"); }));
    EXPECT_NE(child<zentavo::response::FiguresPanel>("NoiseFigures")->cellText("noise.snr/1"), snrBefore);

    m_window->saveSettings();
    const settings::ResponseSettings stored = settings::loadResponseSettings(settingsPath());
    EXPECT_NEAR(stored.voltageNoise, 4.5e-9, 1e-24);
    EXPECT_EQ(stored.currentNoise, 0);
    EXPECT_EQ(stored.fullScale, 2);
}

// Chebyshev 3 dB, five stages, 900 ... 1100 Hz: in ascending order an inner
// node peaks far above the output; its row is marked, and the order for
// headroom brings the largest inner peak down to the engine's best.
TEST_F(NoisePlot, HeadroomMarkedAndTheOrderForHeadroom)
{
    start(5, 900, 1100, 3);
    auto *table = child<QTableWidget>("CascadeStages");
    const auto marked = [&] {
        std::vector<double> headroom;
        int rows = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString text = table->item(row, kHeadroomColumn)->text();
            const bool mark = text.endsWith(QStringLiteral("▲"));
            headroom.push_back(QString(text)
                                   .remove(QStringLiteral(" ▲"))
                                   .remove(QStringLiteral(" dB"))
                                   .replace(u'−', u'-')
                                   .toDouble());
            EXPECT_EQ(mark, headroom.back() < 0) << text.toStdString();
            rows += mark;
        }
        return std::pair{rows, *std::ranges::min_element(headroom)};
    };
    const circuit::OpAmp opamp = m_window->inputs().opamp;
    const std::vector<circuit::StageHeadroom> expected = circuit::stageHeadroom(built(5), opamp, 1);
    // Three decimals with a sign, as the command line writes them; none on zero.
    for (int row = 0; row < 5; ++row) {
        const double db = expected[std::size_t(row)].peak.headroomDb;
        const QString text = std::abs(db) < 0.0005 ? QStringLiteral("0.000 dB") : QString::asprintf("%+.3f dB", db);
        EXPECT_TRUE(table->item(row, kHeadroomColumn)->text().startsWith(text))
            << table->item(row, kHeadroomColumn)->text().toStdString();
    }
    const auto [ascendingMarks, ascendingWorst] = marked();
    EXPECT_GE(ascendingMarks, 1);
    EXPECT_LT(ascendingWorst, -6);

    child<QCheckBox>("HeadroomOrder")->setChecked(true);
    const auto [bestMarks, bestWorst] = marked();
    EXPECT_GT(bestWorst, ascendingWorst + 10);
    const circuit::StageOrder best =
        circuit::bestOrder(section()->analysis()->design().parts, opamp, m_window->inputs().noise);
    // The output's own row is 0 dB.
    EXPECT_NEAR(bestWorst, std::min(0.0, -best.innerPeakDb), 3) << "standard parts near the ideal design's best";
    EXPECT_TRUE(section()->analysis()->headroomOrder());
}

class SecondTabTexts : public NoisePlot, public testing::WithParamInterface<zentavo::translations::Language> {
protected:
    void TearDown() override
    {
        m_window.reset();
        zentavo::test::removeTranslations();
        NoisePlot::TearDown();
    }
};

// At the default size, every text of the second tab whole: noise, time and sensitivities.
TEST_P(SecondTabTexts, NoneCut)
{
    zentavo::translations::installTranslations(GetParam());
    start(3);
    ASSERT_TRUE(waitForAnalysis(*m_window));
    m_window->resize(1280, 760);
    ASSERT_TRUE(waitForLayout(*m_window));
    int seen = 0;
    for (const QLabel *label : child<QWidget>("TimeSide")->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(m_window.get()) || label->text().isEmpty())
            continue;
        ++seen;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(QString(label->text()).remove(u'&')),
                  label->contentsRect().width())
            << label->text().toStdString();
    }
    EXPECT_GT(seen, 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, SecondTabTexts,
                         testing::Values(zentavo::translations::Language::Hungarian,
                                         zentavo::translations::Language::English),
                         [](const auto &info) {
                             return info.param == zentavo::translations::Language::English ? "English" : "Hungarian";
                         });

}  // namespace noise_plot_test
