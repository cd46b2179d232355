// The response window by keyboard: Tab visits what the eye meets in order,
// the stage rows are a single stop, and the arrows move within them.
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "ui/response/window.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

namespace keyboard_test {

using zentavo::response::Window;

struct TabCase {
    const char *name;
    int stages;
    QStringList order;  // object names, from the first plot round to the last button
};

const TabCase kTabCases[] = {
    {"single_stage",
     1,
     {"ResponsePlot", "Series", "ResistorTolerance", "CapacitorTolerance", "Gbw", "OpenLoopGain", "Compensate",
      "Stages", "PlotKind", "Transfer", "Save"}},
    {"cascade",
     3,
     {"CascadePlot", "CascadeStages", "Series", "ResistorTolerance", "CapacitorTolerance", "Gbw", "OpenLoopGain",
      "Compensate", "Stages", "Shape", "Ripple", "HeadroomOrder", "PlotKind", "Save"}},
};

class TabOrder : public ResponseFixture, public testing::WithParamInterface<TabCase> {
protected:
    // The named widget that has the focus (a spin box's line edit counts as the box).
    static QString focused()
    {
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                return w->objectName();
        }
        return {};
    }
};

TEST_P(TabOrder, FollowsTheWindowsVisualOrderWithTheStageRowsOneStop)
{
    const TabCase &c = GetParam();
    zentavo::settings::ResponseSettings start;
    start.cascade = {c.stages, QStringLiteral("chebyshev"), 1};
    zentavo::settings::saveResponseSettings(settingsPath(), start);
    Window &window = open(componentsPage(9500, 10500, 1, 10, 10));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.findChild<QWidget *>(c.order.front())->setFocus(Qt::TabFocusReason);
    QStringList visited{focused()};
    for (qsizetype i = 1; i < c.order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focused();
    }
    EXPECT_EQ(visited, c.order);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), c.order.front()) << "round again";
}

INSTANTIATE_TEST_SUITE_P(Cases, TabOrder, testing::ValuesIn(kTabCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ResponseFixture, ArrowsMoveWithinTheStageRows)
{
    zentavo::settings::ResponseSettings start;
    start.cascade = {3, QStringLiteral("butterworth"), 1};
    zentavo::settings::saveResponseSettings(settingsPath(), start);
    Window &window = open(componentsPage(9500, 10500, 1, 10, 10));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *table = child<QTableWidget>("CascadeStages");
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), 1);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), 2);
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), table);
}

}  // namespace keyboard_test
