// The response window's "design for the op-amp" box: kept in the settings
// file, the single stage's and the cascade's ideal parts designed for the
// op-amp, the reason when none reach the target; and the sentence naming
// parts no shop sells.
#include "circuit/cascade.h"
#include "circuit/compensation.h"
#include "circuit/opamp.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "ui/response/cascade_section.h"
#include "ui/response/window.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace circuit = zentavo::circuit;
namespace settings = zentavo::settings;
using zentavo::response::CascadeSection;
using zentavo::response::Window;

namespace compensate_window_test {

class CompensateWindowTest : public ResponseFixture {
protected:
    Window &openWith(const zentavo::ui::PageValues &values, bool compensate, double gbw, int stages = 1)
    {
        settings::ResponseSettings start;
        start.compensate = compensate;
        start.gbwHz = gbw;
        start.cascade.stages = stages;
        settings::saveResponseSettings(settingsPath(), start);
        return open(values);
    }

    QString problem() const
    {
        auto *content = m_window->findChild<QStackedWidget *>();
        auto *label = child<QLabel>("Problem");
        return content->currentWidget() == label ? label->text() : QString();
    }
};

// f0 = Q B = 10 kHz, Q 10, gain 1 on a 3 MHz op-amp.
const zentavo::ui::PageValues kDesign = componentsPage(9500, 10500, -1, 10, 10);

TEST_F(CompensateWindowTest, TheBoxIsKeptInTheSettingsFile)
{
    Window &window = openWith(kDesign, false, 3e6);
    auto *box = child<QCheckBox>("Compensate");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    window.saveSettings();
    EXPECT_TRUE(settings::loadResponseSettings(settingsPath()).compensate);
    m_window = std::make_unique<Window>(settingsPath());
    EXPECT_TRUE(m_window->findChild<QCheckBox *>("Compensate")->isChecked());
    EXPECT_TRUE(m_window->inputs().compensate);
}

TEST_F(CompensateWindowTest, SingleStageIdealPartsMeetTheTargetWithTheOpAmp)
{
    Window &window = openWith(kDesign, true, 3e6);
    ASSERT_EQ(problem(), QString());
    ASSERT_TRUE(window.analysis().has_value());
    const zentavo::response::Analysis &report = *window.analysis();
    EXPECT_TRUE(report.figures.compensated());
    const circuit::Figures real =
        circuit::realisedFigures(report.stage().choice->ideal, {3e6, circuit::kDefaultOpenLoopGain});
    EXPECT_NEAR(real.f0 / 10000, 1, 1e-6);
    EXPECT_NEAR(real.q / 10, 1, 1e-6);
    EXPECT_NEAR(real.g, 1, 1e-6);

    // Unticked: the ideal op-amp's design again.
    child<QCheckBox>("Compensate")->setChecked(false);
    EXPECT_FALSE(window.analysis()->figures.compensated());
    EXPECT_DOUBLE_EQ(window.analysis()->stage().choice->ideal["R3"],
                     (*circuit::idealDesign(9500, 10500, -1, 10e-9, 10))["R3"]);
}

TEST_F(CompensateWindowTest, TooSlowAnOpAmpSaysWhichGbwWouldDo)
{
    openWith(componentsPage(97.5e3, 102.5e3, 1, 1, 20), true, 1e6);
    EXPECT_TRUE(problem().contains(QStringLiteral("GBW elég volna"))) << problem().toStdString();
}

TEST_F(CompensateWindowTest, CascadeDesignIsCompensatedAndItsWorkerChoosesWithTheOpAmp)
{
    Window &window = openWith(kDesign, true, 3e6, 2);
    ASSERT_EQ(problem(), QString());
    auto *section = window.findChild<CascadeSection *>();
    ASSERT_TRUE(section->analysis().has_value());
    const circuit::CascadeDesign &design = *section->analysis()->figures.built;
    ASSERT_TRUE(design.opamp.has_value());
    EXPECT_EQ(design.opamp->gbw, 3e6);
    const circuit::CascadeDesign plain =
        circuit::designCascade({{circuit::Family::Butterworth, 2}, 9500, 10500, -1, 10e-9});
    EXPECT_NE(design.parts[0]["R2"], plain.parts[0]["R2"]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->workDone() && section->analysis()->joint; }, 60000));
    const std::vector<circuit::Section> joint =
        circuit::chooseCascadeParts(circuit::Series::E24, circuit::compensateCascade(plain, {3e6, 2e5}).design)
            ->parts();
    EXPECT_EQ(section->analysis()->standard()[0]["R2"], joint[0]["R2"]);
    EXPECT_EQ(section->analysis()->standard()[1]["R3"], joint[1]["R3"]);
}

TEST_F(CompensateWindowTest, PartsNoShopSellsAreNamedUnderTheFigures)
{
    // Near the gain limit R2 is about a teraohm.
    openWith(componentsPage(100, 300, -1.4999999, 10, 0.8660254), false, 3e6);
    auto *warnings = child<QLabel>("PartWarnings");
    ASSERT_NE(warnings, nullptr);
    EXPECT_TRUE(warnings->isVisible());
    EXPECT_TRUE(warnings->text().startsWith(QStringLiteral("R2 = "))) << warnings->text().toStdString();
    EXPECT_TRUE(warnings->text().endsWith(QStringLiteral("Tohm: nem kapható ellenállás (10 ohm … 10 Mohm)")))
        << warnings->text().toStdString();

    openWith(kDesign, false, 3e6);
    EXPECT_FALSE(child<QLabel>("PartWarnings")->isVisible());
}

}  // namespace compensate_window_test
