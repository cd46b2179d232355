// Fixtures of the widget tests.
#include "tests/support/window_fixture.h"

#include "tests/support/main_window.h"

#include <QTest>

namespace zentavo::test {

void WindowFixture::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    m_modals.start();
}

void WindowFixture::TearDown()
{
    m_modals.stop();
    for (const std::string &problem : m_modals.problems())
        ADD_FAILURE() << problem;
}

void WindowFixture::writeSettingsFile(const QByteArray &content) const
{
    ASSERT_TRUE(writeFile(settingsPath(), content)) << settingsPath().toStdString();
}

void MainWindowFixture::TearDown()
{
    m_window.reset();
    WindowFixture::TearDown();
}

ui::MainWindow &MainWindowFixture::start()
{
    m_window = std::make_unique<ui::MainWindow>(settingsPath());
    EXPECT_TRUE(showLoaded(*m_window));
    // A window manager gives the focus back after an error box; offscreen, we do.
    m_window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    return *m_window;
}

}  // namespace zentavo::test
