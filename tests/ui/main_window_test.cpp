// The main window through its widgets: start-up, recalculation per keystroke,
// faults, the settings file, closing, tab order and layout.
#include "calc/pages.h"
#include "settings/settings.h"
#include "tests/support/main_window.h"
#include "tests/support/window_fixture.h"
#include "ui/error_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace settings = zentavo::settings;

namespace {

// Index 0 belongs to Edit1 and index 8 to Edit9. The Frequency page uses the first four, the
// Components page the other five.
const std::array<QString, 9> defaultTexts{"75", "2.49", "150", "330", "9.95", "10.05", "10", "1000", "100"};
// In the order in which frequencyResults() lists its labels, not by their place in the window.
const std::vector<QString> defaultFrequencyResults{"25.366 Hz", "6.431 Hz", "1.000", "3.945"};
const std::vector<QString> defaultComponentResults{"3.183 Mohm", "159.155 kohm", "79.617 ohm"};  // R3, R1, R2

class MainWindow : public zentavo::test::MainWindowFixture {
protected:
    // Takes the number in the object name, 1 to 9, not an index from 0.
    QLineEdit *edit(int number) const { return child<QLineEdit>(QStringLiteral("Edit%1").arg(number)); }
    std::vector<QString> fields() const
    {
        std::vector<QString> result;
        for (int number = 1; number <= 9; ++number)
            result.push_back(edit(number)->text());
        return result;
    }
    // Keeps the order of the numbers given, so the caller decides the order of the texts compared
    // later.
    std::vector<QLabel *> labels(std::initializer_list<int> numbers) const
    {
        std::vector<QLabel *> result;
        for (const int number : numbers)
            result.push_back(child<QLabel>(QStringLiteral("Label%1").arg(number)));
        return result;
    }
    // In each page's writing order.
    std::vector<QString> frequencyResults() const { return zentavo::test::texts(labels({6, 10, 11, 12})); }
    // Labels 23, 18 and 22 hold R3, R1 and R2, which is why the numbers do not ascend.
    std::vector<QString> componentResults() const { return zentavo::test::texts(labels({23, 18, 22})); }
    int page() const { return child<QTabWidget>(QStringLiteral("PageControl1"))->currentIndex(); }

    // Types as a user would instead of calling setText(), so the window recalculates on the way:
    // "900" passes through an empty field, "9" and "90". Tests that count error boxes have to
    // reckon with these steps.
    void retype(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // What the Frequency page shows for the fields as they stand.
    std::vector<QString> frequencyExpected() const
    {
        // The views only point into these byte arrays, so the arrays must stay alive and unchanged
        // until the calculation is done.
        std::array<QByteArray, 4> utf8;
        std::array<std::string_view, 4> views;
        for (int i = 0; i < 4; ++i) {
            utf8[i] = edit(i + 1)->text().toUtf8();
            views[i] = std::string_view(utf8[i].constData(), utf8[i].size());
        }
        // Asks the calculation directly, so comparisons with this result check the link between
        // fields and labels, not the formulas.
        const zentavo::PageOutcome outcome = zentavo::calculateFrequencyPage(views);
        // Every state other than Results gives four empty texts. After a fault the window keeps
        // its old results instead, so this matches a faulty page only if it was empty before.
        std::vector<QString> result(4);
        if (outcome.state == zentavo::PageOutcome::State::Results)
            std::ranges::transform(outcome.texts, result.begin(), &QString::fromStdString);
        return result;
    }
};

TEST_F(MainWindow, StartsWithoutSettingsFileShowingTheDefaults)
{
    // Built here and not by start(), to see the window before its first activation.
    m_window = std::make_unique<zentavo::ui::MainWindow>(settingsPath());
    EXPECT_EQ(frequencyResults(), std::vector<QString>(4)) << "results wait for the first activation";
    EXPECT_EQ(componentResults(), std::vector<QString>(3));

    start();
    EXPECT_EQ(fields(), std::vector<QString>(defaultTexts.begin(), defaultTexts.end()));
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(frequencyResults(), defaultFrequencyResults);
    EXPECT_EQ(componentResults(), defaultComponentResults);
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("Button1"))->hasFocus());
    EXPECT_FALSE(QFile::exists(settingsPath())) << "nothing is written before closing";
}

TEST_F(MainWindow, IsAFixedCentredWindow)
{
    start();
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zentavo méretezés"));
    EXPECT_EQ(m_window->size(), QSize(602, 290));
    // Equal limits leave no other size, so the user cannot resize the window.
    EXPECT_EQ(m_window->minimumSize(), m_window->maximumSize());
    const Qt::WindowFlags flags = m_window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The virtual geometry spans all screens of the desktop, not just the one the window is on.
    // Two pixels in x and y together are allowed.
    const QRect desktop = m_window->screen()->virtualGeometry();
    EXPECT_LE((m_window->frameGeometry().center() - desktop.center()).manhattanLength(), 2)
        << m_window->frameGeometry().x() << "," << m_window->frameGeometry().y() << " "
        << m_window->frameGeometry().width() << "x" << m_window->frameGeometry().height() << " in " << desktop.width()
        << "x" << desktop.height();
}

// The geometry is relative to the widget's parent: Edit1 at x = 112 is measured from its page,
// Panel1 from the window.
struct Placement {
    const char *name;
    QRect geometry;
};

TEST_F(MainWindow, PlacesTheControlsAsDesigned)
{
    const Placement placements[] = {
        {"Panel1", {8, 8, 401, 273}},         {"Image1", {15, 16, 370, 240}},  {"Button1", {538, 256, 55, 25}},
        {"PageControl1", {416, 8, 177, 241}}, {"BitBtn1", {416, 256, 55, 25}}, {"GraphButton", {477, 256, 55, 25}},
        {"Edit1", {112, 8, 41, 21}},          {"Edit4", {112, 80, 41, 21}},    {"Edit5", {116, 8, 41, 21}},
        {"Edit9", {116, 104, 41, 21}},        {"Bevel1", {4, 104, 161, 9}},    {"Bevel2", {4, 128, 161, 9}},
        {"Label5", {8, 120, 56, 13}},         {"Label17", {33, 144, 17, 13}},
    };
    start();
    for (const Placement &placement : placements) {
        const QWidget *widget = child(QLatin1String(placement.name));
        // Captions may only have grown to fit this platform's font.
        EXPECT_EQ(widget->pos(), placement.geometry.topLeft()) << placement.name;
        // Width may exceed the design while position and height must match it exactly, so a
        // caption can grow to the right but cannot push anything aside.
        EXPECT_GE(widget->width(), placement.geometry.width()) << placement.name;
        EXPECT_EQ(widget->height(), placement.geometry.height()) << placement.name;
    }
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent.
    EXPECT_EQ(child(QStringLiteral("TabSheet1"))->parentWidget()->parentWidget(),
              child(QStringLiteral("PageControl1")));
    const QTabWidget *pages = child<QTabWidget>(QStringLiteral("PageControl1"));
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Frekvencia"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Alkatrészek"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("Button1"))->text(), QStringLiteral("Vége"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("Info"));
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("BitBtn1"))->icon().isNull());
}

TEST_F(MainWindow, NoLabelClipsItsText)
{
    start();
    // The widest result a plain design produces: negative values are never prefixed.
    retype(edit(8), QStringLiteral("-1000"));
    for (QLabel *label : m_window->findChildren<QLabel *>()) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
        // One pixel less than the font's height is accepted; the fixed labels are 13 pixels high.
        EXPECT_LE(label->fontMetrics().height(), label->height() + 1) << label->objectName().toStdString();
    }
    // This is the default 3.183 Mohm with its sign turned by the -1000. Written out in ohm it has
    // far more characters than the prefixed form, which makes it the hard case for the width check
    // above.
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label23"))->text(), QStringLiteral("-3183098.862 ohm"));
    EXPECT_TRUE(child<QLabel>(QStringLiteral("Label23"))->font().bold());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("Label1"))->font().bold());
    EXPECT_FALSE(child<QLabel>(QStringLiteral("Label5"))->font().bold());
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label7"))->text(), QStringLiteral("Sávszélesség:"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label21"))->text(), QStringLiteral("Jósági tényező:"));
}

TEST_F(MainWindow, TypingRecalculatesAtEveryKeystroke)
{
    start();
    QLineEdit *r2 = edit(2);
    r2->setFocus();
    r2->selectAll();
    QTest::keyClick(r2, Qt::Key_Backspace);
    EXPECT_EQ(frequencyResults(), std::vector<QString>(4)) << "an empty field clears";
    // After "2" the field holds a number and results appear; after "2," it does not and they
    // vanish. frequencyExpected() follows both steps, and the check after the loop pins the second
    // one to empty texts.
    for (const QChar key : QStringLiteral("2,")) {
        QTest::keyClicks(r2, QString(key));
        EXPECT_EQ(frequencyResults(), frequencyExpected()) << r2->text().toStdString();
    }
    EXPECT_EQ(frequencyResults(), std::vector<QString>(4)) << "the comma clears";
    QTest::keyClick(r2, Qt::Key_Backspace);
    // "2." and then "2.4" are both checked, so a number still being typed is covered too.
    for (const QChar key : QStringLiteral(".4")) {
        QTest::keyClicks(r2, QString(key));
        EXPECT_EQ(frequencyResults(), frequencyExpected()) << r2->text().toStdString();
    }
    EXPECT_EQ(r2->text(), QStringLiteral("2.4"));
    // A literal next to the computed expectations: it would notice if the window and the
    // calculation went wrong together.
    EXPECT_EQ(frequencyResults()[0], QStringLiteral("25.822 Hz"));
    EXPECT_EQ(componentResults(), defaultComponentResults) << "the other page is left alone";
}

TEST_F(MainWindow, ThePagesTakeTheirOwnFields)
{
    start();
    retype(edit(5), QStringLiteral("900"));
    retype(edit(6), QStringLiteral("1100"));
    retype(edit(7), QStringLiteral("1"));
    retype(edit(8), QStringLiteral("10"));
    retype(edit(9), QStringLiteral("5"));
    // The numbers can be checked by hand: R3 is 2 x Edit7 x R1, here 2 x 1 x 79.577 = 159.155 kohm
    // to rounding. With the defaults it is 2 x 10 x 159.155 kohm = 3.183 Mohm.
    EXPECT_EQ(componentResults(), (std::vector<QString>{"159.155 kohm", "79.577 kohm", "1.624 kohm"}));
    // 900 to 900 is a band without width, a case that has to clear the results and not raise a
    // fault.
    retype(edit(6), QStringLiteral("900"));
    EXPECT_EQ(componentResults(), std::vector<QString>(3)) << "equal band edges clear";
    EXPECT_EQ(frequencyResults(), defaultFrequencyResults);
}

// The text must fault only with its last character, because the test takes the results just before
// that key as its reference.
struct FaultCase {
    int field;
    const char *text;
    const char *shown;
};

void PrintTo(const FaultCase &fault, std::ostream *out)
{
    *out << "Edit" << fault.field << "=" << fault.text;
}

// Inherits the fields and result helpers of MainWindow; the parameter says which field gets which
// text.
class MainWindowFault : public MainWindow, public testing::WithParamInterface<FaultCase> {};

TEST_P(MainWindowFault, ShowsTheErrorBoxAndGoesOn)
{
    const FaultCase &fault = GetParam();
    start();
    QLineEdit *field = edit(fault.field);
    const QString original = field->text();
    const QString typed = QString::fromUtf8(fault.text);
    // Leaves "-", "1e-32" and "1e40", from which one more key leads to the fault. 1e-320 lies
    // below the smallest normal double, about 2.2e-308, and 1e400 above the largest, about
    // 1.8e308.
    retype(field, typed.chopped(1));
    // Read after the shortened text, not at the start, since those keystrokes have already changed
    // or cleared results.
    const auto before = std::pair(frequencyResults(), componentResults());
    QTest::keyClicks(field, typed.right(1));

    const std::vector<zentavo::test::ShownBox> boxes = takeBoxes();
    // Asserted because back() on an empty list is undefined. Taking the last box ties the checks
    // to the last key, whatever came up before it.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, QString::fromUtf8(fault.shown));
    EXPECT_EQ(boxes.back().title, QStringLiteral("ui_tests")) << "the program's title";
    EXPECT_EQ(boxes.back().icon, QMessageBox::Critical);
    EXPECT_EQ(field->text(), QString::fromUtf8(fault.text)) << "the field keeps what was typed";
    EXPECT_EQ(std::pair(frequencyResults(), componentResults()), before) << "results keep their text";

    // Proves that the fault left nothing behind: with the old text back, both pages must show
    // their first results again.
    retype(field, original);
    EXPECT_EQ(frequencyResults(), defaultFrequencyResults) << "the window works on";
    EXPECT_EQ(componentResults(), defaultComponentResults);
    EXPECT_TRUE(m_window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Faults, MainWindowFault,
                         testing::Values(FaultCase{1, "-1", "Invalid floating point operation."},
                                         FaultCase{4, "1e-320", "Floating point division by zero."},
                                         FaultCase{5, "1e400", "Floating point overflow."}));

// `page` is the tab shown after loading and `savedTab` the number found in the file after closing.
// `name` becomes part of the test's name, so it has to be letters and digits.
struct StoredCase {
    const char *name;
    QByteArray file;
    std::vector<QString> fields;  // after loading
    int page;
    int savedTab;
};

// The numbers count from 1 as in the object names: {2, "2,49"} changes result[1]. They must lie
// between 1 and 9, as the index is not checked.
std::vector<QString> defaultsWith(std::initializer_list<std::pair<int, QString>> changes)
{
    std::vector<QString> result(defaultTexts.begin(), defaultTexts.end());
    for (const auto &[number, text] : changes)
        result[number - 1] = text;
    return result;
}

void PrintTo(const StoredCase &stored, std::ostream *out)
{
    *out << stored.name;
}

class MainWindowStored : public MainWindow, public testing::WithParamInterface<StoredCase> {};

TEST_P(MainWindowStored, LoadsAtStartAndSavesOnClose)
{
    const StoredCase &stored = GetParam();
    // The file has to exist before start(), which builds the window that reads it.
    writeSettingsFile(stored.file);
    start();
    EXPECT_EQ(fields(), stored.fields);
    EXPECT_EQ(page(), stored.page);
    // Holds for the odd texts as well: "2,49" in Edit2 is no number, so both sides are four empty
    // texts.
    EXPECT_EQ(frequencyResults(), frequencyExpected());

    // Closing is what writes the file, so a refused close would leave nothing new to compare and
    // the test stops here.
    ASSERT_TRUE(m_window->close());
    settings::Settings expected;
    std::ranges::copy(stored.fields, expected.edits.begin());
    expected.tab = stored.savedTab;
    // Reads the file back through settings::load(), so the values are pinned but not the way they
    // are written.
    EXPECT_EQ(settings::load(settingsPath()), expected);
}

// A tab may be written in hexadecimal. 7 lies outside the two pages and "abc" is no number, so
// both fall back to page 0, and 0 is also what gets saved. Texts that are not numbers load
// unchanged; the quotes around " 150 " go but the blanks inside stay.
INSTANTIATE_TEST_SUITE_P(
    Files, MainWindowStored,
    testing::Values(StoredCase{"Tab1", "[Edit]\r\nTab=1\r\n", defaultsWith({}), 1, 1},
                    StoredCase{"TabHex", "[Edit]\r\nTab=0x1\r\n", defaultsWith({}), 1, 1},
                    StoredCase{"TabOutside", "[Edit]\r\nTab=7\r\n", defaultsWith({}), 0, 0},
                    StoredCase{"TabText", "[Edit]\r\nTab=abc\r\n", defaultsWith({}), 0, 0},
                    StoredCase{"OddTexts",
                               "[Edit]\r\nEdit2=2,49\r\nEdit3=\" 150 \"\r\nEdit7=sok\r\nEdit9=Jó\r\nTab=1\r\n",
                               defaultsWith({{2, "2,49"}, {3, " 150 "}, {7, "sok"}, {9, "Jó"}}), 1, 1},
                    StoredCase{"AllFields",
                               "[Edit]\r\nEdit1=10\r\nEdit2=10\r\nEdit3=10\r\nEdit4=10\r\nEdit5=900\r\n"
                               "Edit6=1100\r\nEdit7=1\r\nEdit8=10\r\nEdit9=5\r\nTab=0\r\n",
                               {"10", "10", "10", "10", "900", "1100", "1", "10", "5"},
                               0,
                               0}),
    [](const testing::TestParamInfo<StoredCase> &info) { return info.param.name; });

TEST_F(MainWindow, AStoredFaultIsReportedAndEveryEntryStillLoads)
{
    writeSettingsFile("[Edit]\r\nEdit1=-1\r\nEdit9=50\r\nTab=1\r\n");
    start();
    const std::vector<zentavo::test::ShownBox> boxes = takeBoxes();
    // Exactly one box: the bad Edit1 is reported once for the whole loading, not once per entry
    // read.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Invalid floating point operation."));
    EXPECT_EQ(fields(), defaultsWith({{1, "-1"}, {9, "50"}}));
    EXPECT_EQ(page(), 1);
    // A fault keeps the texts that are there, and at start-up these are still empty.
    EXPECT_EQ(frequencyResults(), std::vector<QString>(4));
    // Edit9 went from 100 to 50, which moves R2 from 79.617 to 318.948 ohm and leaves R3 and R1 at
    // their defaults.
    EXPECT_EQ(componentResults(), (std::vector<QString>{"3.183 Mohm", "159.155 kohm", "318.948 ohm"}))
        << "the Components page still calculates";
}

TEST_F(MainWindow, AFailedSaveKeepsTheWindowOpenUntilALaterCloseSaves)
{
    start();
    // A value other than the default 75, so the last check can tell a real save from defaults
    // loaded for want of a file.
    retype(edit(1), QStringLiteral("12"));
    ASSERT_TRUE(QDir().mkpath(settingsPath()));  // a folder where the file should go

    // close() returns false when the window refuses, which keeps the typed values from being lost
    // with it.
    EXPECT_FALSE(m_window->close());
    std::vector<zentavo::test::ShownBox> boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Unable to write to %1.").arg(settingsPath()));
    EXPECT_TRUE(m_window->isVisible());

    // The second attempt goes through the button, so both ways of closing are shown to stop at a
    // failed save.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(takeBoxes().size(), 1u) << "every close tries again";
    EXPECT_TRUE(m_window->isVisible());

    // With the folder gone the path is free again, and the same click that failed before now has
    // to save and close.
    ASSERT_TRUE(QDir(settingsPath()).removeRecursively());
    QTest::mouseClick(child<QPushButton>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(settings::load(settingsPath()).edits[0], QStringLiteral("12"));
}

TEST_F(MainWindow, EnterOnVegeCloses)
{
    start();
    // The key goes to whatever has the focus, not to Button1 by name, so this also relies on the
    // button being focused after start().
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(QFile::exists(settingsPath()));
}

// The names of the widgets Tab visits from "Vége" until it comes back.
std::vector<QString> tabCycle(QWidget *start)
{
    std::vector<QString> visited;
    start->setFocus();
    // The limit ends the walk if Tab never gets back to the start; the longest expected round has
    // nine stops.
    for (int step = 0; step < 20; ++step) {
        QWidget *focused = QApplication::focusWidget();
        // QTabWidget hands the focus to its inner tab bar, so the name the tests know is found on
        // the parent.
        const bool isTabBar = qobject_cast<QTabBar *>(focused) != nullptr;
        visited.push_back(isTabBar ? focused->parentWidget()->objectName() : focused->objectName());
        if (auto *field = qobject_cast<QLineEdit *>(focused)) {
            EXPECT_EQ(field->selectedText(), field->text()) << "entered with the keyboard, all selected";
        }
        QTest::keyClick(focused, Qt::Key_Tab);
        // Leaves before the start is recorded a second time, so its name stands once at the front
        // of the list.
        if (QApplication::focusWidget() == start)
            break;
    }
    return visited;
}

TEST_F(MainWindow, TabVisitsTheControlsInOrder)
{
    start();
    QWidget *vege = child(QStringLiteral("Button1"));
    EXPECT_EQ(tabCycle(vege), (std::vector<QString>{"Button1", "PageControl1", "Edit1", "Edit2", "Edit3", "Edit4",
                                                    "BitBtn1", "GraphButton"}));
    child<QTabWidget>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    // On the second page Edit9 comes before Edit8, so the order does not follow the numbers.
    // Fields on the hidden page are passed over by Tab.
    EXPECT_EQ(tabCycle(vege), (std::vector<QString>{"Button1", "PageControl1", "Edit5", "Edit6", "Edit7", "Edit9",
                                                    "Edit8", "BitBtn1", "GraphButton"}));
}

// `cursor` is the position in `before` where the pasted text goes in, counted in characters from
// 0.
struct PasteCase {
    QString before;
    int cursor;
    QString clipboard;
    QString after;
};

TEST_F(MainWindow, APastedTextKeepsItsFirstLine)
{
    // In the second case "0" is the first line of the clipboard and goes in after the 7: 7, 0, 5.
    // U+2029, the paragraph separator, ends a line as well, so 330 gains only the 1. A clipboard
    // that starts with a line break has an empty first line and changes nothing.
    const PasteCase cases[] = {
        {"", 0, "12\n34", "12"},
        {"75", 1, "0\r\n99\r\n", "705"},
        {"330", 3,
         "1\u2029"
         "2",
         "3301"},
        {"150", 0, "\n", "150"},
    };
    start();
    QLineEdit *field = edit(3);
    for (const PasteCase &paste : cases) {
        field->setText(paste.before);
        // Must follow setText(), which puts the cursor at the end of the new text.
        field->setCursorPosition(paste.cursor);
        QApplication::clipboard()->setText(paste.clipboard);
        field->setFocus();
        QTest::keySequence(field, QKeySequence::Paste);
        EXPECT_EQ(field->text(), paste.after) << paste.clipboard.toStdString();
    }
}

struct TitleCase {
    const char *path;
    const char *title;
};

TEST(ProgramTitle, IsTheFileNameCutAtTheFirstDotInLowerCase)
{
    // The folder goes, then everything from the first dot on, then all letters after the first
    // become small: "ZenTavo.v2.bin" gives "ZenTavo" and then "Zentavo". The first letter stays as
    // it is, so "zentavo" keeps its small z. A name that begins with a dot leaves nothing.
    const TitleCase cases[] = {
        {"/usr/bin/zentavo", "zentavo"},
        {"C:/Prog/ZENTAVO.EXE", "Zentavo"},
        {"/opt/ZenTavo.v2.bin", "Zentavo"},
        {"/x/.hidden", ""},
    };
    for (const TitleCase &c : cases)
        EXPECT_EQ(zentavo::ui::programTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

TEST(ErrorBoxText, EndsInAPeriodUnlessTheLastCharacterSortsBelowOne)
{
    // The border runs right behind the period itself: '!', '-' (0x2D) and '.' (0x2E) end the text
    // as they are, while '/' (0x2F) already gets a period, as do letters, accented ones included.
    // An empty text stays empty, having no last character to look at.
    const std::pair<const char *, const char *> cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"a-", "a-"},
        {"a/", "a/."},
        {"", ""},
        {"Hibás ő", "Hibás ő."},
    };
    for (const auto &[fault, shown] : cases)
        EXPECT_EQ(zentavo::ui::errorBoxText(QString::fromUtf8(fault)), QString::fromUtf8(shown)) << fault;
}

}  // namespace
