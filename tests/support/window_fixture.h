// Fixtures of the widget tests: each test gets its own settings file in a
// temporary folder and a watcher that answers modal windows, and optionally
// the real main window on that file.
#pragma once

#include "tests/support/files.h"
#include "tests/support/modal_watcher.h"
#include "ui/main_window.h"

#include <gtest/gtest.h>
#include <memory>

namespace zentavo::test {

class WindowFixture : public testing::Test {
protected:
    void SetUp() override;
    // Fails the test for each error box it did not take and each modal window
    // it did not expect.
    void TearDown() override;

    QString settingsPath() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.path(name); }
    void writeSettingsFile(const QByteArray &content) const;

    std::vector<ShownBox> takeBoxes() { return m_modals.takeBoxes(); }
    void onNextModal(std::function<void(QWidget *)> handler) { m_modals.onNextModal(std::move(handler)); }

private:
    TempFolder m_folder;
    ModalWatcher m_modals;
};

class MainWindowFixture : public WindowFixture {
protected:
    void TearDown() override;

    // Builds the main window on the test's settings file and shows it; returns
    // once the settings are loaded and the window is active.
    ui::MainWindow &start();

    // The main window's child of that object name; a test failure when missing.
    template <class Widget = QWidget>
    Widget *child(const QString &name) const
    {
        auto *widget = m_window->findChild<Widget *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    std::unique_ptr<ui::MainWindow> m_window;
};

}  // namespace zentavo::test
