// One keystroke in a field of each page of the real main window (offscreen):
// from the key event to every result label of the page holding its new text.
// Each iteration types one key; the keys alternate between adding a digit and
// taking it away again, so every keystroke changes the page's results.
#include "ui/main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Page {
    const char *field;                  // the field typed into
    std::vector<const char *> results;  // the page's result labels
};

const Page frequencyPage{"Edit1", {"Label6", "Label10", "Label11", "Label12"}};
const Page componentsPage{"Edit8", {"Label18", "Label22", "Label23"}};

// The main window with the default settings, shown and loaded.
class Window {
public:
    Window()
        : m_window(std::make_unique<zentavo::ui::MainWindow>(m_dir.filePath(QStringLiteral("zentavo.ini"))))
    {
        QSignalSpy loaded(m_window.get(), &zentavo::ui::MainWindow::settingsLoaded);
        m_window->show();
        loaded.wait(10000);
    }
    template <class Widget>
    Widget *child(const char *name) const
    {
        return m_window->findChild<Widget *>(QLatin1String(name));
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<zentavo::ui::MainWindow> m_window;
};

void typeKey(QLineEdit *field, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
}

QStringList texts(const std::vector<QLabel *> &labels)
{
    QStringList result;
    for (const QLabel *label : labels)
        result.append(label->text());
    return result;
}

void keystroke(benchmark::State &state, const Page &page)
{
    Window window;
    auto *field = window.child<QLineEdit>(page.field);
    std::vector<QLabel *> labels;
    for (const char *name : page.results)
        labels.push_back(window.child<QLabel>(name));
    field->setCursorPosition(field->text().size());

    // The two keys must give two different sets of results, neither of them empty.
    const QStringList before = texts(labels);
    typeKey(field, Qt::Key_5, QStringLiteral("5"));
    const QStringList after = texts(labels);
    typeKey(field, Qt::Key_Backspace, QString());
    if (after == before || texts(labels) != before || before.contains(QString()) || after.contains(QString())) {
        state.SkipWithError("the keystrokes do not change the page's results");
        return;
    }

    bool added = false;
    for (auto _ : state) {
        added = !added;
        if (added)
            typeKey(field, Qt::Key_5, QStringLiteral("5"));
        else
            typeKey(field, Qt::Key_Backspace, QString());
    }
    if (texts(labels) != (added ? after : before))
        state.SkipWithError("the results do not follow the keystrokes");
}

BENCHMARK_CAPTURE(keystroke, FrequencyPage, frequencyPage)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(keystroke, ComponentsPage, componentsPage)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
