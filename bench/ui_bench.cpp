// One keystroke in a field of each page of the real main window (offscreen):
// from the key event to every result label of the page holding its new text.
// Each iteration types one key; the keys alternate between adding a digit and
// taking it away again, so every keystroke changes the page's results.
#include "tests/support/files.h"
#include "tests/support/main_window.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using zentavo::test::texts;
using zentavo::test::typeKey;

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
        : m_window(std::make_unique<zentavo::ui::MainWindow>(m_folder.path()))
    {
        m_loaded = zentavo::test::showLoaded(*m_window);
    }
    bool loaded() const { return m_loaded; }
    template <class Widget>
    Widget *child(const char *name) const
    {
        return m_window->findChild<Widget *>(QLatin1String(name));
    }

private:
    zentavo::test::TempFolder m_folder;
    std::unique_ptr<zentavo::ui::MainWindow> m_window;
    bool m_loaded = false;
};

void keystroke(benchmark::State &state, const Page &page)
{
    Window window;
    if (!window.loaded()) {
        state.SkipWithError("the window did not load its settings");
        return;
    }
    auto *field = window.child<QLineEdit>(page.field);
    std::vector<QLabel *> labels;
    for (const char *name : page.results)
        labels.push_back(window.child<QLabel>(name));
    field->setCursorPosition(field->text().size());

    // The two keys must give two different sets of results, neither of them empty.
    const std::vector<QString> before = texts(labels);
    typeKey(field, Qt::Key_5, QStringLiteral("5"));
    const std::vector<QString> after = texts(labels);
    typeKey(field, Qt::Key_Backspace, QString());
    if (after == before || texts(labels) != before || std::ranges::count(before, QString()) > 0
        || std::ranges::count(after, QString()) > 0) {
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
