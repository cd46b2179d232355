/*
 * Runs a main window on a temporary settings file while a 10 ms timer looks for modal windows.
 * Message boxes are recorded and dismissed; another modal window goes to the handler set for it,
 * or is noted and closed. Boxes the test did not take, and windows nobody expected, become
 * failures at tear-down.
 */
#include "tests/ui/ui_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

void UiFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    QObject::connect(&m_watcher, &QTimer::timeout, [this] { answerModal(); });
    m_watcher.start(10);
}

void UiFixture::TearDown()
{
    // The window goes before the watcher stops and before the lists are read, so a modal window
    // raised during its destruction is still answered and counted.
    m_window.reset();
    m_watcher.stop();
    for (const ShownBox &box : m_boxes)
        ADD_FAILURE() << "error box not looked at: " << box.text.toStdString();
    for (const QString &title : m_unexpected)
        ADD_FAILURE() << "unexpected modal window: " << title.toStdString();
}

void UiFixture::writeSettingsFile(const QByteArray &content) const
{
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

zentavo::ui::MainWindow &UiFixture::start()
{
    m_window = std::make_unique<zentavo::ui::MainWindow>(settingsPath());
    m_window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QCoreApplication::processEvents();
    // A window manager gives the focus back after an error box; offscreen, we do.
    m_window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    return *m_window;
}

std::vector<ShownBox> UiFixture::takeBoxes()
{
    return std::exchange(m_boxes, {});
}

void UiFixture::answerModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Tested before m_answering, so a message box that a handler's actions bring up is dismissed
    // as well.
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_boxes.push_back({box->windowTitle(), box->text(), box->icon()});
        box->button(QMessageBox::Ok)->click();
        return;
    }
    // A handler drives its window through nested event loops: leave it alone.
    if (!modal || m_answering)
        return;
    m_answering = true;
    if (m_modalHandler) {
        // The handler is emptied before it runs, so it serves one window and can itself set the
        // handler for the next.
        std::exchange(m_modalHandler, {})(modal);
    } else {
        m_unexpected.push_back(modal->windowTitle());
        modal->close();
    }
    m_answering = false;
}

std::vector<QString> texts(const std::vector<QLabel *> &labels)
{
    std::vector<QString> result;
    for (const QLabel *label : labels)
        result.push_back(label->text());
    return result;
}
