// The response window used hard: zooming without end, damaged sizes, exports
// that fail over an existing file, keys instead of the mouse, typed inputs
// that stay, and defaults that match the command line's.
#include "circuit/plot_scale.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "ui/placement.h"
#include "ui/response/plot.h"
#include "ui/response/safe_write.h"
#include "ui/response/window.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QValueAxis>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace circuit = zentavo::circuit;
using zentavo::response::Band;
using zentavo::response::ResponsePlot;
using zentavo::response::Window;

using zentavo::test::readFile;

namespace response_window_use_test {

const zentavo::ui::PageValues kTextbook = componentsPage(950, 1050, -2, 100, 10);
const zentavo::ui::PageValues kBuilt = frequencyPage(75, 2.49, 150, 330);

class WindowUse : public ResponseFixture {
protected:
    static int phaseKind()
    {
        const auto phase =
            std::ranges::find(zentavo::response::kPlotKinds, std::string_view("phase"),
                              [](const zentavo::response::PlotKind &k) { return std::string_view(k.key); });
        return int(phase - zentavo::response::kPlotKinds.begin());
    }
    ResponsePlot *plot() const { return m_window->findChild<ResponsePlot *>(QStringLiteral("ResponsePlot")); }
    // The viewport point over a frequency, halfway up the plot area.
    QPoint over(double frequency) const
    {
        QChart *chart = plot()->chart();
        QPointF at = chart->mapToPosition(QPointF(std::log10(frequency), 0), chart->series().front());
        at.setY(chart->plotArea().center().y());
        return plot()->mapFromScene(chart->mapToScene(at));
    }
    // Right-clicks the plot and picks the context menu's entry starting with `entry`.
    void pickFromContextMenu(const QString &entry)
    {
        QTimer::singleShot(0, [entry] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction *action : menu->actions()) {
                if (action->text().remove(u'&').startsWith(entry))
                    action->trigger();
            }
            menu->close();
        });
        const QPoint at = over(1000);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, plot()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(plot()->viewport(), &event);
    }
};

void expectWithin(const Band &view, const Band &limits)
{
    EXPECT_GE(view.low, limits.low * (1 - 1e-12));
    EXPECT_LE(view.high, limits.high * (1 + 1e-12));
    EXPECT_GE(view.high / view.low, circuit::kNarrowestView * (1 - 1e-12));
}

TEST_F(WindowUse, ZoomingOutAgainAndAgainStopsAtTheLimitsAndResetReturns)
{
    Window &window = open(kTextbook);
    const Band automatic = plot()->view();
    const Band limits = circuit::zoomLimits(window.analysis()->view);
    for (int i = 0; i < 15; ++i)
        pickFromContextMenu(QStringLiteral("Kicsinyítés"));
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(plot(), Qt::Key_Minus);
    for (int i = 0; i < 30; ++i) {
        QWheelEvent wheel(over(1000), plot()->viewport()->mapToGlobal(over(1000)), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot()->viewport(), &wheel);
    }
    expectWithin(plot()->view(), limits);
    EXPECT_NEAR(plot()->view().low, limits.low, limits.low * 1e-9);
    EXPECT_NEAR(plot()->view().high, limits.high, limits.high * 1e-9);

    pickFromContextMenu(QStringLiteral("Teljes nézet"));
    EXPECT_FALSE(plot()->zoomed());
    EXPECT_EQ(plot()->view().low, automatic.low);

    QTest::keyClick(plot(), Qt::Key_Minus);
    QTest::keyClick(plot(), Qt::Key_Home);
    EXPECT_EQ(plot()->view().high, automatic.high);
    QTest::keyClick(plot(), Qt::Key_Minus);
    QTest::mouseDClick(plot()->viewport(), Qt::LeftButton, {}, over(1000));
    EXPECT_FALSE(plot()->zoomed());
}

TEST_F(WindowUse, ZoomingInStopsAtASliverAndTheRubberBandZoomsToTheDraggedBand)
{
    Window &window = open(kTextbook);
    QTest::mousePress(plot()->viewport(), Qt::LeftButton, {}, over(900));
    QTest::mouseMove(plot()->viewport(), over(1100));
    QTest::mouseRelease(plot()->viewport(), Qt::LeftButton, {}, over(1100));
    EXPECT_TRUE(plot()->zoomed());
    EXPECT_NEAR(plot()->view().low, 900, 900 * 0.02);
    EXPECT_NEAR(plot()->view().high, 1100, 1100 * 0.02);

    for (int i = 0; i < 60; ++i)
        QTest::keyClick(plot(), Qt::Key_Plus);
    expectWithin(plot()->view(), circuit::zoomLimits(window.analysis()->view));
    EXPECT_NEAR(plot()->view().high / plot()->view().low, circuit::kNarrowestView, 1e-9);

    // A zoom is not kept once the window closes.
    window.close();
    window.show();
    EXPECT_FALSE(plot()->zoomed());
}

TEST_F(WindowUse, ArrowKeysMoveAReadOutAlongTheBuiltCurve)
{
    Window &window = open(kBuilt);
    plot()->setFocus();
    QTest::keyClick(plot(), Qt::Key_Right);
    const QString atPeak = window.findChild<QLabel *>("Readout")->text();
    EXPECT_TRUE(atPeak.startsWith(QStringLiteral("Frekvencia: 25.3"))) << atPeak.toStdString();
    QTest::keyClick(plot(), Qt::Key_Right, Qt::ShiftModifier);
    const QString after = window.findChild<QLabel *>("Readout")->text();
    EXPECT_NE(after, atPeak);
    EXPECT_TRUE(after.contains(QStringLiteral("erősítés: -"))) << after.toStdString();
}

TEST_F(WindowUse, EscapeClosesTheWindow)
{
    Window &window = open(kTextbook);
    window.activateWindow();
    QTest::keyClick(window.findChild<QComboBox *>("Series"), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

struct DamagedPlace {
    const char *name;
    const char *section;
};

const DamagedPlace kDamagedPlaces[] = {
    {"huge", "Left=0\r\nTop=0\r\nWidth=100000\r\nHeight=100000\r\n"},
    {"far_off", "Left=-50000\r\nTop=99999\r\nWidth=500\r\nHeight=400\r\n"},
    {"tiny", "Left=10\r\nTop=40\r\nWidth=1\r\nHeight=1\r\n"},
    {"int_max", "Left=2147483647\r\nTop=2147483647\r\nWidth=2147483647\r\nHeight=2147483647\r\n"},
};

class DamagedGeometry : public WindowUse, public testing::WithParamInterface<DamagedPlace> {};

TEST_P(DamagedGeometry, IsFittedToTheScreenAndSavedFitted)
{
    const QString screen = QGuiApplication::primaryScreen()->name();
    writeSettingsFile(QByteArray("[Grafikon]\r\nScreen=") + screen.toUtf8() + "\r\n" + GetParam().section);
    Window &window = open(kTextbook);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.geometry()))
        << window.geometry().width() << "x" << window.geometry().height();
    EXPECT_GE(window.width(), window.minimumWidth());
    window.saveSettings();
    const auto saved = zentavo::settings::loadResponseSettings(settingsPath());
    ASSERT_TRUE(saved.geometry);
    EXPECT_TRUE(available.contains(*saved.geometry));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedGeometry, testing::ValuesIn(kDamagedPlaces),
                         [](const auto &info) { return std::string(info.param.name); });

enum class Place { Whole, Beside, OverFreeSide };

struct PlacementCase {
    const char *name;
    QRect screen;
    Place expected;
    int mainLeft = -1;  // the main window's left edge; -1: centred
};

class FirstPlace : public testing::TestWithParam<PlacementCase> {};

// Whole beside the main window where it fits; beside it, smaller, where half
// of it does; over its schematic only where neither side has that room; never
// over the fields.
TEST_P(FirstPlace, BesideTheMainWindowNeverOverItsFields)
{
    const PlacementCase &c = GetParam();
    const QRect available = c.screen;
    QRect main(0, 0, 606, 320);
    main.moveCenter(available.center());
    if (c.mainLeft >= 0)
        main.moveLeft(available.left() + c.mainLeft);
    const QRect fields(main.left() + 418, main.top() + 36, 177, 241);
    const QSize wanted(1280, 760), minimum(360, 300);
    const QRect place = zentavo::ui::placeBeside(available, main, fields, wanted, minimum);
    const QRect frame = place.marginsAdded(zentavo::ui::kFrameAllowance);
    EXPECT_TRUE(available.contains(frame));
    EXPECT_FALSE(frame.intersects(fields));
    EXPECT_EQ(place.size() == wanted, c.expected == Place::Whole) << place.width() << "x" << place.height();
    EXPECT_EQ(frame.intersects(main), c.expected == Place::OverFreeSide);
    if (c.expected == Place::Beside) {
        EXPECT_GE(place.width(), wanted.width() / 2);
        EXPECT_GE(place.height(), wanted.height() / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstPlace,
                         testing::Values(PlacementCase{"laptop_1366x768", {0, 0, 1366, 768}, Place::OverFreeSide},
                                         PlacementCase{"full_hd", {0, 0, 1920, 1080}, Place::Beside},
                                         PlacementCase{"wuxga_1920x1200", {0, 0, 1920, 1200}, Place::Beside},
                                         PlacementCase{"full_hd_main_at_left", {0, 0, 1920, 1080}, Place::Whole, 0},
                                         PlacementCase{"wide_3440x1440", {0, 0, 3440, 1440}, Place::Whole},
                                         PlacementCase{"second_monitor", {1920, 0, 2560, 1440}, Place::Beside}),
                         [](const auto &info) { return std::string(info.param.name); });

// A place kept from the last run that covers the main window's fields (the
// window was enlarged over them) gives way to one beside them, its size kept
// as far as the room allows; one clear of them stays.
TEST_F(WindowUse, AKeptPlaceOverTheFieldsGivesWay)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect main(available.left() + 20, available.top() + 40, 606, 320);
    const QRect fields(main.left() + 418, main.top() + 36, 177, 241);
    const QRect clear(main.left(), main.top(), 400, 300);  // over the schematic only
    for (const QRect &kept : {QRect(available.topLeft() + QPoint(10, 40), QSize(700, 500)), clear}) {
        zentavo::settings::ResponseSettings stored;
        stored.geometry = kept;
        stored.screen = QGuiApplication::primaryScreen()->name();
        zentavo::settings::saveResponseSettings(settingsPath(), stored);
        m_window.reset();
        Window &window = open(kTextbook);
        window.placeBeside(main, fields);
        EXPECT_FALSE(window.geometry().marginsAdded(zentavo::ui::kFrameAllowance).intersects(fields))
            << window.geometry().x() << "," << window.geometry().y();
        if (kept == clear) {
            EXPECT_EQ(window.geometry(), clear);
        }
    }
}

TEST(Extension, AddedOnlyWhenTheNameHasNone)
{
    using zentavo::response::withExtension;
    EXPECT_EQ(withExtension("/tmp/a", "png"), "/tmp/a.png");
    EXPECT_EQ(withExtension("/tmp/v1.2/plot", "svg"), "/tmp/v1.2/plot.svg");
    EXPECT_EQ(withExtension("/tmp/a.PNG", "png"), "/tmp/a.PNG");
    EXPECT_EQ(withExtension("/tmp/a.txt", "csv"), "/tmp/a.txt");
    EXPECT_EQ(withExtension("", "csv"), "");
}

using Save = QString (Window::*)(const QString &) const;

struct FailedExport {
    const char *name;
    Save save;
};

class FullDisk : public WindowUse, public testing::WithParamInterface<FailedExport> {};

// RLIMIT_FSIZE makes every write past a few bytes fail as a full disk would.
TEST_P(FullDisk, LeavesTheOldFileAndSaysTheDiskIsFull)
{
    Window &window = open(kTextbook);
    const QString path = filePath(QStringLiteral("old"));
    const QByteArray old = "the old file, byte for byte\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit tight = previous;
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const QString problem = (window.*GetParam().save)(path);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(problem, QStringLiteral("megtelt a lemez"));
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(QDir(filePath({})).entryList(QDir::Files | QDir::Hidden).size(), 1) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk,
                         testing::Values(FailedExport{"png", &Window::savePng}, FailedExport{"svg", &Window::saveSvg},
                                         FailedExport{"csv", &Window::saveCsv},
                                         FailedExport{"netlist", &Window::saveNetlist}),
                         [](const auto &info) { return std::string(info.param.name); });

// A folder the user may not write: for root, whom permissions do not stop, a
// read-only file system mounted in a child's own mount namespace.
TEST_F(WindowUse, ReadOnlyFolderLeavesTheOldFileAndSaysWhy)
{
    const QString folder = filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/plot.csv");
    const QByteArray old = "old\n";
    const auto writeOld = [&] {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(old) == old.size();
    };
    if (geteuid() != 0) {
        ASSERT_TRUE(writeOld());
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(zentavo::response::writeFileAtomically(path, "new"), QStringLiteral("nincs írási jog a mappához"));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(readFile(path), old);
        return;
    }
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QByteArray report = "no namespace";
        const QByteArray where = folder.toLocal8Bit();
        if (unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && mount("tmpfs", where.constData(), "tmpfs", 0, nullptr) == 0 && writeOld()
            && mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
            report = zentavo::response::writeFileAtomically(path, "new").toUtf8() + '\n';
            QFile file(path);
            report += file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("gone");
        }
        [[maybe_unused]] const auto written = write(pipe[1], report.constData(), std::size_t(report.size()));
        _exit(0);
    }
    close(pipe[1]);
    QByteArray report;
    char buffer[256];
    for (ssize_t n; (n = read(pipe[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    close(pipe[0]);
    waitpid(child, nullptr, 0);
    if (report == "no namespace")
        GTEST_SKIP() << "no mount namespace here to make a read-only folder for root";
    EXPECT_EQ(QString::fromUtf8(report), QStringLiteral("a fájlrendszer csak olvasható\n") + QString::fromUtf8(old));
}

TEST_F(WindowUse, ATypedToleranceSurvivesEverySeriesAndPage)
{
    Window &window = open(kTextbook);
    auto *series = window.findChild<QComboBox *>("Series");
    auto *tolerance = window.findChild<QDoubleSpinBox *>("ResistorTolerance");
    series->setCurrentText("E6");
    EXPECT_EQ(tolerance->value(), circuit::defaultResistorTolerancePercent(circuit::Series::E6));
    tolerance->setValue(0.5);
    for (const char *name : {"E12", "E192", "E6"}) {
        series->setCurrentText(name);
        EXPECT_EQ(window.inputs().tolerance.resistorPercent, 0.5) << name;
    }
    window.showPage(kBuilt);
    EXPECT_EQ(window.inputs().tolerance.resistorPercent, 0.5);
    EXPECT_FALSE(series->isEnabled()) << "the Frequency page has no series";
    window.showPage(kTextbook);
    EXPECT_TRUE(series->isEnabled());
    window.saveSettings();
    EXPECT_EQ(zentavo::settings::loadResponseSettings(settingsPath()).resistorTolerancePercent, 0.5);
}

struct CalcDefaults {
    const char *name;
    zentavo::ui::PageValues values;
    QStringList arguments;
};

class DefaultsAsTheCommandLine : public WindowUse, public testing::WithParamInterface<CalcDefaults> {};

TEST_P(DefaultsAsTheCommandLine, SameToleranceOpAmpAndFigures)
{
    Window &window = open(GetParam().values);
    QProcess calc;
    calc.start(QStringLiteral(ZENTAVO_CALC), GetParam().arguments + QStringList{"--json"});
    ASSERT_TRUE(calc.waitForFinished(60000));
    const QJsonObject json = QJsonDocument::fromJson(calc.readAllStandardOutput()).object();
    const zentavo::response::Analysis &report = *window.analysis();
    EXPECT_EQ(report.figures.request.tolerance.resistorPercent, json["tolerance_percent"]["r"].toDouble());
    EXPECT_EQ(report.figures.request.tolerance.capacitorPercent, json["tolerance_percent"]["c"].toDouble());
    EXPECT_EQ(report.figures.request.opamp.gbw, json["opamp"]["gbw"].toDouble());
    EXPECT_EQ(report.figures.worstCase.f0.high, json["worst_case_percent"]["f0"][1].toDouble());
    EXPECT_EQ(report.stage().withOpAmp.f0, json["opamp"]["f0"].toDouble());
    EXPECT_EQ(report.figures.request.opamp.a0, json["opamp"]["a0"].toDouble());
    const QJsonValue a0Needed = json["opamp"]["a0_needed"];
    EXPECT_EQ(report.figures.a0Needed.has_value(), !a0Needed.isNull());
    EXPECT_EQ(report.figures.a0Needed.value_or(0), a0Needed.toDouble());
    EXPECT_EQ(report.figures.gbwNeeded.value_or(0), json["opamp"]["gbw_needed"].toDouble());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultsAsTheCommandLine,
    testing::Values(CalcDefaults{"frequency_page", kBuilt, {"check", "75", "2.49", "150", "330"}},
                    CalcDefaults{"components_page", kTextbook, {"parts", "E24", "950", "1050", "-2", "100", "10"}},
                    CalcDefaults{"components_page_limited_by_open_loop_gain",
                                 componentsPage(9.95, 10.05, 10, 1000, 100),
                                 {"parts", "E24", "9.95", "10.05", "10", "1000", "100"}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace response_window_use_test

namespace response_window_use_test {

TEST_F(WindowUse, TheViewHoldsTheOpAmpsPeakAndBandAndTheMarkedCentre)
{
    Window &window = open(componentsPage(9900, 10100, -2, 10, 50));
    window.findChild<QDoubleSpinBox *>("Gbw")->setValue(1e6);
    const auto &analysis = *window.analysis();
    for (const zentavo::response::Curve &curve : analysis.curves) {
        const auto band = circuit::halfPowerBand(curve.points);
        ASSERT_TRUE(band) << curve.name.toStdString();
        EXPECT_GT(band->low, plot()->view().low);
        EXPECT_LT(band->high, plot()->view().high);
    }
    const double f0 = analysis.stage().withOpAmp.f0;
    EXPECT_LT(f0, 0.8 * 10e3) << "the op-amp moves the peak well below the design";
    EXPECT_GT(f0, plot()->view().low);
}

TEST_F(WindowUse, APhaseLineNeverJumpsAcrossTheWholeAxis)
{
    Window &window = open(componentsPage(9900, 10100, -2, 10, 50));
    window.findChild<QDoubleSpinBox *>("Gbw")->setValue(1e6);
    window.findChild<QComboBox *>("PlotKind")->setCurrentIndex(phaseKind());
    for (QAbstractSeries *series : plot()->chart()->series()) {
        auto *line = qobject_cast<QLineSeries *>(series);
        if (!line || !line->isVisible() || line->points().size() < 3)
            continue;
        const QList<QPointF> points = line->points();
        for (qsizetype i = 1; i < points.size(); ++i)
            EXPECT_LT(std::abs(points[i].y() - points[i - 1].y()), 180) << i;
    }
}

// The standard parts' phase and the ideal one run from -90 through -180 to
// -270 degrees together, not a turn apart; a phase axis no taller than needed.
TEST_F(WindowUse, EveryPhaseOnOneBranch)
{
    Window &window = open(componentsPage(900, 1100, 100, 10, 10));
    window.findChild<QComboBox *>("PlotKind")->setCurrentIndex(phaseKind());
    const std::vector<zentavo::response::PlotLine> &lines = plot()->lines();
    ASSERT_EQ(lines.size(), window.analysis()->curves.size());
    for (const zentavo::response::PlotLine &line : lines) {
        EXPECT_NEAR(line.points.front().y(), -90, 45) << line.name.toStdString();
        EXPECT_NEAR(line.points.back().y(), -270, 45) << line.name.toStdString();
    }
    const auto *axis = qobject_cast<QValueAxis *>(plot()->chart()->axes(Qt::Vertical).front());
    ASSERT_NE(axis, nullptr);
    EXPECT_GE(axis->min(), -360);
    EXPECT_LE(axis->max(), 0);
}

TEST_F(WindowUse, TheGainAxisSpansTheCurvesShown)
{
    Window &window = open(componentsPage(900, 1100, 100, 10, 10));
    double lowest = INFINITY, peak = -INFINITY;
    for (const zentavo::response::Curve &curve : window.analysis()->curves)
        for (const circuit::ResponsePoint &p : curve.points) {
            lowest = std::min(lowest, p.gainDb);
            peak = std::max(peak, p.gainDb);
        }
    const auto *axis = qobject_cast<QValueAxis *>(plot()->chart()->axes(Qt::Vertical).front());
    ASSERT_NE(axis, nullptr);
    EXPECT_LE(axis->min(), std::max(lowest, peak - 80));
    // No deeper than a grid step below what is shown.
    EXPECT_GE(axis->min(), std::max(lowest, peak - 80) - (axis->max() - axis->min()) / (axis->tickCount() - 1));
    EXPECT_GE(axis->max(), peak);
}

// 1 mohm, 1 Tohm and 100 fF: the ideal design peaks at 174 dB, what the
// op-amp leaves of it at -15 dB; both curves' tops are on the axis.
TEST_F(WindowUse, ACurveFarBelowTheOtherKeepsItsTopOnTheGainAxis)
{
    Window &window = open(frequencyPage(1, 1e-6, 1e9, 1e-4));
    const auto *axis = qobject_cast<QValueAxis *>(plot()->chart()->axes(Qt::Vertical).front());
    ASSERT_NE(axis, nullptr);
    ASSERT_GE(window.analysis()->curves.size(), 2u);
    for (const zentavo::response::Curve &curve : window.analysis()->curves) {
        const double peak = std::ranges::max(curve.points, {}, &circuit::ResponsePoint::gainDb).gainDb;
        EXPECT_LE(axis->min(), peak - 20) << curve.name.toStdString();
        EXPECT_GE(axis->max(), peak) << curve.name.toStdString();
    }
}

TEST_F(WindowUse, TheTargetIsTheDesignedBandAndALineSaysWhenFlFhIsNot)
{
    Window &window = open(componentsPage(950, 1050, -2, 100, 5));
    const Band target = *window.analysis()->targetBand;
    EXPECT_NEAR(std::sqrt(target.low * target.high), 500, 1e-6);
    EXPECT_NEAR(target.high - target.low, 100, 1e-6);
    auto *note = window.findChild<QLabel *>("TargetNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("f0 = 500 Hz"))) << note->text().toStdString();

    window.showPage(kTextbook);  // 950 ... 1050 at Q 10 is the designed band
    EXPECT_FALSE(note->isVisible());
}

TEST_F(WindowUse, TheLegendHasANameForEveryEntryOnEitherPage)
{
    Window &window = open(kBuilt);
    window.showPage(kTextbook);
    const QString legend = window.findChild<QLabel *>("Legend")->text();
    for (const zentavo::response::Curve &curve : window.analysis()->curves)
        EXPECT_TRUE(legend.contains(curve.name.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"))));
    EXPECT_FALSE(legend.contains(QStringLiteral("&nbsp;</span>&nbsp; ")));
    EXPECT_EQ(legend.count(QStringLiteral("<span")), int(window.analysis()->curves.size()) + 3);
    EXPECT_FALSE(plot()->chart()->legend()->isVisible()) << "the chart's own legend cuts names";
}

}  // namespace response_window_use_test
