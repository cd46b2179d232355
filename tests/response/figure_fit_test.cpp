// Every figure of the window whole where it is shown: the figure grids of
// both side tabs, the stage rows' cells and the op-amp sentence, at the
// default size, beside the main window, and at the smallest, in both
// languages and at scale 1 and 2 (the scale-2 cases run in a ctest entry of
// their own with QT_SCALE_FACTOR=2); a text wider than the part of it in
// sight ends in "…" with the whole text in its tooltip.
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "tests/support/translations.h"
#include "translations/language.h"
#include "ui/response/cascade_section.h"
#include "ui/response/figure_label.h"
#include "ui/response/window.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace figure_fit_test {

using zentavo::response::CascadeSection;
using zentavo::response::FigureLabel;
using zentavo::response::Window;
using zentavo::translations::Language;

struct FitCase {
    const char *name;
    Language language;
    QSize size;        // in device pixels: the screen's, whatever the scale
    bool answerWhole;  // the stages' parts and errors and the whole's figures in sight without scrolling
    int scale = 1;     // the QT_SCALE_FACTOR the case is for; under another it is skipped
};

const FitCase kFitCases[] = {
    {"hungarian_default", Language::Hungarian, {1071, 760}, true},
    {"english_default", Language::English, {1071, 760}, true},
    {"hungarian_beside", Language::Hungarian, {1400, 900}, true},
    {"english_beside", Language::English, {1400, 900}, true},
    {"hungarian_noise_tall", Language::Hungarian, {1305, 1150}, false},
    {"english_smallest", Language::English, {360, 260}, false},
    {"hungarian_smallest", Language::Hungarian, {360, 260}, false},
    // On a 2800×1800 screen at scale 2: beside the main window, as its first
    // placement leaves it, and the whole screen.
    {"hungarian_scale2_beside", Language::Hungarian, {1622, 1520}, true, 2},
    {"english_scale2_beside", Language::English, {1622, 1520}, true, 2},
    {"hungarian_scale2_screen", Language::Hungarian, {2800, 1800}, true, 2},
    {"english_scale2_screen", Language::English, {2800, 1800}, true, 2},
};

class FigureFit : public ResponseFixture, public testing::WithParamInterface<FitCase> {
protected:
    void TearDown() override
    {
        m_window.reset();
        zentavo::test::removeTranslations();
        ResponseFixture::TearDown();
    }
    void openAt(const FitCase &c)
    {
        zentavo::translations::installTranslations(c.language);
        zentavo::settings::ResponseSettings start;
        start.cascade = {3, QStringLiteral("chebyshev"), 0.5};
        zentavo::settings::saveResponseSettings(settingsPath(), start);
        Window &window = open(componentsPage(900, 1100, 100, 10, 10));
        window.resize(c.size / window.devicePixelRatio());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto *section = window.findChild<CascadeSection *>();
                return section->analysis() && section->analysis()->joint;
            },
            60000));
        ASSERT_TRUE(waitForLayout(window));
    }
    // The part of `widget` in sight through its scroll area's viewport.
    static QRect inSight(const QWidget *widget, const QAbstractScrollArea *area)
    {
        const QRect at(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        return at.intersected(area->viewport()->rect());
    }
    static const QAbstractScrollArea *areaOf(const QWidget *widget, const QWidget *within)
    {
        for (const QWidget *w = widget->parentWidget(); w && w != within; w = w->parentWidget()) {
            if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget()))
                if (area->viewport() == w)
                    return area;
        }
        return nullptr;
    }
    // Each label's text whole in the part of it in sight, or "…" and the whole text as its tooltip.
    void expectLabelsWhole(const QWidget *tab)
    {
        int seen = 0;
        for (const QLabel *label : tab->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(m_window.get()) || label->text().isEmpty() || label->wordWrap())
                continue;
            ++seen;
            const int text = label->fontMetrics().horizontalAdvance(QString(label->text()).remove(u'&'));
            const auto *figure = dynamic_cast<const FigureLabel *>(label);
            if (figure && figure->isElided()) {
                EXPECT_TRUE(label->toolTip().startsWith(label->text())) << label->text().toStdString();
                continue;
            }
            int room = label->contentsRect().width();
            // Across only: a row below the fold is scrolled to, not cut.
            if (const QAbstractScrollArea *area = areaOf(label, m_window.get())) {
                const QRect at(label->mapTo(area->viewport(), QPoint(0, 0)), label->size());
                const QRect view = area->viewport()->rect();
                room = std::min(room, std::min(at.right(), view.right()) - std::max(at.left(), view.left()) + 1);
            }
            EXPECT_LE(text, room) << label->objectName().toStdString() << " \"" << label->text().toStdString()
                                  << "\" in " << room;
        }
        EXPECT_GT(seen, 10);
    }
    void expectStageCellsWhole(bool answerInSight)
    {
        const auto *table = child<QTableWidget>("CascadeStages");
        ASSERT_EQ(table->rowCount(), 3);
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const QString text = table->item(row, column)->text();
                EXPECT_LE(table->fontMetrics().horizontalAdvance(text), table->columnWidth(column) - 4)
                    << text.toStdString();
            }
        }
        if (!answerInSight)
            return;
        // The standard parts and each stage's errors: the columns up to the gain's error.
        const int errorGain = 8;
        const QRect view = table->viewport()->rect();
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column <= errorGain; ++column)
                EXPECT_TRUE(view.contains(table->visualItemRect(table->item(row, column))))
                    << "stage " << row << ", " << table->horizontalHeaderItem(column)->text().toStdString()
                    << " out of sight";
        }
        const auto *body = child<QScrollArea>("Body");
        EXPECT_TRUE(body->viewport()->rect().contains(inSight(table, body))) << "the stage rows scroll";
        EXPECT_EQ(inSight(table, body).height(), table->height()) << "the stage rows scroll";
    }
};

TEST_P(FigureFit, EveryFigureWholeOrElidedWithItsTooltip)
{
    const FitCase &c = GetParam();
    if (qGuiApp->devicePixelRatio() != c.scale)
        GTEST_SKIP() << "for QT_SCALE_FACTOR=" << c.scale;
    openAt(c);
    auto *tabs = child<QTabWidget>("SideTabs");
    expectLabelsWhole(child<QWidget>("Figures"));
    expectStageCellsWhole(c.answerWhole);
    if (c.answerWhole) {
        const auto *side = child<QScrollArea>("Figures");
        for (const QLabel *label : child<QWidget>("FigureGrid")->findChildren<QLabel *>()) {
            if (label->isVisibleTo(m_window.get()) && !label->text().isEmpty()) {
                EXPECT_EQ(inSight(label, side).size(), label->size())
                    << label->text().toStdString() << " needs scrolling";
            }
        }
    }
    tabs->setCurrentIndex(1);
    ASSERT_TRUE(waitForLayout(*m_window));
    expectLabelsWhole(child<QWidget>("TimeSide"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FigureFit, testing::ValuesIn(kFitCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace figure_fit_test
