// The response window's cascade driven directly: stage rows and the whole's
// figures are the engine's, first stage by stage, then from the worker's joint
// choice; an edit cancels work under way and only the last edit's answer is
// shown; one stage is today's window; exports and "Átvisz" take what is shown.
#include "calc/pages.h"
#include "circuit/netlist.h"
#include "circuit/response.h"
#include "circuit/units.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "tests/support/process.h"
#include "ui/page_values.h"
#include "ui/response/cascade_section.h"
#include "ui/response/figures.h"
#include "ui/response/figures_panel.h"
#include "ui/response/plot.h"
#include "ui/response/window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

namespace circuit = zentavo::circuit;
namespace settings = zentavo::settings;
using zentavo::response::CascadeSection;
using zentavo::response::Window;
using WorkEnd = CascadeSection::WorkEnd;

using zentavo::test::readFile;

namespace cascade_window_test {

// Columns of the stage rows.
enum Column { F0, Q, Gain, R1, R2, R3, ErrorF0, ErrorQ, ErrorGain, IdealR1, IdealR2, IdealR3 };

settings::ResponseSettings stored(int stages, const char *shape = "butterworth", double ripple = 1,
                                  const char *series = "E24")
{
    settings::ResponseSettings value;
    value.series = QLatin1String(series);
    value.cascade = {stages, QLatin1String(shape), ripple};
    return value;
}

class CascadeWindowTest : public ResponseFixture {
protected:
    Window &open(const zentavo::ui::PageValues &values, const settings::ResponseSettings &start)
    {
        settings::saveResponseSettings(settingsPath(), start);
        return ResponseFixture::open(values);
    }
    CascadeSection *section() const { return m_window->findChild<CascadeSection *>(); }
    const zentavo::response::Analysis &shown() const { return *m_window->analysis(); }
    QString stageCell(int row, Column column) const
    {
        const QTableWidgetItem *item = child<QTableWidget>("CascadeStages")->item(row, column);
        return item ? item->text() : QString();
    }
    QString label(const QString &name) const
    {
        const auto *found = m_window->findChild<QLabel *>(name);
        return found ? found->text() : QString();
    }
    QString problem() const
    {
        const auto *content = child<QLabel>("Problem");
        return content->isVisibleTo(m_window.get()) ? content->text() : QString();
    }
    bool waitForJointChoice() const
    {
        return QTest::qWaitFor([this] { return section()->analysis() && section()->analysis()->joint; }, 60000);
    }
    // Every text of the single stage's figures, by cell name.
    std::map<QString, QString> singleStageFigures() const
    {
        std::map<QString, QString> cells;
        for (const QLabel *cell : m_window->findChild<zentavo::response::FiguresPanel *>(QStringLiteral("FigureGrid"))
                                      ->findChildren<QLabel *>())
            cells[cell->objectName()] = cell->text();
        return cells;
    }
};

QString si(double value, const char *unit)
{
    return QString::fromStdString(circuit::siText(value, unit));
}

QString number(double value)
{
    return QString::fromStdString(circuit::numberText(value));
}

QString range(const circuit::Range &r)
{
    return QString::asprintf("%+.3f … %+.3f %%", r.low, r.high);
}

// fm 10 kHz, B 1 kHz, gain 1, C 10 nF; the page's Q (10) is not used.
const double kTextbookLow = std::sqrt(1e8 + 250000.0) - 500;
const zentavo::ui::PageValues kTextbook = componentsPage(kTextbookLow, kTextbookLow + 1000, 1, 10, 10);

TEST_F(CascadeWindowTest, TextbookFourthOrderButterworthIsTwoStagesOfQ14_15Around10kHz)
{
    open(kTextbook, stored(2));
    ASSERT_EQ(problem(), QString());
    ASSERT_EQ(child<QTableWidget>("CascadeStages")->rowCount(), 2);
    // The textbook rounds its frequency factor to 1.036: 10 kHz / 1.036 = 9.653 kHz.
    const circuit::CascadeDesign &design = shown().design();
    EXPECT_NEAR(design.stages[0].f0, 9653, 1);
    EXPECT_EQ(stageCell(0, F0), si(design.stages[0].f0, "Hz"));
    EXPECT_EQ(stageCell(1, F0), "10.36 kHz");
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(stageCell(row, Q), "14.15");
        EXPECT_EQ(stageCell(row, Gain), "1.415");  // Q_i / Q of the band
        EXPECT_EQ(stageCell(row, IdealR1), si(design.parts[std::size_t(row)]["R1"], "ohm"));
        EXPECT_EQ(stageCell(row, IdealR2), si(design.parts[std::size_t(row)]["R2"], "ohm"));
        EXPECT_EQ(stageCell(row, IdealR3), si(design.parts[std::size_t(row)]["R3"], "ohm"));
    }
    EXPECT_EQ(label("fl/1"), si(kTextbookLow, "Hz"));
    EXPECT_EQ(label("b/1"), "1 kHz");
    EXPECT_TRUE(child<QLabel>("CascadeNote")->isVisible());
}

struct ShapeCase {
    const char *name;
    settings::ResponseSettings start;
    zentavo::ui::PageValues page;
    circuit::Prototype prototype;
    circuit::Series series;
};

const ShapeCase kShapeCases[] = {
    {"butterworth_3_e24", stored(3), kTextbook, {circuit::Family::Butterworth, 3, 1}, circuit::Series::E24},
    {"bessel_4_e12",
     stored(4, "bessel", 1, "E12"),
     componentsPage(800, 1250, -2, 47, 1),
     {circuit::Family::Bessel, 4, 1},
     circuit::Series::E12},
    {"chebyshev_5_half_db_e96",
     stored(5, "chebyshev", 0.5, "E96"),
     componentsPage(9000, 11000, 1, 10, 10),
     {circuit::Family::Chebyshev, 5, 0.5},
     circuit::Series::E96},
    {"chebyshev_2_3db_e6_edges_swapped",
     stored(2, "chebyshev", 3, "E6"),
     componentsPage(3300, 2700, 4, 22, 10),
     {circuit::Family::Chebyshev, 2, 3},
     circuit::Series::E6},
};

class CascadeShapes : public CascadeWindowTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(CascadeShapes, RowsAndFiguresAreTheEnginesStageByStageAtOnceThenJointly)
{
    const ShapeCase &c = GetParam();
    Window &window = open(c.page, c.start);
    ASSERT_EQ(problem(), QString());
    const auto [fl, fh, gain, capacitanceNf, q] = c.page.fields;
    const circuit::CascadeDesign design =
        circuit::designCascade({c.prototype, std::min(fl, fh), std::max(fl, fh), gain, capacitanceNf * 1e-9});
    ASSERT_TRUE(design.exists());
    const int n = c.prototype.order;
    ASSERT_EQ(child<QTableWidget>("CascadeStages")->rowCount(), n);

    // At once: each stage's own best, no spread yet.
    for (int row = 0; row < n; ++row) {
        const circuit::Stage &s = design.stages[std::size_t(row)];
        const circuit::Section own =
            circuit::chooseStandardParts(c.series, design.parts[std::size_t(row)], {s.f0, s.f0 / s.q, s.gain, s.q})
                .chosen;
        EXPECT_EQ(stageCell(row, F0), si(s.f0, "Hz"));
        EXPECT_EQ(stageCell(row, Q), number(s.q));
        EXPECT_EQ(stageCell(row, R1), si(own["R1"], "ohm"));
        EXPECT_EQ(stageCell(row, R3), si(own["R3"], "ohm"));
    }
    EXPECT_EQ(label("spread.fl/1"), "…");

    // Then the joint choice, its figures, its spread and the GBW it needs.
    ASSERT_TRUE(waitForJointChoice());
    const std::vector<circuit::Section> parts = circuit::chooseCascadeParts(c.series, design)->parts();
    for (int row = 0; row < n; ++row) {
        EXPECT_EQ(stageCell(row, R1), si(parts[std::size_t(row)]["R1"], "ohm"));
        EXPECT_EQ(stageCell(row, R2), si(parts[std::size_t(row)]["R2"], "ohm"));
        EXPECT_EQ(stageCell(row, R3), si(parts[std::size_t(row)]["R3"], "ohm"));
    }
    const zentavo::response::Inputs inputs = window.inputs();
    const circuit::CascadeFigures realised = circuit::realisedCascade(parts, c.prototype);
    const circuit::CascadeFigures withOpAmp = circuit::realisedCascade(parts, inputs.opamp, c.prototype);
    EXPECT_EQ(label("fl/2"), si(realised.fl, "Hz"));
    EXPECT_EQ(label("fh/2"), si(realised.fh, "Hz"));
    EXPECT_EQ(label("b/2"), si(realised.b, "Hz"));
    EXPECT_EQ(label("g/2"), number(realised.g));
    EXPECT_EQ(label("g/3"), QString::asprintf("%+.3f %%", 100 * (realised.g / std::abs(gain) - 1)));
    // An edge's error is a share of the bandwidth, and says so.
    EXPECT_EQ(label("fh/3"),
              QStringLiteral("a B %1-a")
                  .arg(QString::asprintf("%+.3f %%", 100 * (realised.fh - std::max(fl, fh)) / std::abs(fh - fl))));
    EXPECT_EQ(label("ripple/2"), QString::asprintf("%.3f dB", realised.rippleDb));
    EXPECT_EQ(label("fl/4"), si(withOpAmp.fl, "Hz"));
    const circuit::CascadeDeviations spread = *circuit::cascadeSpread(parts, c.prototype, inputs.tolerance);
    EXPECT_EQ(label("spread.fl/1"), range(spread.fl));
    EXPECT_EQ(label("spread.fh/1"), range(spread.fh));
    EXPECT_EQ(label("spread.g/1"), range(spread.g));
    const std::optional<double> needed = circuit::cascadeGbwNeeded(parts, inputs.opamp.a0, c.prototype);
    // Where no GBW is enough, a larger open-loop gain may be what would make one so.
    const bool gainShort = !needed && circuit::cascadeGbwNeeded(parts, INFINITY, c.prototype);
    EXPECT_EQ(child<QLabel>("GbwNeeded")->text(),
              needed      ? "Szükséges GBW: " + si(*needed, "Hz")
              : gainShort ? QStringLiteral("A nyílthurkú erősítés korlátoz, nem a GBW: nagyobb A0 kell.")
                          : "Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.");
    EXPECT_TRUE(child<QLabel>("CascadeStatus")->text().startsWith("Együtt választott alkatrészek"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeShapes, testing::ValuesIn(kShapeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The order for headroom permutes the chosen standard parts: the whole's
// parts, figures, spread and GBW stay as they were, and the order is the
// command line's for the same design.
struct HeadroomOrderCase {
    const char *name;
    const char *shape;
    int stages;
    double ripple, fl, fh;
    QString calcShape;
};

const HeadroomOrderCase kHeadroomOrderCases[] = {
    {"chebyshev_1db_five_stages", "chebyshev", 5, 1, 900, 1100, QStringLiteral("chebyshev:1")},
    {"butterworth_four_stages", "butterworth", 4, 1, 800, 1250, QStringLiteral("butterworth")},
};

class HeadroomOrder : public CascadeWindowTest, public testing::WithParamInterface<HeadroomOrderCase> {
protected:
    std::map<QString, QString> wholeFigures() const
    {
        std::map<QString, QString> cells;
        for (const QLabel *cell : section()->details()->findChildren<QLabel *>())
            cells[cell->objectName()] = cell->text();
        return cells;
    }
    std::vector<std::array<double, 4>> sortedParts() const
    {
        std::vector<std::array<double, 4>> parts;
        for (const circuit::Section &p : shown().standard())
            parts.push_back({p["R1"], p["R2"], p["R3"], p["C1"]});
        std::ranges::sort(parts);
        return parts;
    }
};

TEST_P(HeadroomOrder, PermutesTheChosenPartsOnly)
{
    const HeadroomOrderCase &c = GetParam();
    open(componentsPage(c.fl, c.fh, 1, 10, 10), stored(c.stages, c.shape, c.ripple));
    ASSERT_TRUE(waitForJointChoice());
    const std::map<QString, QString> ascending = wholeFigures();
    const auto ascendingParts = sortedParts();
    const QString firstStage = stageCell(0, R1);

    child<QCheckBox>("HeadroomOrder")->setChecked(true);
    ASSERT_TRUE(waitForJointChoice());
    EXPECT_TRUE(shown().headroomOrder());
    EXPECT_EQ(wholeFigures(), ascending);
    EXPECT_EQ(sortedParts(), ascendingParts);

    const zentavo::test::Finished run = zentavo::test::runProgram(
        QStringLiteral(ZENTAVO_CALC),
        {QStringLiteral("cascade"), c.calcShape, QString::number(c.stages), QString::number(c.fl),
         QString::number(c.fh), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("--order"),
         QStringLiteral("best"), QStringLiteral("--json")});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    std::vector<std::size_t> order;
    for (const auto &rank : json.at("order"))
        order.push_back(rank.get<std::size_t>() - 1);
    EXPECT_EQ(shown().figures.order, order);
    for (std::size_t row = 0; row < order.size(); ++row) {
        const auto &parts = json.at("stage")[row].at("parts");
        EXPECT_EQ(shown().standard()[row]["R1"], parts.at("r1").get<double>()) << row;
        EXPECT_EQ(shown().standard()[row]["R3"], parts.at("r3").get<double>()) << row;
    }
    EXPECT_NE(stageCell(0, R1), firstStage) << "the first row is another stage";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadroomOrder, testing::ValuesIn(kHeadroomOrderCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CascadeWindowTest, AnEditCancelsTheWorkUnderWayAndOnlyTheLastEditsAnswerIsShown)
{
    Window &window = open(componentsPage(9000, 11000, 1, 10, 10), stored(5, "chebyshev", 0.5));
    QSignalSpy ends(section(), &CascadeSection::workFinished);
    // Two edits before any answer can arrive: no event is handled in between.
    child<QSpinBox>("Stages")->setValue(4);
    child<QComboBox>("Series")->setCurrentText("E96");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.count() == 3; }, 60000)) << ends.count();
    // Work an edit overtook is never shown: cancelled, or dropped as stale
    // when it had finished already (the opening design's may have). The
    // first edit's was overtaken at once, so it was cancelled.
    const std::vector<WorkEnd> overtaken{ends[0][0].value<WorkEnd>(), ends[1][0].value<WorkEnd>()};
    EXPECT_EQ(std::ranges::count(overtaken, WorkEnd::Shown), 0);
    EXPECT_GE(std::ranges::count(overtaken, WorkEnd::Cancelled), 1);
    EXPECT_EQ(ends[2][0].value<WorkEnd>(), WorkEnd::Shown);

    const circuit::CascadeDesign design =
        circuit::designCascade({{circuit::Family::Chebyshev, 4, 0.5}, 9000, 11000, 1, 10e-9});
    const std::vector<circuit::Section> parts = circuit::chooseCascadeParts(circuit::Series::E96, design)->parts();
    ASSERT_EQ(child<QTableWidget>("CascadeStages")->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(stageCell(row, R2), si(parts[std::size_t(row)]["R2"], "ohm"));
    const circuit::CascadeDeviations spread = *circuit::cascadeSpread(parts, design.request.prototype, {1, 5});
    EXPECT_EQ(label("spread.g/1"), range(spread.g));
    EXPECT_EQ(window.inputs().tolerance.resistorPercent, 1);
}

// Waits without handling events, so that a finished worker's answer stays queued.
bool waitWithoutEvents(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(5);
    return done();
}

TEST_F(CascadeWindowTest, AnAnswerForAPageNoLongerShownIsDropped)
{
    Window &window = open(kTextbook, stored(3));
    QSignalSpy ends(section(), &CascadeSection::workFinished);
    ASSERT_TRUE(waitWithoutEvents([this] { return section()->workDone(); }));
    window.showPage(componentsPage(900, 1100, 2, 100, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.count() == 2; }, 60000)) << ends.count();
    EXPECT_EQ(ends[0][0].value<WorkEnd>(), WorkEnd::Stale);
    EXPECT_EQ(ends[1][0].value<WorkEnd>(), WorkEnd::Shown);
    EXPECT_EQ(shown().design().request.fl, 900);
    EXPECT_EQ(label("fl/1"), "900 Hz");
}

struct OpAmpCase {
    const char *name;
    const char *field;
    double value;
    circuit::OpAmp opamp;
};

const OpAmpCase kOpAmpCases[] = {
    {"gbw", "Gbw", 50e6, {50e6, circuit::kDefaultOpenLoopGain}},
    {"open_loop_gain", "OpenLoopGain", 1000, {circuit::kDefaultGbw, 1000}},
};

class OpAmpAlone : public CascadeWindowTest, public testing::WithParamInterface<OpAmpCase> {};

TEST_P(OpAmpAlone, ChangesTheWholesFiguresAndKeepsTheJointChoiceWithoutNewWork)
{
    const OpAmpCase &c = GetParam();
    open(kTextbook, stored(3));
    ASSERT_TRUE(waitForJointChoice());
    const std::vector<circuit::Section> joint = shown().standard();
    QSignalSpy ends(section(), &CascadeSection::workFinished);
    child<QDoubleSpinBox>(c.field)->setValue(c.value);
    ASSERT_TRUE(shown().joint.has_value());
    EXPECT_EQ(shown().standard()[1]["R3"], joint[1]["R3"]);
    EXPECT_EQ(shown().inputs.opamp.gbw, c.opamp.gbw);
    EXPECT_EQ(shown().inputs.opamp.a0, c.opamp.a0);
    EXPECT_EQ(label("header0/4"), "GBW = " + si(c.opamp.gbw, "Hz"));
    const circuit::Prototype prototype = shown().design().request.prototype;
    const circuit::CascadeFigures withOpAmp = circuit::realisedCascade(joint, c.opamp, prototype);
    EXPECT_EQ(label("fl/4"), si(withOpAmp.fl, "Hz"));
    EXPECT_EQ(label("g/4"), number(withOpAmp.g));
    ASSERT_TRUE(shown().joint.has_value());
    EXPECT_EQ(shown().figures.gbwNeeded, circuit::cascadeGbwNeeded(joint, c.opamp.a0, prototype));
    EXPECT_TRUE(child<QLabel>("CascadeStatus")->text().startsWith("Együtt választott alkatrészek"));
    // Another page does need new work.
    child<QDoubleSpinBox>("ResistorTolerance")->setValue(2);
    EXPECT_FALSE(shown().joint.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.count() == 1; }, 60000));
    EXPECT_EQ(ends[0][0].value<WorkEnd>(), WorkEnd::Shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpAmpAlone, testing::ValuesIn(kOpAmpCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct OneStageCase {
    const char *name;
    settings::ResponseSettings start;
};

const OneStageCase kOneStageCases[] = {
    {"butterworth", stored(1)},
    {"chebyshev_3db", stored(1, "chebyshev", 3)},
    {"bessel", stored(1, "bessel")},
};

class OneStage : public CascadeWindowTest, public testing::WithParamInterface<OneStageCase> {};

TEST_P(OneStage, IsTodaysDesignWithThePagesQAndComesBackAfterACascade)
{
    const zentavo::ui::PageValues page = componentsPage(950, 1050, -2, 100, 10);
    Window &window = open(page, GetParam().start);
    const std::map<QString, QString> first = singleStageFigures();
    const StageReference report =
        stageReference(circuit::Series::E24, 950, 1050, -2, 100e-9, 10, {5, 5}, circuit::OpAmp{});
    const auto unitText = [](double value, const char *unit) {
        return QString::fromStdString(zentavo::circuit::siText(value, unit));
    };
    EXPECT_EQ(first.at("r1/2"), unitText(report.parts["R1"], "ohm"));
    EXPECT_EQ(first.at("r3/2"), unitText(report.parts["R3"], "ohm"));
    EXPECT_EQ(first.at("q/2"), QString::fromStdString(zentavo::circuit::numberText(report.realised.q)));
    EXPECT_EQ(first.at("f0/4"), unitText(report.withOpAmp.f0, "Hz"));
    EXPECT_EQ(first.at("worst.f0/2"), range(report.spread.f0));
    ASSERT_TRUE(window.analysis().has_value());
    EXPECT_TRUE(child<QPushButton>("Transfer")->isEnabled());
    EXPECT_FALSE(child<QComboBox>("Shape")->isEnabled());
    EXPECT_FALSE(child<QLabel>("CascadeNote")->isVisible());
    EXPECT_FALSE(child<QWidget>("CascadeDetails")->isVisible());

    child<QSpinBox>("Stages")->setValue(3);
    ASSERT_TRUE(window.analysis().has_value());
    EXPECT_EQ(window.analysis()->figures.stages.size(), 3u);
    EXPECT_TRUE(child<QWidget>("CascadeStages")->isVisible());
    EXPECT_EQ(child<QStackedWidget>("")->currentWidget()->objectName(), "Answer");
    child<QSpinBox>("Stages")->setValue(1);
    EXPECT_EQ(singleStageFigures(), first);
    EXPECT_EQ(window.analysis()->figures.stages.size(), 1u);
    EXPECT_FALSE(child<QWidget>("CascadeStages")->isVisible());
    EXPECT_EQ(child<QStackedWidget>("")->currentWidget()->objectName(), "Answer");
    EXPECT_FALSE(child<QWidget>("CascadeDetails")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, OneStage, testing::ValuesIn(kOneStageCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CascadeWindowTest, ThePagesQIsNotUsedWithMoreThanOneStage)
{
    Window &window = open(kTextbook, stored(3));
    const QStringList before{stageCell(0, R1), stageCell(2, IdealR3), label("fh/2")};
    for (const double q : {0.8, 50.0}) {
        window.showPage(componentsPage(kTextbookLow, kTextbookLow + 1000, 1, 10, q));
        EXPECT_EQ(problem(), QString());
        EXPECT_EQ((QStringList{stageCell(0, R1), stageCell(2, IdealR3), label("fh/2")}), before) << q;
    }
}

// The page's Q matters to one stage only: a Q the page refuses (|gain| >= 2 Q²),
// or none at all, leaves a cascade built from FL, FH, gain and C.
struct PageQCase {
    const char *name, *q;
};

const PageQCase kPageQCases[] = {
    {"q_too_low_for_the_gain", "5"},
    {"empty_q", ""},
    {"q_not_a_number", "x"},
    {"zero_q", "0"},
};

class CascadeWithoutQ : public CascadeWindowTest, public testing::WithParamInterface<PageQCase> {};

TEST_P(CascadeWithoutQ, BuildsFromFlFhGainAndCAndOneStageSaysWhy)
{
    const std::array<std::string_view, 5> fields{"900", "1100", "100", "10", GetParam().q};
    const zentavo::ui::PageValues page =
        zentavo::ui::componentsPageValues(fields, zentavo::calculateComponentsPage(fields));
    ASSERT_TRUE(page.cleared);
    open(page, stored(3));
    EXPECT_EQ(problem(), QString());
    ASSERT_TRUE(section()->isActive());
    EXPECT_EQ(shown().design().request.fl, 900);
    EXPECT_EQ(shown().design().request.fh, 1100);
    EXPECT_EQ(shown().design().request.gain, 100);
    EXPECT_EQ(shown().design().request.c, 10e-9);
    EXPECT_TRUE(child<QLabel>("CascadeNote")->isVisible());

    child<QSpinBox>("Stages")->setValue(1);
    EXPECT_EQ(problem(), page.clearedBecause);
    EXPECT_FALSE(section()->isActive());
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeWithoutQ, testing::ValuesIn(kPageQCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A field the cascade needs that the page refused still stops it.
TEST_F(CascadeWindowTest, ARefusedCapacitorStopsTheCascade)
{
    const std::array<std::string_view, 5> fields{"900", "1100", "100", "", "5"};
    const zentavo::ui::PageValues page =
        zentavo::ui::componentsPageValues(fields, zentavo::calculateComponentsPage(fields));
    open(page, stored(3));
    EXPECT_EQ(problem(), page.clearedBecause);
    EXPECT_FALSE(section()->isActive());
}

struct ProblemCase {
    const char *name;
    zentavo::ui::PageValues page;
    std::function<QString()> line;
    const char *form = "auto";
};

const ProblemCase kProblemCases[] = {
    {"gain_too_high", componentsPage(9000, 11000, 1e6, 10, 10),
     [] {
         const circuit::CascadeDesign d =
             circuit::designCascade({{circuit::Family::Butterworth, 3, 1}, 9000, 11000, 1e6, 10e-9});
         return QStringLiteral("Ekkora erősítés nem tervezhető: a(z) %1. fokozatnak legalább 2·Q² erősítés kellene. "
                               "Elérhető: |erősítés| < %2.")
             .arg(d.failingStage + 1)
             .arg(number(d.maxGain));
     }},
    {"band_too_wide_for_a_real_pole", componentsPage(1, 1e9, 1, 10, 10),
     [] {
         return QStringLiteral("Ekkora erősítés nem tervezhető: a(z) 2. fokozatnak legalább 2·Q² erősítés kellene. "
                               "Elérhető: |erősítés| < %1.")
             .arg(number(circuit::designCascade({{circuit::Family::Butterworth, 3, 1}, 1, 1e9, 1, 10e-9}).maxGain));
     },
     "staggered"},
    {"negative_capacitor", componentsPage(9000, 11000, 1, -10, 10),
     [] { return QStringLiteral("Ezekből az adatokból nem tervezhető szűrő."); }},
    {"zero_gain", componentsPage(9000, 11000, 0, 10, 10),
     [] { return QStringLiteral("Ezekből az adatokból nem tervezhető szűrő."); }},
    {"tiny_frequencies", componentsPage(1e-300, 2e-300, 1, 10, 10),
     [] { return QStringLiteral("A szűrő értékei kívül esnek az ábrázolható tartományon."); }},
    {"huge_frequencies", componentsPage(1e300, 2e300, 1, 10, 10),
     [] { return QStringLiteral("A szűrő értékei kívül esnek az ábrázolható tartományon."); }},
    {"cleared_page",
     {zentavo::ui::PageValues::Page::Components, {}, true, QStringLiteral("Nincs eredmény: a(z) „C” mező üres.")},
     [] { return QStringLiteral("Nincs eredmény: a(z) „C” mező üres."); }},
};

class CascadeProblem : public CascadeWindowTest, public testing::WithParamInterface<ProblemCase> {};

TEST_P(CascadeProblem, OneLineReplacesTheCascadeUntilThePageHasOneAgain)
{
    settings::ResponseSettings start = stored(3);
    start.cascade.form = QLatin1String(GetParam().form);
    Window &window = open(kTextbook, start);
    ASSERT_EQ(problem(), QString());
    window.showPage(GetParam().page);
    EXPECT_EQ(problem(), GetParam().line());
    EXPECT_FALSE(section()->isActive());
    EXPECT_FALSE(child<QWidget>("CascadeDetails")->isVisible());
    EXPECT_FALSE(child<QPushButton>("Transfer")->isEnabled());
    EXPECT_FALSE(child<QWidget>("Save")->isEnabled());
    EXPECT_NE(window.saveCsv(filePath("stale.csv")), QString());

    window.showPage(kTextbook);
    EXPECT_EQ(problem(), QString());
    EXPECT_TRUE(section()->isActive());
    EXPECT_TRUE(child<QWidget>("CascadeDetails")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeProblem, testing::ValuesIn(kProblemCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CascadeWindowTest, ExportsWriteTheWholeCascadeAsShown)
{
    Window &window = open(componentsPage(9000, 11000, 1, 10, 10), stored(3, "chebyshev", 0.5));
    child<QDoubleSpinBox>("Gbw")->setValue(20e6);
    ASSERT_TRUE(waitForJointChoice());
    const std::vector<circuit::Section> parts = shown().standard();
    const circuit::OpAmp opamp = window.inputs().opamp;
    ASSERT_EQ(window.saveCsv(filePath("a.csv")), QString());
    ASSERT_EQ(window.saveNetlist(filePath("a.cir")), QString());
    ASSERT_EQ(window.savePng(filePath("a.png")), QString());
    ASSERT_EQ(window.saveSvg(filePath("a.svg")), QString());
    EXPECT_EQ(readFile(filePath("a.csv")).toStdString(),
              circuit::responseCsv(circuit::sweep(parts, opamp, circuit::defaultSweep(parts))));
    EXPECT_EQ(readFile(filePath("a.cir")).toStdString(),
              circuit::netlist(parts, opamp, circuit::netlistSweep(parts, opamp)));
    EXPECT_TRUE(readFile(filePath("a.cir")).contains("xu3 0 inm_3 out opamp"));
    EXPECT_FALSE(QImage(filePath("a.png")).isNull());
    const QByteArray svg = readFile(filePath("a.svg"));
    EXPECT_TRUE(svg.contains("<path"));
    EXPECT_TRUE(svg.contains("Fokozatok"));
    EXPECT_NE(window.saveCsv(filePath("no/such/folder/a.csv")), QString());
}

TEST_F(CascadeWindowTest, SaysTheOpenLoopGainIsTheLimitUntilALargerOneLetsAGbwSuffice)
{
    // Two Butterworth stages of Q 141 for a band of Q 100.
    open(componentsPage(9950, 10050, 1, 10, 10), stored(2));
    ASSERT_EQ(problem(), QString());
    // What the op-amp must do comes with the joint choice, marked until it arrives.
    EXPECT_EQ(child<QLabel>("GbwNeeded")->text(), QStringLiteral("Szükséges GBW: …"));
    ASSERT_TRUE(waitForJointChoice());
    const std::vector<circuit::Section> parts = shown().standard();
    const circuit::Prototype prototype = shown().design().request.prototype;
    ASSERT_FALSE(circuit::cascadeGbwNeeded(parts, circuit::kDefaultOpenLoopGain, prototype));
    EXPECT_EQ(child<QLabel>("GbwNeeded")->text(),
              QStringLiteral("A nyílthurkú erősítés korlátoz, nem a GBW: nagyobb A0 kell."));

    child<QDoubleSpinBox>("OpenLoopGain")->setValue(1e9);
    const std::vector<circuit::Section> now = shown().standard();
    const std::optional<double> gbw = circuit::cascadeGbwNeeded(now, 1e9, prototype);
    ASSERT_TRUE(gbw);
    EXPECT_EQ(child<QLabel>("GbwNeeded")->text(), "Szükséges GBW: " + si(*gbw, "Hz"));
}

TEST_F(CascadeWindowTest, TheLegendNamesEveryCurveAndMark)
{
    open(componentsPage(9000, 11000, 1, 10, 10), stored(3, "chebyshev", 0.5));
    ASSERT_EQ(problem(), QString());
    const QString legend = label(QStringLiteral("Legend"));
    const auto entry = [](const QString &name) { return name.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;")); };
    for (const zentavo::response::Curve &curve : shown().curves)
        EXPECT_TRUE(legend.contains(entry(curve.name))) << curve.name.toStdString();
    for (const char *mark : {"Fokozatok (halvány)", "Megvalósult sáv", "Cél: FL … FH"})
        EXPECT_TRUE(legend.contains(entry(QString::fromUtf8(mark)))) << mark;
    EXPECT_FALSE(m_window->findChild<zentavo::response::ResponsePlot *>(QStringLiteral("ResponsePlot"))
                     ->chart()
                     ->legend()
                     ->isVisible())
        << "the chart's own legend cuts names";
}

TEST_F(CascadeWindowTest, TransferSendsTheSelectedStagesStandardPartsOnly)
{
    Window &window = open(kTextbook, stored(3));
    ASSERT_TRUE(waitForJointChoice());
    auto *transfer = child<QPushButton>("Transfer");
    auto *table = child<QTableWidget>("CascadeStages");
    EXPECT_FALSE(transfer->isEnabled()) << "no stage selected";
    std::vector<QStringList> sent;
    window.setTransferHandler([&sent](const QStringList &texts) { sent.push_back(texts); });

    // By mouse on the second row, then by key to the third.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, F0)).center());
    EXPECT_TRUE(transfer->isEnabled());
    QTest::keyClick(table, Qt::Key_Down);
    QTest::mouseClick(transfer, Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1u);
    const circuit::Section third = shown().standard()[2];
    const auto kohm = [](double ohm) { return QString::number(ohm / 1e3, 'g', 12); };
    EXPECT_EQ(sent[0], (QStringList{kohm(third["R1"]), kohm(third["R2"]), kohm(third["R3"]), "10"}));

    // Fewer stages drop the selection of one no longer there.
    child<QSpinBox>("Stages")->setValue(2);
    EXPECT_FALSE(transfer->isEnabled());
    QTest::mouseClick(transfer, Qt::LeftButton);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(CascadeWindowTest, StagesShapeAndRippleRoundTripThroughTheWindow)
{
    Window &first = open(kTextbook, stored(1));
    first.findChild<QSpinBox *>("Stages")->setValue(4);
    first.findChild<QComboBox *>("Shape")->setCurrentText("Csebisev");
    first.findChild<QDoubleSpinBox *>("Ripple")->setValue(0.25);
    first.saveSettings();
    EXPECT_EQ(settings::loadResponseSettings(settingsPath()).cascade,
              (settings::CascadeSettings{4, QStringLiteral("chebyshev"), 0.25}));

    m_window = std::make_unique<Window>(settingsPath());
    EXPECT_EQ(child<QSpinBox>("Stages")->value(), 4);
    EXPECT_EQ(child<QComboBox>("Shape")->currentText(), "Csebisev");
    EXPECT_EQ(child<QDoubleSpinBox>("Ripple")->value(), 0.25);
    EXPECT_EQ(section()->cascadeInputs().family, circuit::Family::Chebyshev);
}

TEST_F(CascadeWindowTest, OnlyTheComponentsPageOffersTheCascadeAndOnlyCsebisevItsRipple)
{
    Window &window = open(frequencyPage(75, 2.49, 150, 330), stored(3));
    EXPECT_FALSE(child<QWidget>("Cascade")->isVisible());
    EXPECT_TRUE(window.analysis().has_value()) << "the Frequency page is the single stage's";
    window.showPage(kTextbook);
    EXPECT_TRUE(child<QWidget>("Cascade")->isVisible());
    EXPECT_FALSE(child<QWidget>("Ripple")->isVisible());
    child<QComboBox>("Shape")->setCurrentText("Csebisev");
    EXPECT_TRUE(child<QWidget>("Ripple")->isVisible());
    EXPECT_EQ(shown().design().request.prototype.family, circuit::Family::Chebyshev);
}

}  // namespace cascade_window_test
