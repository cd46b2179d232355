// The real main window as tests and benchmarks drive it.
#include "tests/support/main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace zentavo::test {

bool showLoaded(ui::MainWindow &window)
{
    QSignalSpy loaded(&window, &ui::MainWindow::settingsLoaded);
    window.show();
    // A sanitizer build on a busy machine starts slowly.
    return QTest::qWaitForWindowExposed(&window) && (loaded.count() > 0 || loaded.wait(20000));
}

void typeKey(QLineEdit *field, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
}

QWidget *topLevelWidget(const QString &objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName)
            return widget;
    }
    return nullptr;
}

std::vector<QString> texts(const std::vector<QLabel *> &labels)
{
    std::vector<QString> result;
    for (const QLabel *label : labels)
        result.push_back(label->text());
    return result;
}

}  // namespace zentavo::test
