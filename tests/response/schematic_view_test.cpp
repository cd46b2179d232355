// The response window's schematic tab: the parts shown drawn as the command
// line draws them, redrawn as they change, saved as SVG and PNG; and the
// layout's text boxes hold the texts in the fonts a renderer uses.
#include "circuit/cascade.h"
#include "circuit/schematic.h"
#include "circuit/units.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "tests/support/files.h"
#include "ui/page_values.h"
#include "ui/response/cascade_analysis.h"
#include "ui/response/cascade_section.h"
#include "ui/response/schematic_view.h"
#include "ui/response/window.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QTabWidget>
#include <QTest>

#include <cmath>

namespace circuit = zentavo::circuit;
namespace settings = zentavo::settings;
using zentavo::response::CascadeSection;
using zentavo::response::SchematicView;
using zentavo::response::Window;
using zentavo::test::readFile;

namespace schematic_view_test {

// fm 10 kHz, B 1 kHz, gain 1, C 10 nF.
const double kLow = std::sqrt(1e8 + 250000.0) - 500;

class SchematicViewTest : public ResponseFixture {
protected:
    Window &openCascade(int stages)
    {
        settings::ResponseSettings start;
        start.cascade = {stages, QStringLiteral("butterworth"), 1};
        settings::saveResponseSettings(settingsPath(), start);
        Window &window = open(componentsPage(kLow, kLow + 1000, 1, 10, 10));
        EXPECT_TRUE(QTest::qWaitFor([this] { return section()->analysis() && section()->analysis()->joint; }, 60000));
        return window;
    }
    CascadeSection *section() const { return m_window->findChild<CascadeSection *>(); }
    SchematicView *view() const { return child<SchematicView>("Schematic"); }
    void showTab() const
    {
        auto *tabs = child<QTabWidget>("SideTabs");
        tabs->setCurrentWidget(view());
        QApplication::processEvents();
    }
};

void expectSameStages(const std::vector<circuit::SchematicStage> &shown, const std::vector<circuit::Section> &parts)
{
    const std::vector<circuit::SchematicStage> expected = circuit::schematicStages(parts);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].kind, expected[i].kind);
        ASSERT_EQ(shown[i].parts.size(), expected[i].parts.size());
        for (std::size_t k = 0; k < shown[i].parts.size(); ++k) {
            EXPECT_EQ(shown[i].parts[k].name, expected[i].parts[k].name);
            EXPECT_EQ(shown[i].parts[k].value, expected[i].parts[k].value) << "stage " << i + 1;
        }
    }
}

// Pixels darker than mid grey: lines and letters.
int inkIn(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

TEST_F(SchematicViewTest, AThreeStageCascadeIsDrawnWithTheJointChoiceAndSavedAsTheCommandLineWritesIt)
{
    Window &window = openCascade(3);
    showTab();
    const std::vector<circuit::Section> standard = section()->analysis()->standard();
    ASSERT_EQ(standard.size(), 3u);
    expectSameStages(view()->stages(), standard);
    ASSERT_TRUE(view()->isVisible());
    const QImage shown = view()->grab().toImage();
    EXPECT_GT(inkIn(shown), 500);

    const QString svgPath = filePath(QStringLiteral("schematic.svg"));
    ASSERT_EQ(window.saveSchematicSvg(svgPath), QString());
    const std::string expected =
        circuit::schematicSvg(circuit::layoutSchematic(circuit::schematicStages(standard), {}));
    EXPECT_EQ(readFile(svgPath).toStdString(), expected);

    const QString pngPath = filePath(QStringLiteral("schematic.png"));
    ASSERT_EQ(window.saveSchematicPng(pngPath), QString());
    const QImage png(pngPath);
    const circuit::SchematicLayout layout = circuit::layoutSchematic(circuit::schematicStages(standard), {});
    EXPECT_EQ(png.size(), QSize(int(layout.width) * 2, int(layout.height) * 2));
    EXPECT_EQ(png.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_GT(inkIn(png), 2000);
}

TEST_F(SchematicViewTest, RowsFollowTheViewsShape)
{
    openCascade(3);
    showTab();
    SchematicView *v = view();
    v->resize(400, 1200);
    EXPECT_EQ(v->stagesPerRow(), 1);
    v->resize(2400, 300);
    EXPECT_EQ(v->stagesPerRow(), 3);
}

TEST_F(SchematicViewTest, IsRedrawnWhenTheSeriesChangesTheParts)
{
    openCascade(2);
    const std::vector<circuit::Section> before = section()->analysis()->standard();
    auto *series = child<QComboBox>("Series");
    series->setCurrentIndex(series->findText(QStringLiteral("E6")));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return section()->analysis() && section()->analysis()->joint
                   && section()->analysis()->inputs.series == circuit::Series::E6;
        },
        60000));
    const std::vector<circuit::Section> after = section()->analysis()->standard();
    expectSameStages(view()->stages(), after);
    EXPECT_NE(view()->stages()[0].parts[0].value, circuit::schematicStages(before)[0].parts[0].value);
}

TEST_F(SchematicViewTest, TheFrequencyPagesTypedPartsAreOneStageAndAClearedPageNone)
{
    Window &window = open(frequencyPage(75, 2.49, 150, 330));
    expectSameStages(view()->stages(), {circuit::partsFromPageUnits(75, 2.49, 150, 330)});
    zentavo::ui::PageValues cleared = frequencyPage(75, 2.49, 150, 330);
    cleared.cleared = true;
    cleared.clearedBecause = QStringLiteral("R1 üres");
    window.showPage(cleared);
    EXPECT_TRUE(view()->stages().empty());
    EXPECT_EQ(window.saveSchematicSvg(filePath(QStringLiteral("none.svg"))), QStringLiteral("nincs ábrázolható szűrő"));
    EXPECT_FALSE(QFile::exists(filePath(QStringLiteral("none.svg"))));
}

// Every text the layouts of the window's kinds hold, at most as wide as its
// box in each font a renderer is likely to use.
TEST(SchematicTextBoxes, HoldTheirTextsInLiberationAndDejaVuSans)
{
    std::vector<circuit::SchematicStage> stages;
    for (double r : {8.2e3, 10.23e3, 999.9e3, 1.5e6, 47.5})
        stages.push_back(circuit::schematicStage({r, 1.87e3, 330e3, 4.7e-9, 100.5e-6}));
    stages.push_back({"high-pass-1", {{"C1", 12.34e-12}, {"R1", 2.2e3}, {"R2", 1.001e9}}});
    int checked = 0;
    for (const circuit::SchematicTexts &texts :
         {circuit::SchematicTexts{}, circuit::SchematicTexts{"in", "out", "Stage %1"}}) {
        const circuit::SchematicLayout layout = circuit::layoutSchematic(stages, texts);
        for (const char *family : {"Liberation Sans", "DejaVu Sans"}) {
            QFont font(QString::fromLatin1(family));
            if (QFontInfo(font).family() != QLatin1String(family))
                continue;
            for (const circuit::SchematicLabel &label : layout.labels) {
                // Large and scaled down: the advance without hinting's rounding.
                font.setPixelSize(int(label.size * 100));
                font.setBold(label.bold);
                const double width = QFontMetricsF(font).horizontalAdvance(QString::fromStdString(label.text)) / 100;
                EXPECT_LE(width, label.box.width) << family << ": " << label.text;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0) << "neither font is installed";
}

}  // namespace schematic_view_test
