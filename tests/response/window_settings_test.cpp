// What the response window showed comes back with it (the plot, the side's
// tab, the stages' order), and a save of its settings that fails while it is
// open is told in the window at once.
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace window_settings_test {

namespace settings = zentavo::settings;
using zentavo::response::Window;

// Drives the response window through its child widgets, found by object name, and checks what it
// writes to and reads from the settings file at settingsPath(). The round-trip tests set the
// widgets, call saveSettings(), destroy the window and open another, so the file is compared both
// directly and through the new widgets. The damaged-entry tests go the other way: they write the
// file by hand before the window opens. The failure tests change a widget while saving is made
// impossible, then restore the conditions and expect the message to disappear.
struct ShownCase {
    const char *name;
    const char *plot;  // a plot's key
    int tab;
    bool headroomOrder;
};

const ShownCase kShownCases[] = {
    {"defaults", "gain", 0, false},
    {"phase", "phase", 0, false},
    {"delay_on_the_second_tab", "delay", 1, false},
    {"step_ordered_for_headroom", "step", 0, true},
    {"noise_all_changed", "noise", 1, true},
};

class ShownAgain : public ResponseFixture, public testing::WithParamInterface<ShownCase> {};

// Chosen in one window, saved as it closes, shown by the next.
TEST_P(ShownAgain, AsTheLastWindowShowedIt)
{
    const ShownCase &c = GetParam();
    {
        Window &window = open(componentsPage(9500, 10500, 1, 10, 10));
        auto *kind = child<QComboBox>("PlotKind");
        // The case holds the plot's key, not its position, so reordering the combo box does not
        // disturb the table. An unknown key makes findData return -1, which clears the selection,
        // and the comparisons below then fail.
        kind->setCurrentIndex(kind->findData(QLatin1String(c.plot)));
        child<QTabWidget>("SideTabs")->setCurrentIndex(c.tab);
        child<QCheckBox>("HeadroomOrder")->setChecked(c.headroomOrder);
        window.saveSettings();
    }
    const settings::ResponseSettings stored = settings::loadResponseSettings(settingsPath());
    EXPECT_EQ(stored.plot, QLatin1String(c.plot));
    EXPECT_EQ(stored.sideTab, c.tab);
    EXPECT_EQ(stored.cascade.headroomOrder, c.headroomOrder);

    m_window.reset();
    open(componentsPage(9500, 10500, 1, 10, 10));
    EXPECT_EQ(child<QComboBox>("PlotKind")->currentData().toString(), QLatin1String(c.plot));
    EXPECT_EQ(child<QTabWidget>("SideTabs")->currentIndex(), c.tab);
    EXPECT_EQ(child<QCheckBox>("HeadroomOrder")->isChecked(), c.headroomOrder);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownAgain, testing::ValuesIn(kShownCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Each of the side's tabs, chosen as one window closes, is the next one's.
TEST_F(ResponseFixture, EverySideTabComesBack)
{
    open(componentsPage(9500, 10500, 1, 10, 10));
    const int tabs = child<QTabWidget>("SideTabs")->count();
    ASSERT_EQ(tabs, settings::kSideTabs);
    // Counting down makes each round choose a tab other than the one on show: with four tabs the
    // window opens on 0 and is set to 3, then reopens on 3 and is set to 2, down to 0. The last
    // round also proves that a stored 0 replaces a stored 1.
    for (int tab = tabs - 1; tab >= 0; --tab) {
        // Looked up anew in each round, because the reset below destroys the previous window and
        // its widgets.
        child<QTabWidget>("SideTabs")->setCurrentIndex(tab);
        m_window->saveSettings();
        m_window.reset();
        EXPECT_EQ(settings::loadResponseSettings(settingsPath()).sideTab, tab);
        open(componentsPage(9500, 10500, 1, 10, 10));
        EXPECT_EQ(child<QTabWidget>("SideTabs")->currentIndex(), tab);
    }
}

struct DamagedTabCase {
    const char *name;
    QByteArray entry;
};

// The first entry depends on the number of tabs: indices run from 0 to 3, so 4 is the smallest one
// too large. It must move along if a tab is added.
const DamagedTabCase kDamagedTabCases[] = {
    {"one_past_the_last", "Tab=4"}, {"far_beyond", "Tab=9"}, {"negative", "Tab=-1"},
    {"a_name", "Tab=schematic"},    {"empty", "Tab="},
};

class DamagedTab : public ResponseFixture, public testing::WithParamInterface<DamagedTabCase> {};

TEST_P(DamagedTab, ShowsTheFirstTab)
{
    writeSettingsFile("[Grafikon]\r\n" + GetParam().entry + "\r\n");
    open(componentsPage(9500, 10500, 1, 10, 10));
    EXPECT_EQ(child<QTabWidget>("SideTabs")->currentIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedTab, testing::ValuesIn(kDamagedTabCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A damaged entry shows the default.
TEST_F(ResponseFixture, DamagedPlotAndTabShowTheDefaults)
{
    writeSettingsFile("[Grafikon]\r\nPlot=bode\r\nTab=9\r\nHeadroomOrder=on\r\n");
    open(componentsPage(9500, 10500, 1, 10, 10));
    EXPECT_EQ(child<QComboBox>("PlotKind")->currentData().toString(), QStringLiteral("gain"));
    EXPECT_EQ(child<QTabWidget>("SideTabs")->currentIndex(), 0);
    EXPECT_FALSE(child<QCheckBox>("HeadroomOrder")->isChecked());
}

// How a live save is made to fail, and the reason the window must give.
struct FailedSaveCase {
    const char *name;
    void (*breakIt)(const QString &settingsPath);
    void (*mendIt)(const QString &settingsPath);
    // UTF-8 text that has to occur somewhere in the message, not equal it.
    const char *reason;
};

// Kept between fillTheDisk and emptyTheDisk, which are called as plain function pointers and so
// cannot carry state of their own.
rlimit g_previous{};
void (*g_previousHandler)(int) = nullptr;

// RLIMIT_FSIZE makes every write past a few bytes fail as a full disk would.
void fillTheDisk(const QString &)
{
    // By default SIGXFSZ ends the process; once it is ignored, a write beyond the limit returns an
    // error instead.
    g_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &g_previous);
    rlimit tight = g_previous;
    // Only the soft limit drops. The hard one stays, so an unprivileged process may raise the soft
    // limit again afterwards.
    tight.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tight);
}

void emptyTheDisk(const QString &)
{
    // The limit goes back first, so the signal is still ignored for as long as writes can exceed
    // it.
    setrlimit(RLIMIT_FSIZE, &g_previous);
    std::signal(SIGXFSZ, g_previousHandler);
}

void folderInPlace(const QString &path)
{
    // mkpath cannot make a folder where a file of that name exists.
    QFile::remove(path);
    QDir().mkpath(path);
}

void fileInPlace(const QString &path)
{
    // Leaves nothing at the path, so the next save has to create the file.
    QDir(path).removeRecursively();
}

const FailedSaveCase kFailedSaveCases[] = {
    {"full_disk", fillTheDisk, emptyTheDisk, "megtelt a lemez"},
    {"folder_in_its_place", folderInPlace, fileInPlace, "ilyen nevű mappa van"},
};

class FailedLiveSave : public ResponseFixture, public testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedLiveSave, IsToldInTheWindowAtOnceAndGoesWithTheNextGoodSave)
{
    const FailedSaveCase &c = GetParam();
    open(frequencyPage(75, 2.49, 150, 330));
    auto *problem = child<QLabel>("SaveProblem");
    EXPECT_FALSE(problem->isVisible());
    auto *kind = child<QComboBox>("PlotKind");
    // Comes before the plot changes, since that change alone must set off the failing save;
    // saveSettings() is not called here.
    c.breakIt(settingsPath());
    kind->setCurrentIndex(kind->findData(QStringLiteral("phase")));
    // The result is kept and asserted only after mendIt. A failed ASSERT returns from the test at
    // once, which would leave the 16-byte limit in force for the tests that follow in this
    // process.
    const bool shown = QTest::qWaitFor([&] { return problem->isVisible(); }, 10000);
    c.mendIt(settingsPath());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(problem->text().contains(QString::fromUtf8(c.reason))) << problem->text().toStdString();
    EXPECT_TRUE(problem->text().contains(QFileInfo(settingsPath()).fileName())) << problem->text().toStdString();

    // Going from phase back to gain is a real change, so it sets off another save, this time one
    // that can succeed.
    kind->setCurrentIndex(kind->findData(QStringLiteral("gain")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !problem->isVisible(); }, 10000));
    EXPECT_EQ(settings::loadResponseSettings(settingsPath()).plot, QStringLiteral("gain"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedLiveSave, testing::ValuesIn(kFailedSaveCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace window_settings_test
