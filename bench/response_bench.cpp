// One keystroke in a field of the main window with the response window open
// (offscreen), until the window's plot has painted again: the page's
// recalculation, the window's engine work (standard parts, tolerance, the
// op-amp's figures and what it needs, the curves) and the repaint. The
// single stage on each page, and cascades of 1 to 5 stages on the Components
// page (a Chebyshev 0.5 dB band 9 ... 11 kHz, gain 1, C 10 nF), up to the
// stage-by-stage picture; the joint part choice that a worker adds later is
// not waited for. The keys alternate between adding a digit and taking it away.
// One and five stages again with the step response and with the noise shown.
#include "tests/support/files.h"
#include "tests/support/main_window.h"
#include "ui/main_window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Page {
    QByteArray settings;        // the settings file the main window starts with
    const char *field;          // the field typed into
    const char *plot;           // the object name of the plot that must repaint
    const char *kind = "gain";  // the plot shown: a key of the window's table of kinds
};

// One plot shows every page and cascade.
const char *const kPlot = "ResponsePlot";

const Page kFrequencyPage{"[Edit]\r\nTab=0\r\n", "Edit1", kPlot};
const Page kComponentsPage{"[Edit]\r\nTab=1\r\n", "Edit6", kPlot};

Page cascade(int stages, const char *kind = "gain")
{
    return {"[Edit]\r\nEdit5=9000\r\nEdit6=11000\r\nEdit7=1\r\nEdit8=10\r\nTab=1\r\n"
            "[Grafikon]\r\nShape=chebyshev\r\nRipple=0.5\r\nStages="
                + QByteArray::number(stages) + "\r\n",
            "Edit8", kPlot, kind};
}

// A voice band as a high-pass of order 5 and a low-pass of order 5: six sections.
const QByteArray kWideBand{"[Edit]\r\nEdit5=300\r\nEdit6=3400\r\nEdit7=1\r\nEdit8=10\r\nTab=1\r\n"
                           "[Grafikon]\r\nShape=butterworth\r\nStages=5\r\nForm=hp-lp\r\n"};
const Page kWideBandPage{kWideBand, "Edit8", kPlot};
// The same typed into FH (3,400 and 34,001 Hz in turn): every key moves the
// band's ratio, so the corners are solved again each time.
const Page kWideBandEdgePage{kWideBand, "Edit6", kPlot};

// Counts the paints of a plot's drawing area.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

QAbstractScrollArea *plotOf(QWidget *window, const char *name)
{
    return window->findChild<QAbstractScrollArea *>(QLatin1String(name));
}

// Typed, then events until the plot has painted; false when it never did.
bool typeKeyUntilRepainted(QLineEdit *field, Qt::Key key, const QString &text, const PaintCounter &counter)
{
    const int before = counter.paints;
    zentavo::test::typeKey(field, key, text);
    const QDeadlineTimer deadline(10000);
    while (counter.paints == before && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return counter.paints != before;
}

void keystroke(benchmark::State &state, const Page &page)
{
    const zentavo::test::TempFolder folder;
    if (!zentavo::test::writeFile(folder.path(), page.settings)) {
        state.SkipWithError("the settings file could not be written");
        return;
    }
    zentavo::ui::MainWindow main(folder.path());
    if (!zentavo::test::showLoaded(main)) {
        state.SkipWithError("the window did not load its settings");
        return;
    }
    main.findChild<QPushButton *>(QStringLiteral("GraphButton"))->click();
    QWidget *window = zentavo::test::topLevelWidget(QStringLiteral("ResponseWindow"));
    QAbstractScrollArea *plot = window ? plotOf(window, page.plot) : nullptr;
    if (!window || !window->isVisible() || !plot || !plot->isVisible()) {
        state.SkipWithError("the response window did not open with that plot");
        return;
    }
    auto *kinds = window->findChild<QComboBox *>(QStringLiteral("PlotKind"));
    const int kind = kinds ? kinds->findData(QLatin1String(page.kind)) : -1;
    if (kind < 0) {
        state.SkipWithError("the window has no such plot");
        return;
    }
    kinds->setCurrentIndex(kind);
    PaintCounter counter;
    plot->viewport()->installEventFilter(&counter);
    QCoreApplication::processEvents();

    auto *field = main.findChild<QLineEdit *>(QLatin1String(page.field));
    field->setCursorPosition(int(field->text().size()));
    bool add = true;
    for (auto _ : state) {
        const bool painted = add ? typeKeyUntilRepainted(field, Qt::Key_1, QStringLiteral("1"), counter)
                                 : typeKeyUntilRepainted(field, Qt::Key_Backspace, QString(), counter);
        if (!painted) {
            state.SkipWithError("the plot did not repaint");
            break;
        }
        add = !add;
    }
    plot->viewport()->removeEventFilter(&counter);
    window->close();
}

void add(const std::string &name, const Page &page)
{
    benchmark::RegisterBenchmark(name.c_str(), keystroke, page)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2)
        ->Repetitions(5);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    add("ResponseKeystroke/frequency", kFrequencyPage);
    add("ResponseKeystroke/components", kComponentsPage);
    for (int stages = 1; stages <= 5; ++stages)
        add("ResponseKeystroke/cascade/" + std::to_string(stages), cascade(stages));
    for (const char *kind : {"step", "noise"})
        for (int stages : {1, 5})
            add(std::string("ResponseKeystroke/") + kind + "/" + std::to_string(stages), cascade(stages, kind));
    add("ResponseKeystroke/hp-lp/5+5", kWideBandPage);
    add("ResponseKeystroke/hp-lp/5+5/FH", kWideBandEdgePage);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
