// One keystroke in a field of each page with the response window open
// (offscreen): from the key event through the page's recalculation, the
// window's engine work (standard parts, 32 corners, 10,000 samples, the
// op-amp's figures and the GBW it needs, the curves) to the redrawn windows.
// The keys alternate between adding a digit and taking it away again.
#include "ui/main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Page {
    int index;
    const char *field;
};

const Page frequencyPage{0, "Edit1"};
const Page componentsPage{1, "Edit6"};

QWidget *responseWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ResponseWindow"))
            return widget;
    }
    return nullptr;
}

void typeKey(QLineEdit *field, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
    // The pending layout and paint events: both windows redrawn.
    QCoreApplication::processEvents();
}

void keystroke(benchmark::State &state, const Page &page)
{
    QTemporaryDir dir;
    zentavo::ui::MainWindow main(dir.filePath(QStringLiteral("zentavo.ini")));
    QSignalSpy loaded(&main, &zentavo::ui::MainWindow::settingsLoaded);
    main.show();
    loaded.wait(10000);
    main.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(page.index);
    main.findChild<QPushButton *>(QStringLiteral("GraphButton"))->click();
    QWidget *window = responseWindow();
    if (!window || !window->isVisible()) {
        state.SkipWithError("the response window did not open");
        return;
    }
    QCoreApplication::processEvents();

    auto *field = main.findChild<QLineEdit *>(QLatin1String(page.field));
    field->setCursorPosition(field->text().size());
    bool add = true;
    for (auto _ : state) {
        if (add)
            typeKey(field, Qt::Key_1, QStringLiteral("1"));
        else
            typeKey(field, Qt::Key_Backspace, QString());
        add = !add;
    }
    window->close();
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("ResponseKeystroke/frequency", keystroke, frequencyPage)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("ResponseKeystroke/components", keystroke, componentsPage)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2)
        ->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
