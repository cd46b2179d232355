// The response window by keyboard: Tab visits what the eye meets in order,
// the stage rows are a single stop, the arrows move within them, and Esc
// closes what is open before it closes the window.
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "ui/response/window.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace keyboard_test {

using zentavo::response::Window;

// The order is one full cycle of Tab stops: the first name gets the focus directly, each later one
// takes a single Tab press, and one more press must lead back to the first.
struct TabCase {
    const char *name;
    int stages;
    QStringList order;  // object names, from the first plot round to the last button
};

const TabCase kTabCases[] = {
    {"single_stage",
     1,
     {"ResponsePlot", "InputsFold", "Series", "ResistorTolerance", "CapacitorTolerance", "OpAmp", "Gbw", "OpenLoopGain",
      "Compensate", "Stages", "PlotKind", "Transfer", "Save"}},
    {"cascade",
     3,
     {"ResponsePlot", "CascadeStages", "InputsFold", "Series", "ResistorTolerance", "CapacitorTolerance", "OpAmp",
      "Gbw", "OpenLoopGain", "Compensate", "Stages", "Shape", "Ripple", "HeadroomOrder", "Form", "Capacitors",
      "PlotKind", "Save"}},
};

class TabOrder : public ResponseFixture, public testing::WithParamInterface<TabCase> {
protected:
    // The named widget that has the focus (a spin box's line edit counts as the box).
    static QString focused()
    {
        // Climbs from the focused widget to the nearest ancestor with a name of its own. Qt names
        // its internal children with a "qt_" prefix, so a spin box's line edit is passed over and
        // the box is reported.
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                return w->objectName();
        }
        // With no focus, or no named ancestor, the empty string lands in the visited list and
        // fails the comparison there.
        return {};
    }
};

TEST_P(TabOrder, FollowsTheWindowsVisualOrderWithTheStageRowsOneStop)
{
    const TabCase &c = GetParam();
    // The number of stages comes from the settings file, so it has to be written before the window
    // opens.
    zentavo::settings::ResponseSettings start;
    start.cascade = {c.stages, QStringLiteral("chebyshev"), 1};
    zentavo::settings::saveResponseSettings(settingsPath(), start);
    Window &window = open(componentsPage(9500, 10500, 1, 10, 10));
    window.activateWindow();
    // QApplication::focusWidget() is null until the window is active, and the key clicks below are
    // sent to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.findChild<QWidget *>(c.order.front())->setFocus(Qt::TabFocusReason);
    // Seeded with the focus as found, not with the expected name, so a first widget that refuses
    // the focus shows up as a mismatch.
    QStringList visited{focused()};
    // Starts at 1 because the first stop is already recorded: the 13 names of the single stage
    // take 12 presses, the 18 of the cascade 17.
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
    // A known starting cell: from row 0, two Downs end on row 2, the last of the three stages.
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), 1);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), 2);
    // A QTableWidget by default uses Tab to step from cell to cell, which would make each cell a
    // stop; here Tab has to leave the table.
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), table);
}

enum class Opened { Nothing, List, Menu };

struct EscapeCase {
    const char *name;
    const char *focus;  // the widget with the focus, or whose list or menu is open
    Opened opened;
};

const EscapeCase kEscapeCases[] = {
    {"plot_kind_list", "PlotKind", Opened::List}, {"series_list", "Series", Opened::List},
    {"save_menu", "Save", Opened::Menu},          {"plot_kind_closed", "PlotKind", Opened::Nothing},
    {"number_field", "Gbw", Opened::Nothing},     {"check_box", "Compensate", Opened::Nothing},
    {"plot", "ResponsePlot", Opened::Nothing},
};

class Escape : public ResponseFixture, public testing::WithParamInterface<EscapeCase> {};

// With a list or menu open it takes two presses of Esc, the first for the popup and the second for
// the window; with nothing open the first press already closes the window.
TEST_P(Escape, ClosesWhatIsOpenFirstThenTheWindow)
{
    const EscapeCase &c = GetParam();
    Window &window = open(componentsPage(9500, 10500, 1, 10, 10));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *focus = child<QWidget>(c.focus);
    focus->setFocus(Qt::OtherFocusReason);
    // The menu is shown with popup(), which returns at once; QToolButton::showMenu() would block
    // until the menu closed, and the Esc below would not be sent.
    if (c.opened == Opened::List)
        qobject_cast<QComboBox *>(focus)->showPopup();
    else if (c.opened == Opened::Menu)
        qobject_cast<QToolButton *>(focus)->menu()->popup(focus->mapToGlobal(QPoint(0, focus->height())));
    if (c.opened != Opened::Nothing) {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 10000));
        // QTest delivers a key to the widget it is given, so the popup itself is addressed.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10000));
        EXPECT_TRUE(window.isVisible()) << "the list or menu closed, not the window";
    }
    // The focus can be null just after a popup has closed, so the case's own widget stands in as
    // the target.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focus, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, Escape, testing::ValuesIn(kEscapeCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace keyboard_test
