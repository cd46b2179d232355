// One keystroke in a field of each page with the response window open
// (offscreen): from the key event through the page's recalculation, the
// window's engine work (standard parts, 32 corners, 10,000 samples, the
// op-amp's figures and the GBW it needs, the curves) to the redrawn windows.
// The keys alternate between adding a digit and taking it away again.
#include "tests/support/files.h"
#include "tests/support/main_window.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Page {
    int index;
    const char *field;
};

const Page frequencyPage{0, "Edit1"};
const Page componentsPage{1, "Edit6"};

// Typed, then the pending layout and paint events: both windows redrawn.
void typeKeyAndRedraw(QLineEdit *field, Qt::Key key, const QString &text)
{
    zentavo::test::typeKey(field, key, text);
    QCoreApplication::processEvents();
}

void keystroke(benchmark::State &state, const Page &page)
{
    const zentavo::test::TempFolder folder;
    zentavo::ui::MainWindow main(folder.path());
    if (!zentavo::test::showLoaded(main)) {
        state.SkipWithError("the window did not load its settings");
        return;
    }
    main.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(page.index);
    main.findChild<QPushButton *>(QStringLiteral("GraphButton"))->click();
    QWidget *window = zentavo::test::topLevelWidget(QStringLiteral("ResponseWindow"));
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
            typeKeyAndRedraw(field, Qt::Key_1, QStringLiteral("1"));
        else
            typeKeyAndRedraw(field, Qt::Key_Backspace, QString());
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
