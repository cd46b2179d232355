// The response window opened from the main window through its module: the
// button and Alt+G open it, it follows typing on each page, says why a page
// cleared, "Átvisz" fills the Frequency page, and it reopens at start-up.
#include "circuit/units.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "tests/support/main_window.h"
#include "ui/main_window.h"
#include "ui/response/figures.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using zentavo::ui::MainWindow;

namespace main_window_response_test {

class MainWindowResponse : public zentavo::test::MainWindowFixture {
protected:
    QLineEdit *field(int number) const { return child<QLineEdit>(QStringLiteral("Edit%1").arg(number)); }
    // Goes through real key events, so the page reacts as it does to a user. Selecting everything
    // first lets one Backspace empty the field; with an empty text no further key is sent and the
    // field stays empty.
    void retype(int number, const QString &text)
    {
        QLineEdit *edit = field(number);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void selectPage(int index) { child<QTabWidget>(QStringLiteral("PageControl1"))->setCurrentIndex(index); }
    // Opened through the module, its classes are the module's copy: reach it by name.
    QWidget *responseWidget() const { return zentavo::test::topLevelWidget(QStringLiteral("ResponseWindow")); }
    // Needs the response window to exist already. The label counts only while it is shown within
    // that window, so text left in a hidden label reads as no problem.
    QString problemLine() const
    {
        auto *problem = responseWidget()->findChild<QLabel *>(QStringLiteral("Problem"));
        return problem->isVisibleTo(responseWidget()) ? problem->text() : QString();
    }
    // A label that isn't found gives the same empty string as an empty one. In the names used here
    // the part before the slash is the quantity and the number after it the column: "r1/1" is the
    // first column, "r1/2" the second.
    QString cell(const QString &name) const
    {
        auto *label = responseWidget()->findChild<QLabel *>(name);
        return label ? label->text() : QString();
    }
};

TEST_F(MainWindowResponse, GraphButtonSitsBetweenInfoAndQuitAndOpensTheWindow)
{
    MainWindow &main = start();
    auto *info = child<QPushButton>(QStringLiteral("BitBtn1"));
    auto *graph = child<QPushButton>(QStringLiteral("GraphButton"));
    auto *quit = child<QPushButton>(QStringLiteral("Button1"));
    EXPECT_EQ(graph->text(), QStringLiteral("&Grafikon"));
    EXPECT_EQ(info->geometry(), QRect(416, 256, 55, 25));
    // The three buttons are 55 wide with equal gaps of 6: 416 + 55 + 6 = 477, and 477 + 55 + 6 =
    // 538.
    EXPECT_EQ(graph->geometry(), QRect(477, 256, 55, 25));
    EXPECT_EQ(quit->geometry(), QRect(538, 256, 55, 25));
    EXPECT_EQ(info->nextInFocusChain(), graph);
    // The window is created on first use, so merely starting the program must not leave one
    // behind.
    EXPECT_EQ(responseWidget(), nullptr) << "built before it was asked for";

    QTest::mouseClick(graph, Qt::LeftButton);
    ASSERT_NE(responseWidget(), nullptr);
    EXPECT_TRUE(responseWidget()->isVisible());
    EXPECT_EQ(responseWidget()->windowTitle(), QStringLiteral("Átvitel"));
    EXPECT_FALSE(responseWidget()->isModal());

    // Closing hides it; the main window runs on, and Alt+G brings it back.
    responseWidget()->close();
    // The lookup still finds the widget after close(), so it was hidden and not destroyed.
    EXPECT_FALSE(responseWidget()->isVisible());
    EXPECT_TRUE(main.isVisible());
    // A shortcut fires only in the active window, so the main window has to be active again before
    // Alt+G.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(main.windowHandle(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return responseWidget()->isVisible(); }, 10000)) << "Alt+G";
}

struct FollowCase {
    const char *name;
    int page;
    int field;
    QString text;
    QString cellName;  // a figure that must show the new value
    QString expected;
};

const FollowCase kFollowCases[] = {
    {"frequency_page_r1", 0, 1, "100", "r1/1", "100 kohm"},
    {"frequency_page_c", 0, 4, "47", "c/1", "47 nF"},
    {"components_page_gain", 1, 7, "5", "g/1", "5"},
    {"components_page_upper_edge", 1, 6, "10.15", "b/1", "200 mHz"},
};

class FollowsTyping : public MainWindowResponse, public testing::WithParamInterface<FollowCase> {};

TEST_P(FollowsTyping, EveryKeystrokeOfTheSelectedPageReachesTheWindow)
{
    start();
    selectPage(GetParam().page);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("GraphButton")), Qt::LeftButton);
    ASSERT_NE(responseWidget(), nullptr);
    const QString before = cell(GetParam().cellName);
    // Makes sure the default doesn't already show the expected value, or the check after typing
    // would prove nothing.
    EXPECT_NE(before, GetParam().expected);
    retype(GetParam().field, GetParam().text);
    // Read straight after the last key with no waiting, so the window has to be up to date by the
    // time the key event returns.
    EXPECT_EQ(cell(GetParam().cellName), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowsTyping, testing::ValuesIn(kFollowCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The same cell is read each time and nothing is typed, so the change of page alone must refresh
// the window, in both directions.
TEST_F(MainWindowResponse, ShowsThePageThatIsSelected)
{
    start();
    selectPage(0);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("GraphButton")), Qt::LeftButton);
    EXPECT_EQ(cell(QStringLiteral("r1/1")), "75 kohm");
    selectPage(1);
    EXPECT_EQ(cell(QStringLiteral("r1/1")), "159.2 kohm");  // the ideal design beside the standard parts
    selectPage(0);
    EXPECT_EQ(cell(QStringLiteral("r1/1")), "75 kohm");
}

struct ClearCase {
    const char *name;
    int page;
    int field;
    QString text;
    QString line;
};

// Each case changes one field and relies on the defaults of the others. "1e" lacks its exponent's
// digits, so the error is at character 3, one past the end. An upper edge of 9.95 meets the
// default lower edge. A quality factor of 2 gives 2·Q² = 8, which the default gain of 10 exceeds.
const ClearCase kClearCases[] = {
    {"empty_field", 0, 2, "", "Nincs eredmény: a(z) „R2” mező üres."},
    {"zero_field", 0, 4, "0", "Nincs eredmény: a(z) „C” mező értéke nulla."},
    {"not_a_number", 1, 9, "1e",
     "Nincs eredmény: a(z) „Jósági tényező” mező szövege nem szám (hiba a 3. karakternél)."},
    {"equal_edges", 1, 6, "9.95", "Nincs eredmény: az alsó és a felső frekvencia egyenlő."},
    {"no_design", 1, 9, "2", "Nincs eredmény: |erősítés| ≥ 2·Q², ilyen szűrő nem tervezhető."},
};

class PageClears : public MainWindowResponse, public testing::WithParamInterface<ClearCase> {};

TEST_P(PageClears, TheWindowSaysWhyInOneLineInsteadOfStaleCurves)
{
    start();
    selectPage(GetParam().page);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("GraphButton")), Qt::LeftButton);
    // The page must start without a problem, so that the line checked below comes from the text
    // typed here.
    ASSERT_EQ(problemLine(), QString());
    const QString original = field(GetParam().field)->text();
    retype(GetParam().field, GetParam().text);
    EXPECT_EQ(problemLine(), GetParam().line);
    EXPECT_FALSE(responseWidget()->findChild<QWidget *>(QStringLiteral("ResponsePlot"))->isVisible());
    // Putting the old text back must clear the line again: a bad field is a passing state the
    // window recovers from.
    retype(GetParam().field, original);
    EXPECT_EQ(problemLine(), QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, PageClears, testing::ValuesIn(kClearCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct TransferCase {
    const char *name;
    std::array<QString, 5> components;  // Edit5..Edit9
    const char *series;
};

// The last case lies close to the limit of what can be designed: with a quality factor of 0.9,
// 2·Q² is 1.62, just above the gain of 1.5. The two textbook cases share their inputs and differ
// only in the series, and have a negative gain.
const TransferCase kTransferCases[] = {
    {"textbook_e24", {"950", "1050", "-2", "100", "10"}, "E24"},
    {"textbook_e6", {"950", "1050", "-2", "100", "10"}, "E6"},
    {"defaults_e96", {"9.95", "10.05", "10", "1000", "100"}, "E96"},
    {"low_q_e12", {"300", "3300", "1.5", "22", "0.9"}, "E12"},
};

class Transfer : public MainWindowResponse, public testing::WithParamInterface<TransferCase> {};

TEST_P(Transfer, FillsTheFrequencyPageWhichShowsTheStandardPartsFigures)
{
    start();
    selectPage(1);
    // Index 0 goes to Edit5 and index 4 to Edit9, the fields of the Components page selected
    // above.
    for (int i = 0; i < 5; ++i)
        retype(5 + i, GetParam().components[std::size_t(i)]);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("GraphButton")), Qt::LeftButton);
    QWidget *window = responseWidget();
    ASSERT_NE(window, nullptr);
    // The series decides the standard parts, so it is chosen before the second column is read.
    window->findChild<QComboBox *>(QStringLiteral("Series"))->setCurrentText(QLatin1String(GetParam().series));
    // Both lists are taken before the transfer, because afterwards the window analyses another
    // page and these cells no longer describe the same design.
    const QStringList standard{cell("r1/2"), cell("r2/2"), cell("r3/2"), cell("c/2")};
    const QStringList realised{cell("f0/2"), cell("b/2"), cell("g/2"), cell("q/2")};

    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Transfer")), Qt::LeftButton);
    EXPECT_EQ(child<QTabWidget>(QStringLiteral("PageControl1"))->currentIndex(), 0);
    // The fields hold the standard parts in kohm and nF.
    const QStringList fields{field(1)->text(), field(2)->text(), field(3)->text(), field(4)->text()};
    // Formats a value with the program's own siText, so that a field and a cell can be compared as
    // text.
    const auto si = [](double value, const char *unit) {
        return QString::fromStdString(zentavo::circuit::siText(value, unit));
    };
    // The fields are scaled to ohms and farads first: a field of 75 becomes 75e3, to be compared
    // with a cell such as "75 kohm".
    const QStringList asShown{si(fields[0].toDouble() * 1e3, "ohm"), si(fields[1].toDouble() * 1e3, "ohm"),
                              si(fields[2].toDouble() * 1e3, "ohm"), si(fields[3].toDouble() * 1e-9, "F")};
    EXPECT_EQ(asShown, standard);
    // The page has results, and the window now analyses the Frequency page's
    // filter: the same parts, hence the same figures.
    EXPECT_FALSE(child<QLabel>("Label6")->text().isEmpty());
    // What was the second column is now the first, since the standard parts have become the page's
    // own input.
    EXPECT_EQ(cell("r1/1"), standard[0]);
    const QStringList analysed{cell("f0/1"), cell("b/1"), cell("g/1"), cell("q/1")};
    // Compared as displayed text, so the two ways to the same filter must agree to the digits
    // shown.
    EXPECT_EQ(analysed, realised);
}

INSTANTIATE_TEST_SUITE_P(Cases, Transfer, testing::ValuesIn(kTransferCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowResponse, ReopensAtStartUpWhenItWasOpenAndSavesWhetherItIs)
{
    // Written before start(), because the stored state is what makes the window open without a
    // click. Tab=0 selects the Frequency page, hence the 75 kohm below.
    writeSettingsFile("[Edit]\r\nTab=0\r\n[Grafikon]\r\nOpen=1\r\nGBW=5000000\r\n");
    start();
    ASSERT_NE(responseWidget(), nullptr);
    EXPECT_TRUE(responseWidget()->isVisible());
    EXPECT_EQ(cell(QStringLiteral("r1/1")), "75 kohm");

    // The order matters: the response window is closed first, so that it counts as closed when the
    // main window closes and Open is saved as 0.
    responseWidget()->close();
    m_window->close();
    EXPECT_FALSE(zentavo::settings::loadResponseSettings(settingsPath()).open);
    // The bandwidth was never touched in this run, so 5000000 has to survive being loaded and
    // saved again.
    EXPECT_EQ(zentavo::settings::loadResponseSettings(settingsPath()).gbwHz, 5e6);
}

TEST_F(MainWindowResponse, StartsWithoutTheModuleWhenTheWindowWasClosed)
{
    writeSettingsFile("[Grafikon]\r\nOpen=0\r\n");
    start();
    EXPECT_EQ(responseWidget(), nullptr);
    m_window->close();
    // Never opened in this run, its section is left as it was.
    EXPECT_EQ(zentavo::test::readFile(settingsPath()).count("[Grafikon]\r\nOpen=0\r\n"), 1);
}

}  // namespace main_window_response_test

namespace main_window_response_test {

TEST_F(MainWindowResponse, CtrlZOnTheFrequencyPageUndoesTransfer)
{
    start();
    // Taken before the transfer, as the state that one Ctrl+Z has to bring back.
    const QStringList before{field(1)->text(), field(2)->text(), field(3)->text(), field(4)->text()};
    selectPage(1);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("GraphButton")), Qt::LeftButton);
    QTest::mouseClick(responseWidget()->findChild<QPushButton *>(QStringLiteral("Transfer")), Qt::LeftButton);
    // Shows that the transfer did change the page; otherwise the undo would pass without doing
    // anything.
    ASSERT_NE(field(1)->text(), before[0]);
    m_window->activateWindow();
    field(3)->setFocus();
    // The key goes to the third field alone, yet all four must return: the transfer is undone as
    // one step, whichever of its fields has the focus.
    QTest::keyClick(field(3), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ((QStringList{field(1)->text(), field(2)->text(), field(3)->text(), field(4)->text()}), before);
    // Once undone, Ctrl+Z is the field's own again.
    QTest::keyClick(field(3), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field(1)->text(), before[0]);
}

TEST_F(MainWindowResponse, TypedFieldsAreSavedWithoutClosing)
{
    start();
    selectPage(0);
    retype(1, QStringLiteral("68"));
    // The main window stays open, so the value can't come from saving at exit. The file is polled
    // for up to 10 seconds because the write need not happen with the keystroke itself.
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return zentavo::test::readFile(settingsPath()).contains("Edit1=68"); }, 10000));
}

}  // namespace main_window_response_test
