// The window's texts at the default size, the smallest and twice the font, in
// both languages: no label, stage cell or figure cut or elided (the window
// scrolls instead), the stage rows all in sight, and at the default size
// every column of the figures; every side tab's caption whole at the default
// size, beside the main window and at scale 2 (those cases run in the
// QT_SCALE_FACTOR=2 ctest entry).
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "tests/support/translations.h"
#include "translations/language.h"
#include "ui/response/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace window_layout_test {

using zentavo::response::Window;
using zentavo::translations::Language;

struct SizeCase {
    const char *name;
    Language language;
    // With 1, the wait for the cascade analysis and the checks of the stage table are skipped.
    int stages;
    QSize size;
    int fontScale;      // 2: the texts as large as at scale 2
    bool wholeFigures;  // every figure in sight without scrolling
};

// The names become test names, so they must be unique and hold just letters, digits and
// underscores.
const SizeCase kSizeCases[] = {
    {"hungarian_default", Language::Hungarian, 1, {1280, 760}, 1, true},
    {"english_default", Language::English, 1, {1280, 760}, 1, true},
    {"hungarian_cascade_default", Language::Hungarian, 5, {1280, 760}, 1, true},
    {"english_cascade_default", Language::English, 5, {1280, 760}, 1, true},
    {"hungarian_smallest", Language::Hungarian, 3, {360, 260}, 1, false},
    {"english_smallest", Language::English, 3, {360, 260}, 1, false},
    {"hungarian_large_font", Language::Hungarian, 5, {1200, 700}, 2, false},
    {"english_large_font", Language::English, 5, {1200, 700}, 2, false},
};

class WindowLayout : public ResponseFixture, public testing::WithParamInterface<SizeCase> {
protected:
    void TearDown() override
    {
        m_window.reset();
        QApplication::setFont(m_font);
        zentavo::test::removeTranslations();
        ResponseFixture::TearDown();
    }
    QFont m_font = QApplication::font();
};

// A text wider than the room it is drawn in is cut or elided.
bool fits(const QFontMetrics &metrics, const QString &text, int room)
{
    // A single & marks the shortcut letter and takes no room of its own: "Sa&ve" is measured as
    // "Save". A text exactly as wide as the room still fits.
    return metrics.horizontalAdvance(QString(text).remove(u'&')) <= room;
}

TEST_P(WindowLayout, NoTextCutOrElidedAndEveryStageRowInSight)
{
    const SizeCase &c = GetParam();
    zentavo::translations::installTranslations(c.language);
    if (c.fontScale > 1) {
        QFont large = m_font;
        large.setPointSizeF(m_font.pointSizeF() * c.fontScale);
        QApplication::setFont(large);
    }
    zentavo::settings::ResponseSettings start;
    start.cascade = {c.stages, QStringLiteral("chebyshev"), 0.5};
    start.geometry = QRect(QPoint(0, 0), c.size);
    zentavo::settings::saveResponseSettings(settingsPath(), start);
    Window &window = open(componentsPage(900, 1100, 100, 10, 10));
    window.resize(c.size);
    ASSERT_TRUE(waitForAnalysis(window));
    ASSERT_TRUE(waitForLayout(window));

    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&window) || label->wordWrap() || label->textFormat() == Qt::RichText)
            continue;
        EXPECT_TRUE(fits(label->fontMetrics(), label->text(), label->contentsRect().width()))
            << label->objectName().toStdString() << ": " << label->text().toStdString() << " in "
            << label->contentsRect().width();
    }

    if (c.stages > 1) {
        const auto *table = child<QTableWidget>("CascadeStages");
        int rows = table->horizontalHeader()->height();
        for (int row = 0; row < table->rowCount(); ++row) {
            rows += table->rowHeight(row);
            for (int column = 0; column < table->columnCount(); ++column) {
                const QString text = table->item(row, column)->text();
                EXPECT_TRUE(fits(table->fontMetrics(), text, table->columnWidth(column) - 4))
                    << text.toStdString() << " in " << table->columnWidth(column);
            }
        }
        EXPECT_EQ(table->rowCount(), c.stages);
        EXPECT_GE(table->viewport()->height() + table->horizontalHeader()->height(), rows) << "rows out of sight";
    }

    if (c.wholeFigures) {
        const auto *side = child<QScrollArea>("Figures");
        const QRect visible = side->viewport()->rect();
        for (const QLabel *label : side->widget()->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(&window) || label->text().isEmpty())
                continue;
            const QRect at(label->mapTo(side->viewport(), QPoint(0, 0)), label->size());
            EXPECT_TRUE(visible.contains(at.adjusted(0, 0, -1, 0).topRight()))
                << label->text().toStdString() << " off the side's edge";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowLayout, testing::ValuesIn(kSizeCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct TabCase {
    const char *name;
    Language language;
    int stages;
    QSize size;  // in device pixels
    int scale;   // the QT_SCALE_FACTOR the case is for; under another it is skipped
};

const TabCase kTabCases[] = {
    {"hungarian_default", Language::Hungarian, 1, {1280, 760}, 1},
    {"english_default", Language::English, 1, {1280, 760}, 1},
    {"hungarian_cascade_default", Language::Hungarian, 3, {1280, 760}, 1},
    {"english_cascade_default", Language::English, 3, {1280, 760}, 1},
    {"hungarian_beside", Language::Hungarian, 1, {1071, 760}, 1},
    {"english_beside", Language::English, 1, {1071, 760}, 1},
    {"hungarian_cascade_beside", Language::Hungarian, 3, {1071, 760}, 1},
    {"english_cascade_beside", Language::English, 3, {1071, 760}, 1},
    // Beside the main window on a 2800×1800 screen.
    {"hungarian_scale2_beside", Language::Hungarian, 1, {1622, 1520}, 2},
    {"english_scale2_cascade_beside", Language::English, 3, {1622, 1520}, 2},
};

class SideTabs : public ResponseFixture, public testing::WithParamInterface<TabCase> {
protected:
    void TearDown() override
    {
        m_window.reset();
        zentavo::test::removeTranslations();
        ResponseFixture::TearDown();
    }
};

TEST_P(SideTabs, EveryCaptionWhole)
{
    const TabCase &c = GetParam();
    if (qGuiApp->devicePixelRatio() != c.scale)
        GTEST_SKIP() << "for QT_SCALE_FACTOR=" << c.scale;
    zentavo::translations::installTranslations(c.language);
    zentavo::settings::ResponseSettings start;
    start.cascade = {c.stages, QStringLiteral("chebyshev"), 0.5};
    zentavo::settings::saveResponseSettings(settingsPath(), start);
    Window &window = open(componentsPage(900, 1100, 100, 10, 10));
    window.resize(c.size / c.scale);
    ASSERT_TRUE(waitForAnalysis(window));
    ASSERT_TRUE(waitForLayout(window));

    const QTabBar *bar = child<QTabWidget>("SideTabs")->tabBar();
    ASSERT_EQ(bar->count(), 4);
    // A caption is shortened when its tab is narrower than its text and the
    // style's margins about it.
    const int margins = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int tab = 0; tab < bar->count(); ++tab) {
        const QString text = bar->tabText(tab);
        const QRect at = bar->tabRect(tab);
        EXPECT_GE(at.width(), bar->fontMetrics().size(Qt::TextShowMnemonic, text).width() + margins)
            << text.toStdString() << " shortened, in " << at.width();
        EXPECT_TRUE(bar->rect().contains(at)) << text.toStdString() << " off the bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SideTabs, testing::ValuesIn(kTabCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace window_layout_test
